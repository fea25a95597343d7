/*
 * Feeds the grid's view its data and decoration. GridColumnModel acts as a proxy whose rows and
 * fetching come from the DatasetModel, while its columns and all cell text, alignment, fonts and
 * colours come from the grid's column collection. It relays the source's resets, row insertions,
 * removals and data changes, keeping the source's row numbers. GridDelegate lets onGetCellParams
 * change each cell's font and colours just before it is painted. IndicatorHeader is the narrow
 * vertical header that marks the dataset's current row with a triangle.
 */
#include "controls/DataGridModel.h"
#include "controls/DataGrid.h"
#include "data/DatasetModel.h"

#include <QPainter>
#include <QPainterPath>

// ---------------------------------------------------------------- GridColumnModel

GridColumnModel::GridColumnModel(DataGrid* grid) : QAbstractTableModel(grid), m_grid(grid) {}

void GridColumnModel::setSource(DatasetModel* source)
{
    // The whole swap is one reset, so the view never sees the old source's rows counted against
    // the new one.
    beginResetModel();
    if (m_src)
        disconnect(m_src, nullptr, this, nullptr);
    m_src = source;
    if (source) {
        connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
        // On a source reset the grid rebuilds its columns and field map between begin and end, so
        // the view's reset sees the new columns; widths, visibility and the current row are
        // applied after it, once the header sections exist.
        connect(source, &QAbstractItemModel::modelReset, this, [this] {
            m_grid->datasetReset();
            endResetModel();
            m_grid->applyColumnsToView();
            m_grid->syncFromDataset();
        });
        // Rows map one to one, so insertions and removals are forwarded with the same bounds.
        connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex&, int first, int last) { beginInsertRows(QModelIndex(), first, last); });
        connect(source, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
        connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex&, int first, int last) { beginRemoveRows(QModelIndex(), first, last); });
        connect(source, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
        // Source columns are not the grid's, so any change is widened to every grid column of the
        // rows it touched.
        connect(source, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& tl, const QModelIndex& br) {
            if (columnCount() > 0)
                emit dataChanged(index(tl.row(), 0), index(br.row(), columnCount() - 1));
        });
    }
    endResetModel();
}

void GridColumnModel::columnsReset()
{
    // Called after the column collection changes; a full reset makes the view read the column
    // count and titles again.
    beginResetModel();
    endResetModel();
}

int GridColumnModel::rowCount(const QModelIndex& parent) const
{
    // Without a source the model has no rows.
    return parent.isValid() || !m_src ? 0 : m_src->rowCount();
}

int GridColumnModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_grid->columnCount();
}

QVariant GridColumnModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= m_grid->columnCount())
        return {};
    const GridColumn& c = m_grid->column(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return m_grid->cellText(index.row(), index.column());
    case Qt::TextAlignmentRole:
        // Vertical centring is added to each column's horizontal alignment.
        return int(m_grid->columnAlignment(index.column()) | Qt::AlignVCenter);
    case Qt::FontRole:
        return c.font;
    case Qt::BackgroundRole: {
        const QColor bg = TColorToQColor(c.color, m_grid->palette());
        // An invalid colour gives no value, leaving the style's default colour.
        return bg.isValid() ? QVariant(bg) : QVariant();
    }
    case Qt::ForegroundRole: {
        const QColor fg = TColorToQColor(c.fontColor, m_grid->palette());
        return fg.isValid() ? QVariant(fg) : QVariant();
    }
    default:
        return {};
    }
}

QVariant GridColumnModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Vertical)
        return {};
    if (section < 0 || section >= m_grid->columnCount())
        return {};
    const GridColumn& c = m_grid->column(section);
    switch (role) {
    case Qt::DisplayRole:
        return c.title;
    case Qt::FontRole:
        return c.titleFont;
    case Qt::TextAlignmentRole:
        // Titles are left-aligned whatever the column's data alignment.
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole: {
        const QColor bg = TColorToQColor(c.titleColor, m_grid->palette());
        return bg.isValid() ? QVariant(bg) : QVariant();
    }
    case Qt::ForegroundRole: {
        const QColor fg = TColorToQColor(c.titleFontColor, m_grid->palette());
        return fg.isValid() ? QVariant(fg) : QVariant();
    }
    default:
        return {};
    }
}

Qt::ItemFlags GridColumnModel::flags(const QModelIndex& index) const
{
    // Cells can be selected but never edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// Fetching is left to the source, so the view pulls in rows as it scrolls.
bool GridColumnModel::canFetchMore(const QModelIndex& parent) const { return m_src && m_src->canFetchMore(parent); }

void GridColumnModel::fetchMore(const QModelIndex& parent)
{
    if (m_src)
        m_src->fetchMore(parent);
}

// ---------------------------------------------------------------- GridDelegate

GridDelegate::GridDelegate(DataGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

void GridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Without a handler, or for a column beyond the collection, the styled defaults stand.
    if (!m_grid->onGetCellParams || index.column() >= m_grid->columnCount())
        return;
    // The handler gets the current font and colours as starting values and may change any of them;
    // highlight tells it the row is selected.
    QFont font = option->font;
    QColor bg = option->backgroundBrush.color();
    QColor fg = option->palette.color(QPalette::Text);
    const bool highlight = option->state & QStyle::State_Selected;
    m_grid->onGetCellParams(*m_grid, m_grid->column(index.column()).fieldName, index.row(), font, bg, fg, highlight);
    option->font = font;
    // fontMetrics is refreshed so eliding and layout use the handler's font.
    option->fontMetrics = QFontMetrics(font);
    option->backgroundBrush = bg;
    option->palette.setColor(QPalette::Text, fg);
}

// ---------------------------------------------------------------- IndicatorHeader

IndicatorHeader::IndicatorHeader(DataGrid* grid) : QHeaderView(Qt::Vertical, grid), m_grid(grid)
{
    // 12 pixels wide, fixed sections and no clicks: it is only a marker column.
    setSectionResizeMode(QHeaderView::Fixed);
    setFixedWidth(12);
    setHighlightSections(false);
    setSectionsClickable(false);
}

void IndicatorHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // The base class leaves the painter clipped to its text area (empty for this narrow
    // header), so the mark is drawn with the painter as it was before.
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    // Rows are numbered as recNo numbers them: the mark goes on the section whose logical index
    // equals the dataset's current row.
    const Dataset* ds = m_grid->dataset();
    if (!ds || !ds->active() || ds->recNo() != logicalIndex)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // A triangle 5 pixels wide and 9 tall, pointing right and centred in the section.
    const QPointF c = QRectF(rect).center();
    QPainterPath tri;
    tri.moveTo(c.x() - 2.5, c.y() - 4.5);
    tri.lineTo(c.x() + 2.5, c.y());
    tri.lineTo(c.x() - 2.5, c.y() + 4.5);
    tri.closeSubpath();
    painter->fillPath(tri, palette().color(QPalette::WindowText));
    painter->restore();
}
