/*
 * Answers, before the user is asked anything, whether the connected user may insert, update or
 * delete in a table, by reading the server's grant tables, and supplies the matching refusal text.
 * MayChangeTable does the lookup, and RequireTableRight turns a negative answer into a Refusal
 * carrying TableRightRefusal's message.
 */
#include "data/LoginRights.h"

#include "core/Refusal.h"
#include "core/SqlText.h"
#include "fb/Firebird.h"

namespace {

// Maps the right to the one-letter code compared with RDB$PRIVILEGE; a value outside the three
// cases gives an empty string.
QString privilegeLetter(TableRight right)
{
    switch (right) {
    case TableRight::Insert:
        return QStringLiteral("I");
    case TableRight::Update:
        return QStringLiteral("U");
    case TableRight::Delete:
        return QStringLiteral("D");
    }
    return {};
}

} // namespace

bool MayChangeTable(fb::Database& db, const QString& table, TableRight right)
{
    // With no connection there are no grants to read, so the answer is yes.
    if (!db.connected())
        return true;
    try {
        // A read-only, nowait transaction of its own, committed once the single row has been read.
        fb::Transaction tr(db, {QStringLiteral("read"), QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                QStringLiteral("nowait")});
        fb::Statement st(db, tr);
        // User type 8 is a user; PUBLIC is every user. The owner and SYSDBA need no grant.
        st.prepare(QStringLiteral("SELECT\r\n"
                                  "  (SELECT COUNT(*) FROM RDB$RELATIONS R\r\n"
                                  "   WHERE R.RDB$RELATION_NAME = %1 AND TRIM(R.RDB$OWNER_NAME) = CURRENT_USER),\r\n"
                                  "  (SELECT COUNT(*) FROM RDB$USER_PRIVILEGES P\r\n"
                                  "   WHERE P.RDB$RELATION_NAME = %1 AND P.RDB$PRIVILEGE = %2\r\n"
                                  "   AND P.RDB$FIELD_NAME IS NULL\r\n"
                                  "   AND ((TRIM(P.RDB$USER) = CURRENT_USER AND P.RDB$USER_TYPE = 8)\r\n"
                                  "        OR TRIM(P.RDB$USER) = 'PUBLIC')),\r\n"
                                  "  CURRENT_USER, CURRENT_ROLE\r\n"
                                  "FROM RDB$DATABASE")
                       .arg(QuotedStr(table.toUpper()), QuotedStr(privilegeLetter(right))));
        st.execute();
        // Stays true when the query returns no row. Owning the table, an explicit grant, the
        // SYSDBA user or the RDB$ADMIN role is each enough on its own, and the user and role names
        // are compared without regard to case.
        bool may = true;
        if (st.fetch()) {
            const QString user = st.value(2).toString().trimmed();
            const QString role = st.value(3).toString().trimmed();
            may = st.value(0).toLongLong() > 0 || st.value(1).toLongLong() > 0
                  || user.compare(QLatin1String("SYSDBA"), Qt::CaseInsensitive) == 0
                  || role.compare(QLatin1String("RDB$ADMIN"), Qt::CaseInsensitive) == 0;
        }
        st.closeCursor();
        tr.commit();
        return may;
    } catch (const fb::Error&) {
        return true;
    }
}

QString TableRightRefusal(TableRight right)
{
    switch (right) {
    case TableRight::Insert:
        return QStringLiteral("Kayıt eklemek için yetkiniz yok.");
    case TableRight::Update:
        return QStringLiteral("Kayıt düzenleme için yetkiniz yok.");
    case TableRight::Delete:
        return QStringLiteral("Kayıt silmek için yetkiniz yok.");
    }
    return {};
}

// Raises before any change is attempted, with the same text TableRightRefusal returns.
void RequireTableRight(fb::Database& db, const QString& table, TableRight right)
{
    if (!MayChangeTable(db, table, right))
        throw Refusal(TableRightRefusal(right));
}
