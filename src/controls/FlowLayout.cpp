/*
 * A layout that places visible items left to right at their size hints and wraps to a new row when
 * the next item would cross the right edge. setGeometry runs arrange with place set. arrange
 * collects a row, centres each item vertically in the row's height when place is true, and always
 * returns the height used. The layout owns its items, and the destructor deletes every item left.
 */
#include "controls/FlowLayout.h"

#include <QWidget>

#include <algorithm>

FlowLayout::FlowLayout(QWidget* parent, int spacing) : QLayout(parent) { setSpacing(spacing); }

FlowLayout::~FlowLayout()
{
    // takeAt returns null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { m_items.append(item); }

void FlowLayout::insertWidget(int index, QWidget* widget)
{
    addChildWidget(widget);
    auto* item = new QWidgetItem(widget);
    // Indices below zero or past the end append.
    if (index < 0 || index > m_items.size())
        m_items.append(item);
    else
        m_items.insert(index, item);
    invalidate();
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

QSize FlowLayout::minimumSize() const
{
    // As narrow as the widest item: the others go to further rows.
    QSize size;
    for (const QLayoutItem* item : m_items)
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // Everything in one row.
    int width = 0, height = 0, shown = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        width += item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
        ++shown;
    }
    const QMargins m = contentsMargins();
    // n shown items have n - 1 gaps. Example: items 40, 50 and 30 wide with spacing 6 give 120 +
    // 12 = 132, plus margins.
    return QSize(width + std::max(0, shown - 1) * spacing() + m.left() + m.right(), height + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool place) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.marginsRemoved(m);
    int x = area.x(), y = area.y(), rowHeight = 0;
    // A row's items share its height and are centred in it, as in a row of a box layout.
    QList<QPair<QLayoutItem*, QPoint>> row;
    const auto finishRow = [&] {
        if (place)
            for (const auto& [item, at] : row) {
                const QSize hint = item->sizeHint();
                item->setGeometry(QRect(QPoint(at.x(), at.y() + (rowHeight - hint.height()) / 2), hint));
            }
        row.clear();
    };
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // A row wraps only if it already holds an item, so an item wider than the area still gets
        // a row of its own. Example: width 100, spacing 6, items 60 and 50 wide. The second would
        // end at 66 + 50 = 116 > 100, so it starts the next row.
        if (x > area.x() && x + hint.width() > area.right() + 1) {
            finishRow();
            x = area.x();
            y += rowHeight + spacing();
            rowHeight = 0;
        }
        row.append({item, QPoint(x, y)});
        x += hint.width() + spacing();
        rowHeight = std::max(rowHeight, hint.height());
    }
    finishRow();
    // Height used from rect's top: top margin, rows with their spacing, and bottom margin.
    return y + rowHeight - rect.y() + m.bottom();
}
