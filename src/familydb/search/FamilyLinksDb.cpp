/*
 * Carries out the person card's spouse-link edits and the cleanup before a delete as UPDATE,
 * DELETE and COUNT statements on KISI and EVLILIK. The statements are built as text with quoted
 * keys and run in the module's DB_KUSAK / TR_KUSAK transaction. The three link edits commit with
 * commitRetaining, which keeps the transaction open; two of them commit only when a row changed.
 * PersonDeleteEffects only counts, using the same conditions that ClearLinksToPerson applies, so
 * the two results line up field by field.
 */
#include "familydb/search/FamilyLinksDb.h"

#include "data/DataModule.h"
#include "core/SqlText.h"

#include <QStringList>

namespace {

// Statement lines are joined with CRLF into a single statement text.
QString lines(const QStringList& l) { return l.join(QStringLiteral("\r\n")); }

// Runs one change statement in the default transaction; returns the rows it changed.
int run(DataModule& m, const QString& sql)
{
    // Every change runs in TR_KUSAK, so the callers decide when it is committed.
    fb::Statement st(m.DB_KUSAK, m.TR_KUSAK);
    st.prepare(sql);
    st.execute();
    return st.rowsAffected();
}

QString clearLinkSql(const QString& rowKey, const QString& namedKey)
{
    // Clears ES_KOD of rowKey's row only while it still names namedKey, so a link to someone else
    // is kept.
    return lines({QStringLiteral("UPDATE KISI SET ES_KOD = NULL"),
                  QStringLiteral("WHERE BLKISIKODU = ") + QuotedStr(rowKey),
                  QStringLiteral("AND ES_KOD = ") + QuotedStr(namedKey)});
}

} // namespace

int ClearParentsLink(DataModule& m, const QString& fatherKey, const QString& motherKey)
{
    if (fatherKey.isEmpty() || motherKey.isEmpty())
        return 0;
    // Both directions are cleared, the mother's row naming the father and the father's row naming
    // the mother; n is their sum, for example 2 when each row named the other.
    const int n = run(m, clearLinkSql(motherKey, fatherKey)) + run(m, clearLinkSql(fatherKey, motherKey));
    if (n > 0)
        m.commitRetaining();
    return n;
}

bool LinkChildlessSpouse(DataModule& m, const QString& spouseKey, const QString& personKey)
{
    if (spouseKey.isEmpty() || personKey.isEmpty() || spouseKey == personKey)
        return false;
    // The spouse's ES_KOD is overwritten without looking at its old value, and the person's own
    // row is not touched.
    const int n = run(m, lines({QStringLiteral("UPDATE KISI SET ES_KOD = ") + QuotedStr(personKey),
                                QStringLiteral("WHERE BLKISIKODU = ") + QuotedStr(spouseKey)}));
    // Commits even when no row matched.
    m.commitRetaining();
    return n > 0;
}

RemovedLink RemoveChildlessSpouseLink(DataModule& m, const QString& personKey, const QString& spouseKey)
{
    RemovedLink r;
    if (personKey.isEmpty() || spouseKey.isEmpty())
        return r;
    // Both statements always run, so a link held in either row, or in both, is removed.
    r.spouseRow = run(m, clearLinkSql(spouseKey, personKey)) > 0;
    r.personRow = run(m, clearLinkSql(personKey, spouseKey)) > 0;
    if (r.spouseRow || r.personRow)
        m.commitRetaining();
    return r;
}

namespace {

// Who points at the person: one column of KISI, or either side of a marriage (kept as text).
QString personLinkCondition(const QString& column, const QString& personKey)
{
    return QStringLiteral("WHERE %1 = ").arg(column) + QuotedStr(personKey);
}

QString marriageCondition(const QString& personKey)
{
    return QStringLiteral("WHERE BABA_KOD = ") + QuotedStr(personKey) + QStringLiteral(" OR ANNE_KOD = ")
           + QuotedStr(personKey);
}

int count(DataModule& m, const QString& table, const QString& condition)
{
    fb::Statement st(m.DB_KUSAK, m.TR_KUSAK);
    st.prepare(lines({QStringLiteral("SELECT COUNT(*) FROM ") + table, condition}));
    st.execute();
    // A statement that returns no row counts as 0.
    const int n = st.fetch() ? st.value(0).toInt() : 0;
    st.closeCursor();
    return n;
}

// The order matches the linkCount indices: 0 is the father, 1 the mother and 2 the spouse.
const char* const kLinkColumns[] = {"BABA_KOD", "ANNE_KOD", "ES_KOD"};

int& linkCount(DeleteEffects& e, int column)
{
    // Any index other than 0 or 1 maps to spouseLinks.
    return column == 0 ? e.fatherLinks : column == 1 ? e.motherLinks : e.spouseLinks;
}

} // namespace

DeleteEffects PersonDeleteEffects(DataModule& m, const QString& personKey)
{
    DeleteEffects e;
    if (personKey.isEmpty())
        return e;
    // One COUNT on KISI for each link column, then one on EVLILIK matching either side of a
    // marriage.
    for (int c = 0; c < 3; ++c)
        linkCount(e, c) =
            count(m, QStringLiteral("KISI"), personLinkCondition(QString::fromLatin1(kLinkColumns[c]), personKey));
    e.marriages = count(m, QStringLiteral("EVLILIK"), marriageCondition(personKey));
    return e;
}

DeleteEffects ClearLinksToPerson(DataModule& m, const QString& personKey)
{
    DeleteEffects e;
    if (personKey.isEmpty())
        return e;
    for (int c = 0; c < 3; ++c) {
        const QString column = QString::fromLatin1(kLinkColumns[c]);
        // Each UPDATE's row count goes into the same field that PersonDeleteEffects fills, so the
        // counts before and after can be compared.
        linkCount(e, c) = run(m, lines({QStringLiteral("UPDATE KISI SET %1 = NULL").arg(column),
                                        personLinkCondition(column, personKey)}));
    }
    // Marriage rows that name the person are deleted, not just unlinked.
    e.marriages = run(m, lines({QStringLiteral("DELETE FROM EVLILIK"), marriageCondition(personKey)}));
    return e;
}
