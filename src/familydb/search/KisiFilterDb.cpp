/*
 * Runs the person list's count statement on the server, and provides the calculated CNS
 * gender-text field for list datasets.
 */
#include "familydb/search/KisiFilterDb.h"

#include "data/Dataset.h"
#include "fb/Firebird.h"

QString CountListRows(fb::Database& db, fb::Transaction& tr, const QStringList& listLines, const QString& table,
                      const QString& key)
{
    fb::Statement st(db, tr);
    tr.ensureStarted();
    st.prepare(JoinStatement(CountStatement(listLines, table, key)));
    st.execute();
    qint64 n = 0;
    if (st.fetch())
        n = st.value(0).toLongLong();
    st.closeCursor();
    return QString::number(n);
}

void AddGenderField(Dataset& dataset) { dataset.addCalcField(QStringLiteral("CNS"), fb::SqlType::Text, 5); }

void CalcGenderField(Dataset& dataset)
{
    // Takes the row's CINSIYET through GenderText; this works only once AddGenderField has created
    // CNS.
    dataset.setValue(QStringLiteral("CNS"), GenderText(dataset.value(QStringLiteral("CINSIYET"))));
}
