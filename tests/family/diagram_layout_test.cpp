// Box positions and sizes of the tree diagram, worked out by hand from the layout rules.
#include "family/trees/DiagramLayout.h"

#include <gtest/gtest.h>

namespace {

struct Tree {
    TreeNodes nodes;
    TreeNode* add(TreeNode* parent, qint64 key, int kind = 0)
    {
        return AddTreeChild(nodes, parent, QString::number(key) + "\r\n", -1, kind, key);
    }
};

DiagramBuildParams params(int width = 120, int height = 86)
{
    DiagramBuildParams p;
    p.boxWidth = width;
    p.boxHeight = height;
    p.area = QSize(800, 600);
    p.screenHeight = 768;
    return p;
}

std::vector<QRect> rects(const DiagramLayout& l)
{
    std::vector<QRect> out;
    for (int i = 0; i < int(l.boxes().size()); ++i)
        out.push_back(l.boxRect(i));
    return out;
}

//   R
//   ├─ A ── A1, A2
//   └─ B
struct Unequal : Tree {
    TreeNode *r, *a, *b;
    Unequal()
    {
        r = add(nullptr, 1);
        a = add(r, 2);
        add(a, 3);
        add(a, 4, 1);
        b = add(r, 5, 1);
    }
};

TEST(DiagramLayout, OneNodeStandsAtTheLeftEdgeWithoutLines)
{
    Tree t;
    t.add(nullptr, 7);
    DiagramLayout l;
    l.build(t.nodes, params());
    ASSERT_EQ(l.boxes().size(), 1u);
    EXPECT_EQ(l.boxRect(0), QRect(0, 10, 120, 86));
    std::vector<DiagramSegment> segs;
    l.segments(0, 3, true, segs);
    EXPECT_TRUE(segs.empty());
}

TEST(DiagramLayout, ASingleChildStandsStraightBelow)
{
    Tree t;
    TreeNode* r = t.add(nullptr, 1);
    t.add(t.add(r, 2), 3);
    DiagramLayout l;
    l.build(t.nodes, params());
    // Spans 0 → 1 → 1: band of one box, root at 0; the generation gap is a quarter box.
    EXPECT_EQ(l.boxRect(0), QRect(0, 10, 120, 86));
    EXPECT_EQ(l.boxRect(1), QRect(0, 117, 120, 86));
    EXPECT_EQ(l.boxRect(2), QRect(0, 224, 120, 86));
    std::vector<DiagramSegment> segs;
    l.segments(1, 3, true, segs);
    // Stem up, bar to the parent's stem (a = 3 mod 2), stem down.
    ASSERT_EQ(segs.size(), 3u);
    EXPECT_EQ(segs[0].from, QPoint(60, 117));
    EXPECT_EQ(segs[0].to, QPoint(60, 107));
    EXPECT_EQ(segs[1].to, QPoint(60, 10 + 86 + 10 + 1));
    EXPECT_EQ(segs[2].from, QPoint(60, 203));
    EXPECT_EQ(segs[2].to, QPoint(60, 213));
    segs.clear();
    l.segments(1, 3, false, segs);
    EXPECT_EQ(segs[1].to, QPoint(60, 106));
}

TEST(DiagramLayout, UnequalSubtreesShareTheBandBySpan)
{
    Unequal t;
    DiagramLayout l;
    l.build(t.nodes, params());
    const auto& b = l.boxes();
    EXPECT_EQ(b[0].span, 3);
    EXPECT_EQ(b[1].span, 2);
    EXPECT_EQ(b[2].span, 0);
    EXPECT_EQ(b[4].span, 0);
    // gap 14: panel 3 × 134 − 14 = 388, root (388 − 120) div 2 = 134.
    EXPECT_EQ(l.panelSize().width(), 388);
    EXPECT_EQ(l.boxRect(0), QRect(134, 10, 120, 86));
    // Band 2..386 (g = 12), 128 per slot: A over two slots, B over one.
    EXPECT_EQ(l.boxRect(1), QRect(70, 117, 120, 86));
    EXPECT_EQ(l.boxRect(4), QRect(262, 117, 120, 86));
    // A's band 4..256, 126 per slot.
    EXPECT_EQ(l.boxRect(2), QRect(7, 224, 120, 86));
    EXPECT_EQ(l.boxRect(3), QRect(133, 224, 120, 86));
    // The panel starts at the screen height + 20, then 10 more after the build.
    EXPECT_EQ(l.panelSize().height(), 768 + 20 + 86 + 10);
}

TEST(DiagramLayout, HalvesRoundToEven)
{
    // Width 121: W / 2 = 60.5, so every child left lands on a half.
    Unequal t;
    DiagramLayout l;
    l.build(t.nodes, params(121));
    // gap 14: panel 3 × 135 − 14 = 391, root (391 − 121) div 2 = 135; g = 12, band
    // 135 + 60 − (133 × 3 − 12) div 2 = 2 .. 389, 387 / 3 = 129 per slot.
    EXPECT_EQ(l.boxRect(0).left(), 135);
    EXPECT_EQ(l.boxRect(1).left(), 70);  // 2 + 129 − 60.5 = 70.5 → 70
    EXPECT_EQ(l.boxRect(4).left(), 264); // 2 + 258 + 64.5 − 60.5 = 264
    // A: 70 + 60 − 127 = 3 .. 257, 127 per slot: 3 + 63.5 − 60.5 = 6; 130 + 63.5 − 60.5 = 133.
    EXPECT_EQ(l.boxRect(2).left(), 6);
    EXPECT_EQ(l.boxRect(3).left(), 133);
}

TEST(DiagramLayout, CollapsingHidesTheSubtreeAndKeepsItsRoom)
{
    Unequal t;
    DiagramLayout l;
    l.build(t.nodes, params());
    const std::vector<QRect> before = rects(l);
    l.toggle(1);
    EXPECT_FALSE(l.boxes()[1].expanded);
    EXPECT_FALSE(t.a->expanded);
    EXPECT_FALSE(l.boxes()[2].visible);
    EXPECT_FALSE(l.boxes()[3].visible);
    EXPECT_TRUE(l.boxes()[4].visible);
    EXPECT_EQ(rects(l), before); // spans are not computed again
    // The collapsed box has no stem down; hidden children have no lines.
    std::vector<DiagramSegment> segs;
    l.segments(1, 3, true, segs);
    EXPECT_EQ(segs.size(), 2u);
    segs.clear();
    l.segments(2, 3, true, segs);
    EXPECT_TRUE(segs.empty());
    EXPECT_EQ(l.boxAt(QPoint(10, 230)), -1);
    l.toggle(1);
    EXPECT_TRUE(l.boxes()[2].visible);
    EXPECT_EQ(rects(l), before);
    EXPECT_EQ(l.boxAt(QPoint(10, 230)), 2);
}

TEST(DiagramLayout, ZoomScalesAndComesBack)
{
    Unequal t;
    DiagramLayout l;
    l.build(t.nodes, params());
    const std::vector<QRect> before = rects(l);
    const QSize panel = l.panelSize();
    l.applyZoom(200);
    EXPECT_EQ(l.boxWidth(), 240);
    EXPECT_EQ(l.boxHeight(), 172);
    EXPECT_EQ(l.fontSize(), 16);
    // gap 26: panel 3 × 266 − 26 = 772, root (772 − 240) div 2 = 266, top 20.
    EXPECT_EQ(l.boxRect(0), QRect(266, 20, 240, 172));
    EXPECT_EQ(l.boxRect(1).top(), 20 + 172 + 43);
    l.applyZoom(10);
    EXPECT_EQ(l.boxWidth(), 12);
    EXPECT_EQ(l.fontSize(), 1); // 0.8 → 1
    l.applyZoom(100);
    EXPECT_EQ(rects(l), before);
    EXPECT_EQ(l.panelSize().width(), panel.width());
}

TEST(DiagramLayout, PhotosWidenOrHeightenTheBoxes)
{
    Tree t;
    t.add(nullptr, 1);
    DiagramBuildParams p = params();
    p.showPhotos = true;
    DiagramLayout left;
    left.build(t.nodes, p);
    EXPECT_EQ(left.boxRect(0).size(), QSize(190, 86));
    EXPECT_EQ(left.photoSize(), QSize(63, 80));
    p.photoCentred = true;
    DiagramLayout centred;
    centred.build(t.nodes, p);
    EXPECT_EQ(centred.boxRect(0).size(), QSize(120, 196));
    EXPECT_EQ(centred.photoSize(), QSize(60, 98));
}

TEST(DiagramLayout, TheToggleAreaAndTheTopmostBox)
{
    Unequal t;
    DiagramLayout l;
    l.build(t.nodes, params());
    // (W div 2 − 5, H − 10) to (W div 2 + 5, H), right and bottom exclusive.
    EXPECT_EQ(l.toggleRect(0), QRect(134 + 55, 10 + 76, 10, 10));
    EXPECT_EQ(l.boxAt(QPoint(134, 10)), 0);
    EXPECT_EQ(l.boxAt(QPoint(133, 10)), -1);
}

TEST(DiagramLayout, ALineOfManyGenerationsNeedsNoDeepStack)
{
    Tree t;
    TreeNode* n = t.add(nullptr, 1);
    for (int i = 2; i <= 10000; ++i)
        n = t.add(n, i);
    DiagramLayout l;
    l.build(t.nodes, params());
    EXPECT_EQ(l.boxRect(9999).top(), 10 + 9999 * 107);
    EXPECT_EQ(l.boxRect(9999).left(), 0);
    // Only what a view shows is painted.
    EXPECT_EQ(l.boxesIn(QRect(0, 0, 800, 600), 3).size(), 6u);
    // Freed without recursing through the line either.
    t.nodes.clear();
}

} // namespace
