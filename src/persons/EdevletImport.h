#pragma once
// The menu's "e-Devlet Soy Belgesinden Al...": the file through the dialog service, the preview
// of what each row becomes (rows can be unticked, matches changed), and "Aktar", which writes
// everything in one transaction.
#include "family/edevlet/EdevletPlan.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QTreeWidget;

class EdevletPreview : public QDialog {
    Q_OBJECT
public:
    EdevletPreview(const EdevletReport& report, const QList<EdevletExisting>& existing, QWidget* parent = nullptr);

    const EdevletPlan& plan() const { return m_plan; }
    // Columns of the person list.
    enum { ColTake, ColSira, ColChain, ColName, ColBirth, ColBecomes, ColReason, ColFather, ColMother };

private:
    void replan();
    void fill();

    EdevletReport m_report;
    QList<EdevletExisting> m_existing;
    EdevletPlanOptions m_options;
    EdevletPlan m_plan;
    QTreeWidget* m_rows = nullptr;
    QListWidget* m_problems = nullptr;
    QLabel* m_summary = nullptr;
    QCheckBox* m_capitals = nullptr;
    QCheckBox* m_otherParents = nullptr;
    bool m_filling = false;
};

// Asks for the report's file and, after the preview, writes it on the program's connection. A
// refusal of the database rolls everything back and reaches the error handler.
void RunEdevletImport(QWidget* parent);
