#include "family/kinship/CousinKin.h"

#include "family/kinship/SecondDegreeKin.h"
#include "core/SqlText.h"
#include "family/names/PersonName.h"

namespace {

QString q(const QString& x) { return QuotedStr(x); }

struct Block {
    int durum;
    const char* through; // the cousin's link that must be an uncle or aunt
    const char* other;   // the link tested against the parent
};

const Block kBlocks[] = {
    {1, "BABA_KOD", "BABA_KOD"},
    {2, "ANNE_KOD", "BABA_KOD"},
    {3, "ANNE_KOD", "ANNE_KOD"},
    {4, "BABA_KOD", "ANNE_KOD"},
};

// The parent x's row by its key, x's father's children (the uncles and aunts, x among them) by
// BABA_KOD, then their children by the cousin's link: DURUM and the cousin's key only. Each uncle
// or aunt is one row (unique key) and a cousin has one such link, so each cousin comes once per
// block, as from the IN form.
QStringList block(const Block& b, const QString& p, const QString& x)
{
    const QString through = QLatin1String(b.through), other = QLatin1String(b.other);
    QStringList sql{QStringLiteral("SELECT %1 AS DURUM, K.BLKISIKODU AS KOD FROM KISI X").arg(b.durum),
                    QStringLiteral("JOIN KISI U ON U.BABA_KOD=X.BABA_KOD"),
                    QStringLiteral("JOIN KISI K ON K.%1=U.BLKISIKODU").arg(through),
                    QStringLiteral("WHERE X.BLKISIKODU=") + q(x),
                    // A grandfather stored as 0 is nobody: his "children" are no uncles or aunts.
                    QStringLiteral("AND X.BABA_KOD+0 >0"),
                    // KOD+0: as plain KOD >0 the server would add a range over nearly the whole key index.
                    QStringLiteral("AND K.BLKISIKODU+0 >0 AND K.BLKISIKODU <>") + q(p)
                        + QStringLiteral(" AND K.BLKISIKODU <>") + q(x)};
    if (through == other)
        sql << QStringLiteral("AND K.%1 <>").arg(other) + q(x);
    else // the other link may be missing: that is not x
        sql << QStringLiteral("AND (K.%1 IS NULL OR K.%1 <>").arg(other) + q(x) + QStringLiteral(")");
    return sql;
}

template <typename Make> QStringList cousins(const QString& p, const QString& f, const QString& m, Make make)
{
    QStringList sql;
    if (!f.isEmpty())
        sql << make(kBlocks[0], p, f) << QStringLiteral("UNION ALL") << make(kBlocks[1], p, f);
    if (!m.isEmpty()) {
        if (!f.isEmpty())
            sql << QStringLiteral("UNION ALL");
        sql << make(kBlocks[2], p, m) << QStringLiteral("UNION ALL") << make(kBlocks[3], p, m);
    }
    return sql;
}

} // namespace

QStringList CousinsStatement(const QString& p, const QString& f, const QString& m)
{
    QStringList keys = cousins(p, f, m, block);
    if (keys.isEmpty())
        return {};
    // The columns and the parents' names joined once for all blocks: the server prepares them
    // once, which is most of the time a move costs.
    QStringList sql{QStringLiteral("SELECT CAST(R.DURUM AS INTEGER) AS DURUM, K.*, KA.AD AS ANNE_ADI, KA.SOYAD AS "
                                   "ANNE_SOYADI, KB.AD AS BABA_ADI, KB.SOYAD AS BABA_SOYADI FROM (")};
    sql << keys << QStringLiteral(") R") << QStringLiteral("JOIN KISI K ON K.BLKISIKODU=R.KOD")
        << QStringLiteral("LEFT JOIN KISI KA ON KA.BLKISIKODU=K.ANNE_KOD")
        << QStringLiteral("LEFT JOIN KISI KB ON KB.BLKISIKODU=K.BABA_KOD");
    return sql;
}

QString CousinRelation(const QVariant& durum)
{
    switch (KinDurum(durum)) {
    case 1:
        return QStringLiteral("Amca Çocuğu");
    case 2:
        return QStringLiteral("Hala Çocuğu");
    case 3:
        return QStringLiteral("Teyze Çocuğu");
    case 4:
        return QStringLiteral("Dayı Çocuğu");
    }
    return {};
}

QString CousinParentText(const QVariant& durum, const QVariant& anneAdi, const QVariant& anneSoyadi,
                         const QVariant& babaAdi, const QVariant& babaSoyadi)
{
    switch (KinDurum(durum)) {
    case 1:
    case 4:
        return FullName(babaAdi, babaSoyadi);
    case 2:
    case 3:
        return FullName(anneAdi, anneSoyadi);
    }
    return {};
}
