#pragma once
// The generations browser: a person with four generations of ancestors as fifteen boxes, and
// the person's children. The boxes, their places and the lines come from family/KusakTree.
// Formerly TF_KusakF in F_KusakU.
#include "data/Dataset.h"
#include "family/kinship/KusakTree.h"

#include <QDialog>
#include <QPoint>

#include <array>

class DatasetModel;
class QLabel;
class QLineEdit;
class QStatusBar;
class QTableView;
class QTimer;
class QToolBar;
class FormHeader;
class SpeedButton;

class GenerationsScreen : public QDialog {
    Q_OBJECT
public:
    explicit GenerationsScreen(QWidget* parent = nullptr);
    ~GenerationsScreen() override;

    Dataset childrenQuery; // the children of the person

    // Fills the boxes and the children list for the person whose key is in Edit1.
    void Build();
    const KusakResult& result() const { return m_result; }
    // Box n (1..15).
    SpeedButton* box(int n) const { return m_boxes[size_t(n - 1)]; }
    bool moving() const { return m_moving; }

    // "Kişi Kartını Bul" (F5).
    void FindPerson();
    // "Yazdır" (F4): the children and the ancestor chart in a print preview.
    void Print();
    // A click on box n: the card for box 1, a move to the top for an ancestor.
    void BoxClick(int n);
    // A double click in the children list: the child becomes the person.
    void ChildDoubleClick();

    FormHeader* titleHeader = nullptr;
    QToolBar* commandToolBar = nullptr;
    QLineEdit* personKeyEdit = nullptr;    // the current person's key, hidden
    QWidget* ancestorChartPanel = nullptr; // the boxes and their lines
    QLabel* childrenArrowLabel = nullptr;  // the arrow towards the children
    QLabel* childrenCaption = nullptr;     // "Çocuklar"
    QTableView* childrenGrid = nullptr;
    QStatusBar* hintStatusBar = nullptr;
    QTimer* boxMoveTimer = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void moveStep();

    std::array<SpeedButton*, KusakBoxCount> m_boxes{};
    DatasetModel* m_model = nullptr;
    KusakResult m_result;
    int m_moveBox = 0;
    QPoint m_movePos; // the moving box's design place
    bool m_moving = false;
    bool m_shownOnce = false;
};
