#pragma once
// Geometry of a tree diagram: one box per node of a diagram tree, the root at the top, every
// generation a row lower, each parent centred over the band of its descendants. Built once per
// tree; zoom changes sizes and positions, collapsing changes visibility. Plain data, no painting.
#include "family/trees/DiagramTree.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <vector>

struct DiagramBox {
    const TreeNode* node = nullptr;
    int parent = -1;           // index of the parent's box, -1 for the root
    std::vector<int> children; // in the order of the child nodes
    int span = 1;
    bool expanded = true;
    bool visible = true;
    int left = 0;
    int top = 10;
    QString description; // the caption, CR LF between lines
    int kind = 0;
    qint64 key = 0;
    bool hasChildNodes() const { return !children.empty(); }
};

struct DiagramBuildParams {
    int boxWidth = 120;
    int boxHeight = 86;
    bool showPhotos = false;
    bool photoCentred = false; // RESIM_ORTALA: photo above the text, else at its left
    int fontSize = 8;          // the diagram font's size in points
    QSize area;                // the scrolling area's client size
    int screenHeight = 768;    // the panel starts this high (+ 20)
};

// One straight piece of connector line, in panel coordinates.
struct DiagramSegment {
    QPoint from, to;
};

class DiagramLayout {
public:
    // Boxes in pre-order of the tree (index 0 the root), spans, positions at 100 percent.
    void build(const TreeNodes& tree, const DiagramBuildParams& params);
    void applyZoom(int percent);
    // Collapses or expands a box: positions below it are laid out again (spans keep their room).
    void toggle(int box);

    bool isEmpty() const { return m_boxes.empty(); }
    const std::vector<DiagramBox>& boxes() const { return m_boxes; }
    int boxWidth() const { return m_boxWidth; }
    int boxHeight() const { return m_boxHeight; }
    QSize photoSize() const { return {m_photoWidth, m_photoHeight}; }
    int fontSize() const { return m_fontSize; }
    int zoom() const { return m_zoom; }
    bool showPhotos() const { return m_params.showPhotos; }
    bool photoCentred() const { return m_params.photoCentred; }
    // The panel: the scrolling content.
    QSize panelSize() const { return {m_panelWidth, m_panelHeight}; }
    // The horizontal scroll position that puts the root near the middle of the view.
    int initialScrollX() const { return m_initialScrollX; }

    QRect boxRect(int box) const;
    // The box under a panel point (a later box lies above an earlier one); -1 for none.
    int boxAt(QPoint p) const;
    // The collapse toggle area of a box, in panel coordinates.
    QRect toggleRect(int box) const;
    // The connector lines of a box: the stem up and the bar to its parent when the parent is
    // shown expanded, the stem down when it is expanded with children. lineWidth decides the
    // bar's end (a = lineWidth mod 2, or 0 when oddEnd is false).
    void segments(int box, int lineWidth, bool oddEnd, std::vector<DiagramSegment>& out) const;
    // Boxes whose rectangle or connector lines may meet r (visible boxes only).
    std::vector<int> boxesIn(const QRect& r, int lineWidth) const;

private:
    void computeSpans();
    void layoutChildren(int box);
    void placeRoot();

    DiagramBuildParams m_params;
    std::vector<DiagramBox> m_boxes;
    int m_boxWidth = 0, m_boxHeight = 0, m_photoWidth = 0, m_photoHeight = 0, m_fontSize = 8;
    int m_panelWidth = 0, m_panelHeight = 0, m_initialScrollX = 0, m_zoom = 100;
    struct ZoomBase {
        int boxWidth = 0, boxHeight = 0, photoWidth = 0, photoHeight = 0, fontSize = 8, rootTop = 10;
        int extentWidth = 0, extentHeight = 0;
    } m_base;
};
