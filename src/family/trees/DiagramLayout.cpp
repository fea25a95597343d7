/*
 * Lays out a tree as rows of equal boxes. build turns the tree's pre-order list into boxes linked
 * by index, computeSpans sizes each subtree bottom-up in columns, placeRoot fixes the panel width
 * and the root's column, and layoutChildren walks down placing each row of children beneath its
 * parent. build keeps the 100 percent sizes in m_base, so applyZoom rescales from them and reruns
 * placeRoot and layoutChildren. toggle flips one box and lays out again without touching spans,
 * and the query methods expect a box index within boxes().
 */
#include "family/trees/DiagramLayout.h"

#include "family/trees/BoxCaption.h"

#include <algorithm>
#include <unordered_map>

void DiagramLayout::build(const TreeNodes& tree, const DiagramBuildParams& params)
{
    m_params = params;
    m_boxes.clear();
    m_zoom = 100;
    // Photos enlarge the box: a centred photo adds 110 to the height and a side photo adds 70 to
    // the width, so 120 by 86 becomes 120 by 196 when centred.
    int width = params.boxWidth, height = params.boxHeight;
    if (params.showPhotos) {
        if (params.photoCentred)
            height += 110;
        else
            width += 70;
    }
    m_boxWidth = width;
    m_boxHeight = height;
    m_panelHeight = params.screenHeight + 20;
    const std::vector<TreeNode*> nodes = tree.preOrder();
    // An empty tree leaves no boxes, so applyZoom and boxesIn do nothing with it and boxAt returns
    // -1.
    if (nodes.empty()) {
        m_panelWidth = 0;
        return;
    }
    m_boxes.resize(nodes.size());
    std::unordered_map<const TreeNode*, int> index;
    index.reserve(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        DiagramBox& b = m_boxes[i];
        b.node = nodes[i];
        b.description = nodes[i]->text;
        b.kind = nodes[i]->selectedIndex;
        b.key = nodes[i]->stateIndex;
        b.top = 10;
        index.emplace(nodes[i], int(i));
        // A parent comes before its children in pre-order, so it is already in index. A node whose
        // parent is not in the list keeps parent -1, and no box lists it as a child.
        if (nodes[i]->parent) {
            const auto it = index.find(nodes[i]->parent);
            if (it != index.end()) {
                b.parent = it->second;
                m_boxes[size_t(it->second)].children.push_back(int(i));
            }
        }
    }
    // A width of 120 and a height of 196 give a centred photo of 60 by 98, with the height's odd
    // unit going to the photo. A side photo takes a third of the width and the height less 6.
    if (params.photoCentred) {
        m_photoWidth = width / 2;
        m_photoHeight = height - height / 2;
    } else {
        m_photoWidth = width / 3;
        m_photoHeight = height - 6;
    }
    // The order is needed: placeRoot reads the root's span, and layoutChildren starts from the
    // root's left.
    computeSpans();
    placeRoot();
    layoutChildren(0);
    m_base.boxWidth = width;
    m_base.boxHeight = height;
    m_base.photoWidth = m_photoWidth;
    m_base.photoHeight = m_photoHeight;
    m_base.fontSize = params.fontSize;
    // These unzoomed values are what applyZoom scales each time, so repeated zooms do not compound
    // rounding.
    m_base.rootTop = m_boxes[0].top;
    // The area scrolls over the panel: its range is the panel's extent.
    m_base.extentHeight = std::max(m_panelHeight, params.area.height());
    m_base.extentWidth = std::max(m_panelWidth, params.area.width());
    // This recomputes panelHeight from the extent and lays out again, replacing the height the
    // first layout produced.
    applyZoom(100);
    // The root's left edge sits half a view width in from the left of the view, and the result is
    // never below 0.
    m_initialScrollX = std::max(0, m_boxes[0].left - params.area.width() / 2);
    m_panelHeight += 10;
}

