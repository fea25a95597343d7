/*
 * Builds the SQL text that lists a person's spouses and marriages from KISI and EVLILIK, and runs
 * the updates that set or clear ES_KOD between persons. The query builders only return statement
 * text. The change functions go through `run` on the TD_Genel connection and transaction. The
 * person's gender decides whether their key is matched against BABA_KOD or ANNE_KOD.
 * ClearParentsLink and RemoveChildlessSpouseLink commit-retain only when a row changed,
 * LinkChildlessSpouse commits-retain every time, and ClearSpouseLinksTo leaves the commit to its
 * caller.
 */
#include "family/FamilyLinks.h"

#include "data/DataModule.h"
#include "core/SqlText.h"

#include <QStringList>

namespace {

// Lines are joined with CRLF, so each list element becomes one line of the statement.
QString lines(const QStringList& l) { return l.join(QStringLiteral("\r\n")); }

// Runs one change statement in the default transaction; returns the rows it changed.
int run(TD_Genel& m, const QString& sql)
{
    // Binds the statement to DB_KUSAK and TR_KUSAK and does not commit; each caller decides
    // whether the change is committed.
    fb::Statement st(m.DB_KUSAK, m.TR_KUSAK);
    st.prepare(sql);
    st.execute();
    return st.rowsAffected();
}

QString clearLinkSql(const QString& rowKey, const QString& namedKey)
{
    // ES_KOD on the row is cleared only while it still names namedKey, so a row that has since
    // been linked to someone else is left alone.
    return lines({QStringLiteral("UPDATE KISI SET ES_KOD = NULL"),
                  QStringLiteral("WHERE BLKISIKODU = ") + QuotedStr(rowKey),
                  QStringLiteral("AND ES_KOD = ") + QuotedStr(namedKey)});
}

} // namespace

QString ChildlessSpouseListSql(const QString& personKey, const QString& esKod)
{
    QStringList l{QStringLiteral("Select * from KISI"), QStringLiteral("WHERE ES_KOD =") + QuotedStr(personKey)};
    // With esKod given, the person's own ES_KOD row is listed as well, so a link stored on either
    // side shows up.
    if (!esKod.isEmpty())
        l << QStringLiteral("OR BLKISIKODU =") + QuotedStr(esKod);
    return lines(l);
}

QString SpouseListSql(const QString& personKey, const QString& gender, const QString& esKod)
{
    const QString p = QuotedStr(personKey);
    QStringList l{QStringLiteral("SELECT K.BLKISIKODU,K.AD, K.SOYAD,K.AILE_AD,K.RESIM FROM KISI K"),
                  QStringLiteral("WHERE K.BLKISIKODU IN (")};
    // For a man, the candidates are the mothers of his children; otherwise they are the fathers.
    // GROUP BY lists each parent once however many children they share.
    if (IsMan(gender))
        l << QStringLiteral("SELECT KA.ANNE_KOD FROM KISI KA WHERE KA.BABA_KOD=") + p + QStringLiteral(" GROUP BY KA.ANNE_KOD)");
    else
        l << QStringLiteral("SELECT KA.BABA_KOD FROM KISI KA WHERE KA.ANNE_KOD=") + p + QStringLiteral(" GROUP BY KA.BABA_KOD)");
    // Persons whose ES_KOD points at this person are added even without shared children.
    l << QStringLiteral("OR K.ES_KOD=") + p;
    if (!esKod.isEmpty())
        l << QStringLiteral("OR K.BLKISIKODU=") + QuotedStr(esKod);
    return lines(l);
}

QString ParentsMarriageSql(const QString& fatherKey, const QString& motherKey)
{
    // Only marriages with BLEVKODU above zero are matched.
    return lines({QStringLiteral("Select * from EVLILIK"), QStringLiteral("Where BLEVKODU>0"),
                  QStringLiteral("AND BABA_KOD=") + QuotedStr(fatherKey),
                  QStringLiteral("AND ANNE_KOD=") + QuotedStr(motherKey)});
}

QString SpouseMarriageSql(const QString& personKey, const QString& gender, const QString& spouseKey)
{
    QStringList l{QStringLiteral("Select * from EVLILIK"), QStringLiteral("Where BLEVKODU>0")};
    // The person goes in the column of their own gender and the spouse in the other, as in
    // MarriagePartners.
    if (IsMan(gender))
        l << QStringLiteral("AND BABA_KOD=") + QuotedStr(personKey) << QStringLiteral("AND ANNE_KOD=") + QuotedStr(spouseKey);
    else
        l << QStringLiteral("AND ANNE_KOD=") + QuotedStr(personKey) << QStringLiteral("AND BABA_KOD=") + QuotedStr(spouseKey);
    return lines(l);
}

MarriageCouple MarriagePartners(const QString& personKey, const QString& gender, const QString& spouseKey)
{
    // The man's key comes first whichever of the two is the person, so callers get the same order
    // as the BABA_KOD/ANNE_KOD columns.
    if (IsMan(gender))
        return {personKey, spouseKey};
    return {spouseKey, personKey};
}

int ClearParentsLink(TD_Genel& m, const QString& fatherKey, const QString& motherKey)
{
    // Both keys are needed: with either one empty nothing is run and 0 is returned.
    if (fatherKey.isEmpty() || motherKey.isEmpty())
        return 0;
    // Each side is cleared only where it names the other. If only the father's row pointed at the
    // mother, n is 1. The commit happens only when n > 0.
    const int n = run(m, clearLinkSql(motherKey, fatherKey)) + run(m, clearLinkSql(fatherKey, motherKey));
    if (n > 0)
        m.commitRetaining();
    return n;
}

bool LinkChildlessSpouse(TD_Genel& m, const QString& spouseKey, const QString& personKey)
{
    // A person is never linked to themself. Only the spouse's row is updated; the person's own
    // ES_KOD is untouched. The commit-retain runs even when no row matched.
    if (spouseKey.isEmpty() || personKey.isEmpty() || spouseKey == personKey)
        return false;
    const int n = run(m, lines({QStringLiteral("UPDATE KISI SET ES_KOD = ") + QuotedStr(personKey),
                                QStringLiteral("WHERE BLKISIKODU = ") + QuotedStr(spouseKey)}));
    m.commitRetaining();
    return n > 0;
}

RemovedLink RemoveChildlessSpouseLink(TD_Genel& m, const QString& personKey, const QString& spouseKey)
{
    RemovedLink r;
    if (personKey.isEmpty() || spouseKey.isEmpty())
        return r;
    // Each side reports separately whether its row held the link, so the caller can tell which
    // direction was stored.
    r.spouseRow = run(m, clearLinkSql(spouseKey, personKey)) > 0;
    r.personRow = run(m, clearLinkSql(personKey, spouseKey)) > 0;
    if (r.spouseRow || r.personRow)
        m.commitRetaining();
    return r;
}

// Every row pointing at personKey is cleared. There is no commit here, so the caller must commit
// or roll back.
int ClearSpouseLinksTo(TD_Genel& m, const QString& personKey)
{
    if (personKey.isEmpty())
        return 0;
    return run(m, lines({QStringLiteral("UPDATE KISI SET ES_KOD = NULL"),
                         QStringLiteral("WHERE ES_KOD = ") + QuotedStr(personKey)}));
}
