#pragma once
// "Kişiye Göre 1.Derece Akraba Listesi": the filtered person list and, for its current person,
// the parents with step-parents, the children with step-children and the siblings with half- and
// step-siblings, each grid with the photograph of its current row.
// Formerly TF_Akr_1F in F_Akr_1U.
#include "lists/ListScreen.h"
#include "reports/Report.h"

class QLabel;
class PersonPicture;

class FirstDegreeScreen : public ListScreen {
    Q_OBJECT
public:
    explicit FirstDegreeScreen(QWidget* parent = nullptr);

    Dataset Q_AB;     // parents
    Dataset Cocuk_Q;  // children
    Dataset Q_Kardes; // siblings

    DataGrid* parentsGrid;   // parents
    DataGrid* childrenGrid;  // children
    DataGrid* siblingsGrid;  // siblings
    QLabel* parentsCaption;  // parents caption
    QLabel* childrenCaption; // children caption
    QLabel* siblingsCaption; // siblings caption

    QAction* ToolKartAc;
    QAction* ToolYazdir;
    QAction* ToolOzellestir;

    // The photograph and first name beside each relatives grid.
    PersonPicture* picture(const DataGrid* grid) const;
    QLabel* pictureName(const DataGrid* grid) const;

    // The three relatives queries for the list's current person.
    void AfterScroll();
    // The list report with the three sub-lists under every listed person.
    rpt::Report listReport();
    // Double click or Enter in a relatives grid.
    void OpenRelativeCard(DataGrid* grid);

protected:
    void afterShowSteps() override;
    void afterFilter() override;
    Dataset& personDataset() override;
    void showListReport() override;
    void afterCardClosed(Dataset& from, const QVariant& listKey, const QVariant& fromKey, bool edited) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Relatives {
        DataGrid* grid = nullptr;
        PersonPicture* picture = nullptr;
        QLabel* name = nullptr;
    };
    QWidget* buildRelatives(Dataset& ds, const char* gridName, bool parentNames, Relatives& out);
    void showPicture(const Relatives& r);
    void closeRelatives();
    void navigate(PersonScreen screen);
    const Relatives* relativesOf(const DataGrid* grid) const;

    Relatives m_parents, m_children, m_siblings;
    QString m_p, m_f, m_m; // links of the person the grids were filled for
    bool m_navigating = false;
};
