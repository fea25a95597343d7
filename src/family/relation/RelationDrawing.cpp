// Places the persons of a chain: each person one column to the right of the previous one, a
// parent one row above its child, spouses side by side.
#include "family/relation/RelationDrawing.h"

#include <algorithm>

namespace {

constexpr int kMargin = 12;
constexpr int kColumnGap = 28;
constexpr int kRowGap = 40;

} // namespace

RelationDrawing LayOutRelationChain(const RelationGraph& g, const RelationChain& chain)
{
    RelationDrawing d;
    const size_t n = chain.path.size();
    if (n == 0 || chain.links.size() + 1 != n)
        return d;
    std::vector<int> row(n, 0);
    for (size_t i = 0; i + 1 < n; ++i)
        row[i + 1] = row[i] + (chain.links[i] == RelLink::Up ? -1 : chain.links[i] == RelLink::Down ? 1 : 0);
    const int top = *std::min_element(row.begin(), row.end());
    const int bottom = *std::max_element(row.begin(), row.end());
    for (size_t i = 0; i < n; ++i) {
        RelationBox b;
        const int person = chain.path[i];
        b.rect =
            QRect(kMargin + int(i) * (kRelationBoxWidth + kColumnGap),
                  kMargin + (row[i] - top) * (kRelationBoxHeight + kRowGap), kRelationBoxWidth, kRelationBoxHeight);
        b.sex = g.person(person).sex;
        b.end = i == 0 || i + 1 == n;
        b.apex = i > 0 && i + 1 < n && chain.links[i - 1] == RelLink::Up && chain.links[i] == RelLink::Down;
        b.lines << g.displayName(person);
        if (i > 0) {
            // What this person is to the first one, along the chain so far.
            const RelationChain prefix =
                ChainOfPath(g, std::vector<int>(chain.path.begin(), chain.path.begin() + long(i) + 1));
            const RelationTerm t = NameRelation(prefix.steps);
            b.lines << (t.noun.isEmpty() ? t.possessive : t.noun);
        }
        d.boxes.push_back(b);
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        const QRect a = d.boxes[i].rect, b = d.boxes[i + 1].rect;
        RelationLine l;
        if (chain.links[i] == RelLink::Spouse) {
            l.marriage = true;
            l.points = {QPoint(a.right(), a.center().y()), QPoint(b.left(), b.center().y())};
        } else {
            // From the parent's bottom down half the gap, across, down to the child's top.
            const QRect parent = chain.links[i] == RelLink::Up ? b : a;
            const QRect child = chain.links[i] == RelLink::Up ? a : b;
            const int midY = parent.bottom() + kRowGap / 2;
            l.points = {QPoint(parent.center().x(), parent.bottom()), QPoint(parent.center().x(), midY),
                        QPoint(child.center().x(), midY), QPoint(child.center().x(), child.top())};
        }
        d.lines.push_back(l);
    }
    d.size = QSize(2 * kMargin + int(n) * kRelationBoxWidth + int(n - 1) * kColumnGap,
                   2 * kMargin + (bottom - top + 1) * kRelationBoxHeight + (bottom - top) * kRowGap);
    return d;
}
