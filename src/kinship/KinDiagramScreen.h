#pragma once
// The screens that list one kind of relatives of the list's person in a grid under the list and
// draw them grouped by the father's and the mother's side: second-degree relatives and cousins.
// Formerly TKinDiagramScreen, TF_Akr_2F, TF_Kzn_F.
#include "diagrams/DiagramScreen.h"
#include "family/trees/KinDiagramTree.h"
#include "reports/Report.h"

class QLabel;
class PersonPicture;
class DataGrid;

struct KinScreenOptions {
    DiagramScreenOptions diagram;
    QString datasetName;   // "Q_AH", "KUZEN_Q"
    QString captionTail;   // " İçin 2. Derece Akraba Listesi"
    QString designCaption; // the caption bar before the first move
    QSize photoSize;       // beside the grid
    bool stretchPhoto = true;
    bool cousins = false; // the cousins' statement, labels and tree
    QString reportTitle, subListHeader;
    QList<PersonScreen> navigation; // target screens of the tool bar
};

class KinDiagramScreen : public DiagramScreen {
    Q_OBJECT
public:
    KinDiagramScreen(const KinScreenOptions& options, QWidget* parent = nullptr);

    Dataset Relatives;        // Q_AH or KUZEN_Q
    DataGrid* relativesGrid;  // the relatives grid
    QLabel* relativesCaption; // its caption bar
    PersonPicture* picture() const { return m_picture; }
    QLabel* pictureName() const { return m_name; }

    // Runs the relatives statement for the list's current person (closed without parents).
    void RunRelatives();
    void AfterScroll();
    void OpenRelativeCard();
    rpt::Report listReport();

protected:
    TreeNodes makeTree(qint64 key, const DiagramBuildOptions& options) override;
    void afterFilter() override;
    void afterShowSteps() override;
    Dataset& personDataset() override;
    void showListReport() override;
    void afterCardClosed(Dataset& from, const QVariant& listKey, const QVariant& fromKey, bool edited) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildRelativesArea();
    void showPicture();

    KinScreenOptions m_kin;
    PersonPicture* m_picture = nullptr;
    QLabel* m_name = nullptr;
    bool m_navigating = false;
};

class SecondDegreeScreen : public KinDiagramScreen {
    Q_OBJECT
public:
    explicit SecondDegreeScreen(QWidget* parent = nullptr);
};

class CousinsScreen : public KinDiagramScreen {
    Q_OBJECT
public:
    explicit CousinsScreen(QWidget* parent = nullptr);
};

// Both as targets of the other screens' navigation buttons.
void RegisterKinshipScreens();
