/*
 * Implements the report model's page geometry, the item makers and the helpers the list reports
 * share. Makers fill an Item through makeItem and set only the members their kind uses. fitColumns
 * then turns left edges into widths. The list helpers stack heading, column header, detail and
 * summary on a Report whose dataset the caller supplies.
 */
#include "reports/Report.h"

#include <QRectF>

#include <algorithm>
#include <cmath>

namespace rpt {

QPageLayout Report::pageLayout() const
{
    // Margins are in mm, so the paint rect is the printable area, e.g. 190 × 277 mm for portrait
    // A4 with the 10 mm defaults.
    return QPageLayout(QPageSize(paper), orientation, margins, QPageLayout::Millimeter);
}

// Recomputed from the page layout on every call, so a change to paper, orientation or margins
// shows at once.
double Report::pageWidth() const { return pageLayout().paintRect(QPageLayout::Millimeter).width(); }

double Report::pageHeight() const { return pageLayout().paintRect(QPageLayout::Millimeter).height(); }

static Item makeItem(Item::Kind kind, double left, double size, bool bold)
{
    Item item;
    item.kind = kind;
    item.left = left;
    item.fontSize = size;
    item.bold = bold;
    return item;
}

Item text(double left, const QString& text, double size, bool bold, Align align)
{
    Item item = makeItem(Item::Kind::Text, left, size, bold);
    item.text = text;
    item.align = align;
    return item;
}

Item field(double left, const QString& fieldName, double size, bool bold)
{
    Item item = makeItem(Item::Kind::Field, left, size, bold);
    item.text = fieldName;
    return item;
}

Item pageNumber(double left, double size, bool bold) { return makeItem(Item::Kind::PageNumber, left, size, bold); }

Item date(double left, double size, bool bold) { return makeItem(Item::Kind::Date, left, size, bold); }

Item time(double left, double size, bool bold) { return makeItem(Item::Kind::Time, left, size, bold); }

Item expression(double left, Expression e, double size, bool bold)
{
    Item item = makeItem(Item::Kind::Expression, left, size, bold);
    item.expression = std::move(e);
    return item;
}

Item detailCount(double left, double size, bool bold)
{
    return expression(
        left, [](const Context& c) { return QString::number(c.detailCount); }, size, bold);
}

Item line(double x1, double y1, double x2, double y2)
{
    // Keeps the start in left/top and the end as offsets in width/height, which are negative for a
    // line going left or up; layout adds them back to get the end point.
    Item item = makeItem(Item::Kind::Line, x1, 0, false);
    item.top = y1;
    item.width = x2 - x1;
    item.height = y2 - y1;
    return item;
}

Item memo(double left, double top, double width, double height, const QString& text, double size, bool bold,
          Align align)
{
    Item item = makeItem(Item::Kind::Text, left, size, bold);
    item.top = top;
    item.width = width;
    item.height = height;
    item.text = text;
    item.align = align;
    // Word wrap and an all-round frame are what set a memo apart from a plain text item.
    item.wordWrap = true;
    item.frame = FrameAll;
    return item;
}

void fitColumns(Band& band)
{
    constexpr double gap = 1.0;
    for (Item& item : band.items) {
        // Lines, items that already have a width, and centred or right-aligned items keep their
        // width; only left-aligned runs get one here.
        if (item.kind == Item::Kind::Line || item.width > 0 || item.align != Align::Left)
            continue;
        double next = -1;
        for (const Item& other : band.items) {
            // Only items on the same row, with tops within 0.01 mm, limit each other, so a second
            // row of items in the band does not cut the first.
            if (&other == &item || other.kind == Item::Kind::Line || std::abs(other.top - item.top) > 0.01)
                continue;
            if (other.left > item.left && (next < 0 || other.left < next))
                next = other.left;
        }
        // An item with nothing to its right keeps width 0 and runs to the band's edge. Otherwise
        // it stops 1 mm short of its neighbour and is never narrower than 1 mm; e.g. 21 and 42
        // give 20 mm.
        if (next > 0)
            item.width = std::max(next - item.left - gap, gap);
    }
}

void addListHeading(Report& r, const QString& title)
{
    r.title = title;
    r.titleBand.height = 12;
    r.titleBand.add(text(0, r.title, 16, true, Align::Center)).items.back().top = 2;

    r.pageHeader.height = 7;
    r.pageHeader.frame = FrameTop | FrameLeft | FrameRight;
    r.pageHeader.add(text(2, QStringLiteral("Sayfa No :"), 10, true)).add(pageNumber(19));
    r.pageHeader.add(text(102, QStringLiteral("Tarih :"), 10, true)).add(date(112));
    r.pageHeader.add(text(150, QStringLiteral("Saat :"), 10, true)).add(time(161));
    // Set after adding, so every header item, labels and values alike, sits 1.5 mm below the
    // frame's top line.
    for (Item& item : r.pageHeader.items)
        item.top = 1.5;
}

Report listReport(Dataset& list, const QString& title, double detailHeight, unsigned detailFrame)
{
    Report r;
    addListHeading(r, title);
    r.dataset = &list;
    r.columnHeader.height = 6;
    r.columnHeader.frame = FrameAll;
    r.detail.height = detailHeight;
    r.detail.frame = detailFrame;
    return r;
}

void addListColumns(Report& r, const std::vector<double>& lefts, const QStringList& titles, const QStringList& fields,
                    bool boldDetail)
{
    for (size_t i = 0; i < lefts.size(); ++i) {
        // titles and fields are read at the same index as lefts, so each needs at least as many
        // entries.
        r.columnHeader.add(text(lefts[i], titles[int(i)], 9, true)).items.back().top = 1;
        r.detail.add(field(lefts[i], fields[int(i)], 8, boldDetail));
    }
    fitColumns(r.columnHeader);
    fitColumns(r.detail);
}

void addListSummary(Report& r, const QString& caption, double countLeft)
{
    r.summary.height = 7;
    r.summary.frame = FrameTop;
    r.summary.add(text(4, caption, 9, true)).add(detailCount(countLeft, 9, true));
    for (Item& item : r.summary.items)
        item.top = 1.5;
}

} // namespace rpt
