/*
 * Builds the SQL text the person card runs against KISI and EVLILIK, and turns a delete's counts
 * into Turkish warning lines. Every key goes through QuotedStr, and the lines are joined with CR
 * LF. The gender decides which side a person sits on. IsMan puts the person in BABA_KOD and the
 * spouse in ANNE_KOD, otherwise the reverse, and SpouseMarriageSql and MarriagePartners keep the
 * same rule, so the row one finds is the row the other describes.
 */
#include "family/search/FamilyLinks.h"

#include "core/SqlText.h"

#include <QStringList>

namespace {

// CR LF here, while KisiFilter's JoinStatement joins with a bare line feed.
QString lines(const QStringList& l) { return l.join(QStringLiteral("\r\n")); }

} // namespace

QString ChildlessSpouseListSql(const QString& personKey, const QString& esKod)
{
    QStringList l{QStringLiteral("Select * from KISI"), QStringLiteral("WHERE ES_KOD =") + QuotedStr(personKey)};
    // An empty ES_KOD adds no OR line, so only the persons pointing at the person are listed.
    if (!esKod.isEmpty())
        l << QStringLiteral("OR BLKISIKODU =") + QuotedStr(esKod);
    return lines(l);
}

QString SpouseListSql(const QString& personKey, const QString& gender, const QString& esKod)
{
    const QString p = QuotedStr(personKey);
    QStringList l{QStringLiteral("SELECT K.BLKISIKODU,K.AD, K.SOYAD,K.AILE_AD,K.RESIM FROM KISI K"),
                  QStringLiteral("WHERE K.BLKISIKODU IN (")};
    // A man's children record him as BABA_KOD, so their ANNE_KOD values are his partners, and
    // GROUP BY keeps one row per partner. This line also closes the parenthesis the IN line
    // opened.
    if (IsMan(gender))
        l << QStringLiteral("SELECT KA.ANNE_KOD FROM KISI KA WHERE KA.BABA_KOD=") + p
                 + QStringLiteral(" GROUP BY KA.ANNE_KOD)");
    else
        l << QStringLiteral("SELECT KA.BABA_KOD FROM KISI KA WHERE KA.ANNE_KOD=") + p
                 + QStringLiteral(" GROUP BY KA.BABA_KOD)");
    // The OR lines stand beside the IN test, so someone naming the person in ES_KOD is listed even
    // without a shared child.
    l << QStringLiteral("OR K.ES_KOD=") + p;
    if (!esKod.isEmpty())
        l << QStringLiteral("OR K.BLKISIKODU=") + QuotedStr(esKod);
    return lines(l);
}

QString ParentsMarriageSql(const QString& fatherKey, const QString& motherKey)
{
    // BLEVKODU>0 leaves out rows whose key is zero or negative.
    return lines({QStringLiteral("Select * from EVLILIK"), QStringLiteral("Where BLEVKODU>0"),
                  QStringLiteral("AND BABA_KOD=") + QuotedStr(fatherKey),
                  QStringLiteral("AND ANNE_KOD=") + QuotedStr(motherKey)});
}

QString SpouseMarriageSql(const QString& personKey, const QString& gender, const QString& spouseKey)
{
    QStringList l{QStringLiteral("Select * from EVLILIK"), QStringLiteral("Where BLEVKODU>0")};
    if (IsMan(gender))
        l << QStringLiteral("AND BABA_KOD=") + QuotedStr(personKey)
          << QStringLiteral("AND ANNE_KOD=") + QuotedStr(spouseKey);
    else
        l << QStringLiteral("AND ANNE_KOD=") + QuotedStr(personKey)
          << QStringLiteral("AND BABA_KOD=") + QuotedStr(spouseKey);
    return lines(l);
}

MarriageCouple MarriagePartners(const QString& personKey, const QString& gender, const QString& spouseKey)
{
    if (IsMan(gender))
        return {personKey, spouseKey};
    // Example: a woman with key "7" and spouse "3" gives babaKod "3" and anneKod "7".
    return {spouseKey, personKey};
}

QStringList DeleteEffectLines(const DeleteEffects& e)
{
    QStringList out;
    // A count of zero or below adds no line. The labels are UTF-8 literals, hence fromUtf8 for
    // "eş".
    const std::pair<int, const char*> links[] = {
        {e.fatherLinks, "baba"}, {e.motherLinks, "anne"}, {e.spouseLinks, "eş"}};
    for (const auto& [n, what] : links)
        if (n > 0)
            out << QStringLiteral("%1 kişinin %2 bağı kaldırılacak.").arg(n).arg(QString::fromUtf8(what));
    if (e.marriages > 0)
        out << QStringLiteral("%1 evlilik kaydı silinecek.").arg(e.marriages);
    return out;
}
