#pragma once
// The common part of the screens that draw a person's tree: the list page, the diagram page with
// the tree panel, page change, rebuild, zoom, saving the picture, opening for one person, and the
// card of a box. Each screen says which tree it builds and which photograph switch it reads.
// Formerly TDiagramScreen.
#include "diagrams/TreePanel.h"
#include "family/share/ShareData.h"
#include "familydb/trees/DiagramBuilders.h"
#include "lists/ListScreen.h"

#include <functional>

class LegendShape;

struct DiagramScreenOptions {
    ListScreenOptions list;
    QString photoSwitch; // "G3", "G4", "G7": settings record field switching photographs on
    enum class F5 { ZoomIn, Rebuild, Print };
    F5 f5 = F5::ZoomIn; // what F5 does on the diagram page
    bool waitOnPageChange = false;
    int boxHeight = 0;     // 0: as high as the caption template needs
    bool oddBarEnd = true; // false: the bars to the parents end at the same height whatever the line width
    // The tree of a root person.
    std::function<TreeNodes(fb::Database&, fb::Transaction&, qint64, const DiagramBuildOptions&)> build;
    // What "Aile Sitesi..." shares of the tree's person, and how many tree levels make one
    // generation (2 where a spouse's box stands between parent and child).
    ShareSelection share = ShareSelection::Descendants;
    int levelsPerGeneration = 1;
    // Legend shapes on the diagram bar: object name and label.
    QList<QPair<QString, QString>> legend;
};

class DiagramScreen : public ListScreen {
    Q_OBJECT
public:
    DiagramScreen(const DiagramScreenOptions& options, QWidget* parent = nullptr);
    ~DiagramScreen() override;

    // Builds the tree for the list's current person unless it is already that person's (or the
    // rebuild flag is set). False with "Listede Kayıt Yok !" when the list is empty.
    bool BuildTree();
    // Frees the panel and makes a new one on the tree.
    void CreatePanel();

    TreePanel* panel() const { return m_panel; }
    const TreeNodes& tree() const { return m_tree; }
    QString treeKey() const { return m_treeKey; }
    QString panelKey() const { return m_panelKey; }
    QWidget* legendShape(const QString& name) const;

    // Save the picture in other forms and print it: beyond the bitmap of the save button.
    void SaveAsOtherFile();
    void PrintDiagram();
    // "Aile Sitesi...": the share window set to the tree on screen.
    void ShareTree();
    // The generations below (or above) the person the tree on screen shows; 0 without a tree.
    int treeGenerations() const;
    // A box's card, as a double click opens it; the diagram is not built again.
    void OpenPersonCard(qint64 key);

protected:
    // The tree of the list's current person (key); by default the options' builder.
    virtual TreeNodes makeTree(qint64 key, const DiagramBuildOptions& options);
    void ApplyZoom(int percent) override;
    void CanvasToBitmap(const QString& fileName, int formatIndex) override;
    void RebuildDiagram() override;
    void diagramPageShown(QWidget* page) override;
    void diagramPageF5Pressed() override;
    void openedForPerson() override;
    void beforeShowSteps() override;
    void calcFields(Dataset& dataset) override;
    void afterCardClosed(Dataset& from, const QVariant& listKey, const QVariant& fromKey, bool edited) override;

private:
    QString currentKey() const;
    void paintLegend();

    DiagramScreenOptions m_diagram;
    TreeNodes m_tree;
    TreePanel* m_panel = nullptr;
    QString m_treeKey, m_panelKey;
    bool m_force = false;
    QList<LegendShape*> m_legend;
};

// The three tree screens as targets of the other screens' navigation buttons.
void RegisterDiagramScreens();
