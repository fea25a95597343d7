#pragma once
// The users screen's rights table: one row, "Veritabanı", with the insert, edit and delete
// rights of the user shown, as the grid displays and toggles them.
// Formerly TMData in MData.
#include "data/UserAccounts.h"

#include <QAbstractTableModel>

class RightsTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Grid columns, by field: DATA, INSERT, EDIT, DELETE. SELECT and KOD are not shown.
    enum Column { ColData, ColInsert, ColEdit, ColDelete, ColumnCount };

    explicit RightsTableModel(QObject* parent = nullptr);

    struct Row {
        QString DATA = QStringLiteral("Veritabanı");
        QString KOD = QStringLiteral("TUMU");
        bool INSERT = false;
        bool EDIT = false;
        bool DELETE = false;
        bool SELECT = false; // never filled nor read: SELECT is always granted
    };

    const Row& row() const { return m_row; }
    UserRights rights() const { return {m_row.INSERT, m_row.EDIT, m_row.DELETE}; }
    // Empties the table and appends the one row with these rights.
    void load(const UserRights& rights);
    static QString fieldName(int column);
    // Inverts the field of the column when it is a right; false for DATA (nothing changes).
    bool toggle(int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    bool value(int column) const;
    Row m_row;
};
