/*
 * Runs one select and flattens every row into a single list, one text entry per column, so tests
 * can compare rows with literal strings.
 */
#include "RowValues.h"

#include <QDate>
#include <QVariant>

QStringList RowValuesAsText(fb::Database& db, fb::Transaction& tr, const QString& sql, StoredText text)
{
    fb::Statement st(db, tr);
    st.prepare(sql);
    st.execute();
    QStringList out;
    while (st.fetch())
        for (int i = 0; i < st.columnCount(); ++i) {
            const QVariant v = st.value(i);
            // Null is tested first, so a null of any column type gives an empty entry; a double is
            // then truncated, so 1234.0 gives "1234" and 12.7 gives "12".
            if (v.isNull())
                out << QString();
            else if (v.typeId() == QMetaType::Double)
                out << QString::number(qint64(v.toDouble()));
            else if (v.typeId() == QMetaType::QDate)
                out << v.toDate().toString(Qt::ISODate);
            else if (v.typeId() == QMetaType::QByteArray)
                out << QString::fromLatin1(v.toByteArray().left(2));
            else
                out << (text == StoredText::Trimmed ? v.toString().trimmed() : v.toString());
        }
    return out;
}
