#pragma once
// The tree panel: one canvas on a diagram screen's scrolling area that paints every box and
// connector line of a diagram tree, collapses and expands boxes, zooms, and saves the picture.
// Formerly TTreePanel.
#include "family/trees/DiagramLayout.h"
#include "render/DiagramPainter.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QScrollArea;

class TreePanel : public QWidget {
    Q_OBJECT
public:
    // Reads the stored photographs of the given persons (key → bytes).
    using PhotoReader = std::function<QHash<qint64, QByteArray>(const std::vector<qint64>& keys)>;

    explicit TreePanel(QWidget* owner);

    // Set by the screen before building.
    const TreeNodes* TreeView = nullptr;
    QColor BackColor = Qt::white;
    int BoxWidth = 120;
    int BoxHeight = 86;
    bool ShowPhotos = false;
    bool oddBarEnd = true; // false on the second-degree relatives screen
    PhotoReader readPhotos;

    // Boxes, spans, layout, photographs, zoom 100; the area shows the root in its middle.
    void BuildDiagram(QScrollArea* area);
    // The chosen box (the root, or the box last clicked) keeps its place in the view when it is
    // in view, else the box nearest the middle of the view does.
    void ApplyZoom(int percent);
    // Scrolls the box to the middle of the view; until the user scrolls or clicks, the view
    // comes back to it whenever the area changes size (a page shown later, a maximised window).
    void centreOnBox(int box);
    // The part of the panel the area shows, in panel coordinates.
    QRect visibleRect() const;
    int chosenBox() const { return m_chosen; }
    // The whole picture and its numbered pieces as bitmaps of the filter index's depth.
    QStringList CanvasToBitmap(const QString& fileName, int formatIndex);
    // Any other file kind by its extension (.svg, .pdf, .png, .bmp).
    void SaveAs(const QString& fileName);
    // Print preview of the whole picture over as many pages as it needs.
    void PrintPreview();
    // Pictures and files are made at this zoom instead of the screen's (0: the screen's).
    void setSaveZoom(int percent);
    // Index of the first box made from node, or -1.
    int FindShape(const TreeNode* node) const;
    // What a press at a panel point does: the toggle area flips the box.
    void pressAt(QPoint p);
    // The card of the box under the point, as a double click opens it.
    void doubleClickAt(QPoint p);

    const DiagramLayout& layout() const { return m_layout; }
    DiagramPainter painter() const;
    const DiagramPhotos& photos() const { return m_photos; }
    QScrollArea* area() const { return m_area; }

signals:
    // A double click on a person's box (key above 0).
    void openPersonCard(qint64 key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void resizeToContent();
    void applyPendingCentre();
    int boxNearestViewCentre() const;
    DiagramPaintState paintState() const;

    DiagramLayout m_layout;
    std::optional<DiagramLayout> m_saveLayout; // the layout at the save zoom while one is set
    DiagramSettings m_built;
    DiagramPhotos m_photos;
    QScrollArea* m_area = nullptr;
    int m_chosen = 0;
    int m_pendingCentre = -1;
};
