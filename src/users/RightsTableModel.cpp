/*
 * Holds one rights row in m_row and shows it as a flat table of one row and four columns. load
 * replaces the whole row inside a model reset. toggle flips one right and reports only that cell
 * as changed. data and headerData render the row for the grid: the DATA label, then each right as
 * "Var" or "Yok".
 */
#include "users/RightsTableModel.h"

#include <QBrush>
#include <QColor>

RightsTableModel::RightsTableModel(QObject* parent) : QAbstractTableModel(parent)
{
    setObjectName(QStringLiteral("MData"));
}

// Row{} first restores the DATA and KOD defaults and clears SELECT. Only the three rights are then
// copied in. The reset tells the view to reread everything, not one cell.
void RightsTableModel::load(const UserRights& rights)
{
    beginResetModel();
    m_row = Row{};
    m_row.INSERT = rights.insert;
    m_row.EDIT = rights.edit;
    m_row.DELETE = rights.del;
    endResetModel();
}

QString RightsTableModel::fieldName(int column)
{
    switch (column) {
    case ColData:
        return QStringLiteral("DATA");
    case ColInsert:
        return QStringLiteral("INSERT");
    case ColEdit:
        return QStringLiteral("EDIT");
    case ColDelete:
        return QStringLiteral("DELETE");
    default:
        return {};
    }
}

bool RightsTableModel::value(int column) const
{
    switch (column) {
    case ColInsert:
        return m_row.INSERT;
    case ColEdit:
        return m_row.EDIT;
    case ColDelete:
        return m_row.DELETE;
    default:
        return false;
    }
}

// The switch takes the address of the right's field. ColData or any other column returns false
// with no signal. Example: toggle(ColEdit) with EDIT false sets it true and emits dataChanged for
// cell (0, 2) only.
bool RightsTableModel::toggle(int column)
{
    bool* field = nullptr;
    switch (column) {
    case ColInsert:
        field = &m_row.INSERT;
        break;
    case ColEdit:
        field = &m_row.EDIT;
        break;
    case ColDelete:
        field = &m_row.DELETE;
        break;
    default:
        return false;
    }
    *field = !*field;
    emit dataChanged(index(0, column), index(0, column));
    return true;
}

// A valid parent gets zero rows, so views treat the table as flat, not a tree.
int RightsTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1; }

int RightsTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant RightsTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() != 0)
        return {};
    const int c = index.column();
    // Column 0 shows the DATA text. The right columns show "Var" when set and "Yok" when not.
    if (role == Qt::DisplayRole)
        return c == ColData ? QVariant(m_row.DATA) : QVariant(value(c) ? QStringLiteral("Var") : QStringLiteral("Yok"));
    // Set rights are drawn red and unset ones blue; the DATA column keeps the default colour.
    if (role == Qt::ForegroundRole && c != ColData)
        return QBrush(value(c) ? QColor(Qt::red) : QColor(Qt::blue));
    if (role == Qt::TextAlignmentRole && c != ColData)
        return int(Qt::AlignCenter);
    return {};
}

QVariant RightsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    // Titles are indexed by the Column values. The section check keeps the index inside the four
    // entries.
    static const char* const titles[] = {"Veri Tablosu", "Ekleme", "Düzenleme", "Silme"};
    if (role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return QString::fromUtf8(titles[section]);
    if (role == Qt::ForegroundRole && section == ColData)
        return QBrush(QColor(Qt::red));
    return {};
}
