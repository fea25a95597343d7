/*
 * Presents a Dataset as a flat table. Only fields marked visible become columns, mapped through
 * m_columns, and m_rows counts the rows the model has announced to views. The dataset's signals
 * drive every change: open and close rebuild everything through reset, appended, inserted and
 * removed rows adjust m_rows between the matching begin and end calls, and changed rows repaint
 * their cells. A view's fetchMore only asks the dataset to fetch, and the count grows when
 * rowsAppended comes back.
 */
#include "data/DatasetModel.h"

namespace {
constexpr int kBatch = 256;
}

DatasetModel::DatasetModel(Dataset* ds, QObject* parent) : QAbstractTableModel(parent), m_ds(ds)
{
    connect(ds, &Dataset::opened, this, &DatasetModel::reset);
    connect(ds, &Dataset::closed, this, &DatasetModel::reset);
    connect(ds, &Dataset::rowsAppended, this, [this](int first, int last) {
        // Rows fetched by the dataset itself (navigation, locate) join the view too.
        if (last < m_rows)
            return;
        // The inserted range starts at m_rows, not at first: with m_rows 256 and rows 300..511
        // appended, rows 256..511 are announced and m_rows becomes 512.
        beginInsertRows(QModelIndex(), m_rows, last);
        m_rows = last + 1;
        endInsertRows();
        (void)first;
    });
    connect(ds, &Dataset::rowInserted, this, [this](int row) {
        beginInsertRows(QModelIndex(), row, row);
        ++m_rows;
        endInsertRows();
    });
    connect(ds, &Dataset::rowRemoved, this, [this](int row) {
        beginRemoveRows(QModelIndex(), row, row);
        --m_rows;
        endRemoveRows();
    });
    connect(ds, &Dataset::rowChanged, this, [this](int row) {
        if (row >= 0 && row < m_rows && !m_columns.empty())
            emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
    });
    reset();
}

void DatasetModel::rebuildColumns()
{
    m_columns.clear();
    // A closed or missing dataset leaves the model with no columns.
    if (!m_ds || !m_ds->active())
        return;
    for (int i = 0; i < m_ds->fieldCount(); ++i)
        if (m_ds->field(i).visible)
            m_columns.push_back(i);
}

void DatasetModel::reset()
{
    beginResetModel();
    rebuildColumns();
    // A closed or missing dataset also leaves no rows; an open one starts with the rows it has
    // already fetched, not its full result.
    m_rows = m_ds && m_ds->active() ? m_ds->fetchedCount() : 0;
    endResetModel();
}

int DatasetModel::fieldOfColumn(int column) const
{
    return column >= 0 && column < int(m_columns.size()) ? m_columns[size_t(column)] : -1;
}

int DatasetModel::columnOfField(const QString& name) const
{
    if (!m_ds)
        return -1;
    const int f = m_ds->fieldIndex(name);
    // A field that exists but is hidden has no entry in m_columns, so the search finds nothing and
    // returns -1.
    for (size_t c = 0; c < m_columns.size(); ++c)
        if (m_columns[c] == f)
            return int(c);
    return -1;
}

int DatasetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

int DatasetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    if (!m_ds || !index.isValid() || index.row() >= m_rows)
        return {};
    const int f = fieldOfColumn(index.column());
    if (f < 0)
        return {};
    const DatasetField& fd = m_ds->field(f);
    if (role == Qt::DisplayRole) {
        if (fd.type == fb::SqlType::Blob)
            return QStringLiteral("(BLOB)"); // never pull pictures for a grid cell
        return fieldText(m_ds->valueAt(index.row(), f), fd.type);
    }
    if (role == Qt::EditRole)
        return m_ds->valueAt(index.row(), f);
    if (role == Qt::TextAlignmentRole && (fd.type == fb::SqlType::Integer || fd.type == fb::SqlType::Float))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant DatasetModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, o, role);
    if (o == Qt::Vertical)
        return section + 1;
    const int f = fieldOfColumn(section);
    if (f < 0 || !m_ds)
        return {};
    const DatasetField& fd = m_ds->field(f);
    return fd.displayLabel.isEmpty() ? fd.name : fd.displayLabel;
}

bool DatasetModel::canFetchMore(const QModelIndex& parent) const
{
    // Only the top level fetches, and only while the dataset is open and still has rows left on
    // the server.
    return !parent.isValid() && m_ds && m_ds->active() && !m_ds->allFetched();
}

void DatasetModel::fetchMore(const QModelIndex& parent)
{
    if (canFetchMore(parent))
        m_ds->fetchMore(kBatch); // rowsAppended extends the model
}
