#pragma once
// The screens that list one kind of relatives of the list's person in a grid under the list and
// draw them grouped by the father's and the mother's side: second-degree relatives and cousins.
#include "diagrams/DiagramScreen.h"
#include "family/KinDiagramTree.h"
#include "reports/Report.h"

class QLabel;
class TKisiResim;
class TZYRXDBGrid;

struct KinScreenOptions {
    DiagramScreenOptions diagram;
    QString datasetName;     // "Q_AH", "KUZEN_Q"
    QString captionTail;     // " İçin 2. Derece Akraba Listesi"
    QString designCaption;   // the caption bar before the first move
    QSize photoSize;         // beside the grid
    bool stretchPhoto = true;
    bool cousins = false;    // the cousins' statement, labels and tree
    QString reportTitle, subListHeader;
    QStringList navigation;  // target screens of the tool bar
};

class TKinDiagramScreen : public TDiagramScreen {
    Q_OBJECT
public:
    TKinDiagramScreen(const KinScreenOptions& options, QWidget* parent = nullptr);

    Dataset Relatives;         // Q_AH or KUZEN_Q
    TZYRXDBGrid* relativesGrid;  // the relatives grid
    QLabel* relativesCaption;           // its caption bar
    TKisiResim* picture() const { return m_picture; }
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
    TKisiResim* m_picture = nullptr;
    QLabel* m_name = nullptr;
    bool m_navigating = false;
};

class TF_Akr_2F : public TKinDiagramScreen {
    Q_OBJECT
public:
    explicit TF_Akr_2F(QWidget* parent = nullptr);
};

class TF_Kzn_F : public TKinDiagramScreen {
    Q_OBJECT
public:
    explicit TF_Kzn_F(QWidget* parent = nullptr);
};

// Both as targets of the other screens' navigation buttons.
void RegisterKinshipScreens();
