#include "family/kinship/SecondDegreeKin.h"

#include "core/SqlText.h"

namespace {

QString q(const QString& x) { return QuotedStr(x); }

// The fast forms of the blocks of the list as first written give only DURUM and the relative's key; one join to KISI
// afterwards brings the columns (the server prepares the column list once, not per block, which
// is most of the time a move costs). The parent's row is found by its key, then the relatives by
// the BABA_KOD index (siblings) or by their keys (grandparents). The "above 0" tests are written
// KOD+0 >0: as plain KOD >0 the server would add a range over nearly the whole key index.
QStringList siblingsBlock(int durum, const QString& p, const QString& x)
{
    // One row per sibling, as the IN form gives: the parent's row is unique by its key.
    return {QStringLiteral("SELECT %1 AS DURUM, K.BLKISIKODU AS KOD FROM KISI X").arg(durum),
            QStringLiteral("JOIN KISI K ON K.BABA_KOD=X.BABA_KOD"), QStringLiteral("WHERE X.BLKISIKODU=") + q(x),
            // A grandfather stored as 0 is nobody: everybody whose father is stored so is no uncle.
            QStringLiteral("AND X.BABA_KOD+0 >0"),
            QStringLiteral("AND K.BLKISIKODU+0 >0 AND K.BLKISIKODU <>") + q(p) + QStringLiteral(" AND K.BLKISIKODU <>")
                + q(x)};
}

QStringList parentsBlock(int durum, const QString& x)
{
    // UNION, not UNION ALL: a grandparent recorded as both father and mother of x is one row, as
    // the OR of the first statement gives. Keys that name nobody drop out at the join to KISI.
    return {QStringLiteral("SELECT %1, G.KOD FROM (").arg(durum),
            QStringLiteral("SELECT BABA_KOD AS KOD FROM KISI WHERE BLKISIKODU=") + q(x),
            QStringLiteral("UNION SELECT ANNE_KOD FROM KISI WHERE BLKISIKODU=") + q(x) + QStringLiteral(") G"),
            QStringLiteral("WHERE G.KOD+0 >0")};
}

} // namespace

QStringList SecondDegreeStatement(const QString& p, const QString& f, const QString& m)
{
    if (f.isEmpty() && m.isEmpty())
        return {};
    QStringList sql{QStringLiteral("SELECT CAST(R.DURUM AS INTEGER) AS DURUM, K.* FROM (")};
    if (!f.isEmpty())
        sql << siblingsBlock(1, p, f) << QStringLiteral("UNION ALL") << parentsBlock(3, f);
    if (!m.isEmpty()) {
        if (!f.isEmpty())
            sql << QStringLiteral("UNION ALL");
        sql << siblingsBlock(2, p, m) << QStringLiteral("UNION ALL") << parentsBlock(4, m);
    }
    sql << QStringLiteral(") R") << QStringLiteral("JOIN KISI K ON K.BLKISIKODU=R.KOD");
    return sql;
}

int KinDurum(const QVariant& durum)
{
    if (!durum.isValid() || durum.isNull())
        return 0;
    bool ok = false;
    const int d = durum.toString().trimmed().toInt(&ok);
    return ok && d >= 1 && d <= 4 ? d : 0;
}

QString SecondDegreeRelation(const QVariant& durum, const QVariant& cinsiyet)
{
    const bool man = !cinsiyet.isNull() && cinsiyet.toString() == QLatin1String("0");
    switch (KinDurum(durum)) {
    case 1:
        return man ? QStringLiteral("Amca") : QStringLiteral("Hala");
    case 2:
        return man ? QStringLiteral("Dayı") : QStringLiteral("Teyze");
    case 3:
        return man ? QStringLiteral("Büyük Baba") : QStringLiteral("Baba Anne");
    case 4:
        return man ? QStringLiteral("Dede") : QStringLiteral("Anne Anne");
    }
    return {};
}
