#include "data/DatasetRoutines.h"
#include "core/Messages.h"
#include "data/LoginRights.h"

bool IsEditing(const Dataset& dataset) { return dataset.isEditing(); }

bool ConfirmPendingChanges(Dataset& dataset)
{
    if (!IsEditing(dataset))
        return true;
    // A new row nothing was typed into has nothing to save: no question, and no refused save.
    if (dataset.state() == Dataset::State::Insert && dataset.changedFields().isEmpty()) {
        dataset.cancel();
        return true;
    }
    // A login that may not save is not asked whether to save: it is told so, and asked whether
    // to drop the changes; No keeps them on the card, where they can still be copied.
    const bool inserting = dataset.state() == Dataset::State::Insert;
    const TableRight needed = inserting ? TableRight::Insert : TableRight::Update;
    if (!dataset.tableName().isEmpty() && !MayChangeTable(dataset.database(), dataset.tableName(), needed)) {
        if (QuestionBox(TableRightRefusal(needed)
                            + QStringLiteral("\r\nKart üzerindeki değişiklikler kaydedilemez. "
                                             "Değişikliklerden vazgeçilsin mi?"),
                        true)
            != MbYes)
            return false;
        dataset.cancel();
        return true;
    }
    switch (ConfirmBox(2)) {
    case MbNo:
        dataset.cancel();
        return true;
    case MbYes:
        dataset.post();
        return true;
    default:
        return false;
    }
}

QString ReopenStatement(const QString& table, const QString& condition, const QString& orderField)
{
    QString sql = QStringLiteral("SELECT * FROM ") + table + QStringLiteral("\r\n");
    if (!condition.isEmpty())
        sql += QStringLiteral("WHERE ") + condition + QStringLiteral("\r\n");
    if (!orderField.isEmpty())
        sql += QStringLiteral("ORDER BY ") + orderField;
    return sql;
}

bool ReopenDataset(Dataset& dataset, const QString& table, const QString& condition)
{
    // The first declared field of an editable dataset is its key (BLKISIKODU for persons).
    QString order;
    if (dataset.isEditable())
        order = dataset.fieldCount() > 0 ? dataset.field(0).name : dataset.keyField();
    dataset.close();
    dataset.setSql(ReopenStatement(table, condition, order));
    dataset.open();
    return !dataset.isEmpty();
}
