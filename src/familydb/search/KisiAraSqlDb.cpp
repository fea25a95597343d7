/*
 * Connects the person search to datasets. SubjectFrom copies the keys and gender of the current
 * person row, and JoinedKeys runs a key-list statement and returns its first column as one
 * comma-separated string.
 */
#include "familydb/search/KisiAraSqlDb.h"

#include "data/Dataset.h"
#include "core/SqlText.h"

KisiAraSubject SubjectFrom(Dataset& person)
{
    KisiAraSubject s;
    if (!person.active() || person.isEmpty())
        return s;
    s.P = KeyText(person.value(QStringLiteral("BLKISIKODU")));
    s.F = KeyText(person.value(QStringLiteral("BABA_KOD")));
    s.M = KeyText(person.value(QStringLiteral("ANNE_KOD")));
    s.E = KeyText(person.value(QStringLiteral("ES_KOD")));
    s.gender = person.value(QStringLiteral("CINSIYET")).toString().trimmed();
    return s;
}

QString JoinedKeys(Dataset& dataset, const QString& statement)
{
    // Closed first so that whatever statement the dataset held is replaced, and closed again once
    // the rows have been read.
    dataset.close();
    dataset.setSql(statement);
    dataset.open();
    QStringList values;
    const int n = dataset.recordCount();
    for (int row = 0; row < n; ++row) {
        const QString key = KeyValueText(dataset.valueAt(row, 0));
        // Rows with empty key text are left out. Example: 12, an empty row and 15 give "12, 15".
        if (!key.isEmpty())
            values << key;
    }
    dataset.close();
    return values.join(QStringLiteral(", "));
}