// Children first: an expanded leaf spans 0 and counts as 1 for its parent.
void DiagramLayout::computeSpans()
{
    for (size_t i = m_boxes.size(); i-- > 0;) { // pre-order reversed: children before parents
        DiagramBox& b = m_boxes[i];
        int sum = 0;
        for (int c : b.children)
            sum += m_boxes[size_t(c)].span == 0 ? 1 : m_boxes[size_t(c)].span;
        // A collapsed box takes one column whatever lies below it. An expanded box sums its
        // children, counting each as at least 1, so children with spans 0 and 3 give 4. An
        // expanded leaf gets children.size(), which is 0.
        if (!b.expanded)
            b.span = 1;
        else
            b.span = sum != 0 ? sum : int(b.children.size());
    }
}

void DiagramLayout::placeRoot()
{
    DiagramBox& root = m_boxes[0];
    const int gap = m_boxWidth / 10 + 2;
    // With a width of 120 the gap is 14; a span of 3 gives a band of 3*134-14 = 388 and a root
    // left of (388-120)/2 = 134. The gap here is w/10+2, while layoutChildren uses w/10.
    const int band = root.span * (m_boxWidth + gap) - gap;
    m_panelWidth = band;
    root.left = m_boxes.size() == 1 ? 0 : (band - m_boxWidth) / 2;
}

void DiagramLayout::layoutChildren(int start)
{
    // Depth first without recursion: a line of thousands of generations must not use the stack.
    std::vector<int> work{start};
    while (!work.empty()) {
        const int i = work.back();
        work.pop_back();
        const DiagramBox& b = m_boxes[size_t(i)];
        const int n = int(b.children.size());
        if (n == 0)
            continue;
        const int w = m_boxWidth, h = m_boxHeight, g = w / 10;
        const int span = b.span == 0 ? 1 : b.span;
        // left0 to right is the parent's band, centred on the parent's centre. With w 120, g 12,
        // span 2 and parent left 134: left0 is 68, total is 252, and the children land at 71 and
        // 197.
        const int left0 = b.left + w / 2 - ((w + g) * span - g) / 2;
        const int right = left0 + (w + g) * span - g;
        const int total = right - left0;
        double x = left0;
        // Visibility flows down, so any box below a collapsed or hidden box is hidden, but its
        // position is still computed.
        const bool shown = b.expanded && b.visible;
        for (int c : b.children) {
            DiagramBox& child = m_boxes[size_t(c)];
            child.visible = shown;
            const int s = child.span == 0 ? 1 : child.span;
            // A single child sits straight under its parent, whatever its own span. Any other
            // child is centred in its share of total/span per column, and x then advances by the
            // truncated integer share.
            child.left = n == 1 ? b.left : RoundHalfEven(x + (double(total) / span) * s / 2 - w / 2.0);
            x += double((total / span) * s);
            child.top = b.top + h + h / 4;
            // The panel grows so that it reaches 100 below the top of the lowest row.
            if (child.top + 50 > m_panelHeight)
                m_panelHeight = child.top + 100;
        }
        // Children are pushed in reverse so the first one pops first, keeping pre-order; each
        // child's left is set before it is popped.
        for (auto it = b.children.rbegin(); it != b.children.rend(); ++it)
            work.push_back(*it);
    }
}

void DiagramLayout::applyZoom(int percent)
{
    if (m_boxes.empty())
        return;
    m_zoom = percent;
    const double f = percent / 100.0;
    // The panel height is the scaled extent plus one unscaled box height, and layoutChildren may
    // raise it further.
    m_panelHeight = RoundHalfEven(f * m_base.extentHeight) + m_base.boxHeight;
    m_boxWidth = RoundHalfEven(f * m_base.boxWidth);
    m_boxHeight = RoundHalfEven(f * m_base.boxHeight);
    m_photoWidth = RoundHalfEven(f * m_base.photoWidth);
    m_photoHeight = RoundHalfEven(f * m_base.photoHeight);
    m_fontSize = RoundHalfEven(f * m_base.fontSize);
    m_boxes[0].top = RoundHalfEven(f * m_base.rootTop);
    placeRoot();
    layoutChildren(0);
}

void DiagramLayout::toggle(int box)
{
    if (box < 0 || box >= int(m_boxes.size()))
        return;
    // The state is also written back to the tree node. Spans are not recomputed, so a collapsed
    // box keeps its columns, and layoutChildren(0) then refreshes visibility and positions for the
    // whole tree.
    m_boxes[size_t(box)].expanded = !m_boxes[size_t(box)].expanded;
    const_cast<TreeNode*>(m_boxes[size_t(box)].node)->expanded = m_boxes[size_t(box)].expanded;
    layoutChildren(box);
    layoutChildren(0);
}

QRect DiagramLayout::boxRect(int box) const
{
    const DiagramBox& b = m_boxes[size_t(box)];
    return {b.left, b.top, m_boxWidth, m_boxHeight};
}

int DiagramLayout::boxAt(QPoint p) const
{
    // The search runs from the end so that a later box wins where boxes overlap, and hidden boxes
    // are skipped.
    for (int i = int(m_boxes.size()) - 1; i >= 0; --i)
        if (m_boxes[size_t(i)].visible && boxRect(i).contains(p))
            return i;
    return -1;
}

QRect DiagramLayout::toggleRect(int box) const
{
    const DiagramBox& b = m_boxes[size_t(box)];
    const int w = m_boxWidth, h = m_boxHeight;
    // A QRect built from two points includes both corners, so this is a 10 by 10 square centred
    // horizontally and ending at the box's bottom edge.
    return QRect(QPoint(b.left + w / 2 - 5, b.top + h - 10), QPoint(b.left + w / 2 + 5 - 1, b.top + h - 1));
}

void DiagramLayout::segments(int box, int lineWidth, bool oddEnd, std::vector<DiagramSegment>& out) const
{
    const DiagramBox& b = m_boxes[size_t(box)];
    const int x = b.left, y = b.top, w = m_boxWidth, h = m_boxHeight, H = m_boxHeight;
    if (b.parent >= 0) {
        const DiagramBox& p = m_boxes[size_t(b.parent)];
        if (p.visible && p.expanded) {
            // When oddEnd is set and lineWidth is odd, the bar's end at the parent moves one pixel
            // lower.
            const int a = oddEnd ? lineWidth % 2 : 0;
            const QPoint up(x + w / 2, y - H / 8);
            // The stem rises H/8 from the top centre, then a segment runs to the end of the
            // parent's down stem, H/8 below the parent.
            out.push_back({{x + w / 2, y}, up});
            out.push_back({up, {p.left + m_boxWidth / 2, p.top + H + H / 8 + a}});
        }
    }
    if (b.hasChildNodes() && b.expanded && b.visible)
        out.push_back({{x + w / 2, y + h}, {x + w / 2, y + h + H / 8}});
}

std::vector<int> DiagramLayout::boxesIn(const QRect& r, int lineWidth) const
{
    std::vector<int> out;
    // The padding of lineWidth+1 keeps the part of a thick line that spreads past its geometry
    // inside the test.
    const int pad = lineWidth + 1;
    const int H = m_boxHeight;
    for (int i = 0; i < int(m_boxes.size()); ++i) {
        const DiagramBox& b = m_boxes[size_t(i)];
        if (!b.visible)
            continue;
        // The box with its stems, and the bar to its parent, whose ends are both centres.
        int left = b.left, right = b.left + m_boxWidth;
        int top = b.top - H / 8, bottom = b.top + H + H / 8;
        if (b.parent >= 0) {
            const DiagramBox& p = m_boxes[size_t(b.parent)];
            left = std::min(left, p.left + m_boxWidth / 2);
            right = std::max(right, p.left + m_boxWidth / 2);
            top = std::min(top, p.top + H);
        }
        if (QRect(QPoint(left - pad, top - pad), QPoint(right + pad, bottom + pad)).intersects(r))
            out.push_back(i);
    }
    return out;
}
