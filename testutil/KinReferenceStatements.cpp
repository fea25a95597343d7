// The kinship statements as first written, line by line.
#include "KinReferenceStatements.h"

#include "core/SqlText.h"
#include "family/names/PersonName.h"

namespace {

// Every key enters the statements as a string literal quoted by QuotedStr.
QString q(const QString& x) { return QuotedStr(x); }

// First line of the children and siblings statements: every column and the parents' names.
QString namesSelectLine(const QString& from)
{
    // ANNE_ADI_2 and BABA_ADI_2 use the KA and KB aliases, which kJoinMother and kJoinFather must
    // supply.
    return QStringLiteral("Select K.*,") + FullNameSql(QStringLiteral("KA")) + QStringLiteral(" AS ANNE_ADI_2, ")
           + FullNameSql(QStringLiteral("KB")) + QStringLiteral(" AS BABA_ADI_2 FROM ") + from;
}

const QString kJoinMother = QStringLiteral("LEFT JOIN KISI KA ON (KA.BLKISIKODU=K.ANNE_KOD)");
const QString kJoinFather = QStringLiteral("LEFT JOIN KISI KB ON (KB.BLKISIKODU=K.BABA_KOD)");

// Each line is followed by a newline, so the flattened text keeps its line breaks.
QString joined(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QLatin1Char('\n');
    return text;
}

// Siblings of the parent x through x's father (DURUM 1 for the father, 2 for the mother).
QStringList referenceSiblingsBlock(int durum, const QString& p, const QString& x)
{
    // The first block of each side was written without the trailing blank the others carry.
    const QString from = durum == 1 ? QStringLiteral(" From KISI") : QStringLiteral(" From KISI ");
    // Selects rows sharing x's father, except p and x themselves; x's father is looked up inside
    // the statement.
    return {QStringLiteral("Select CAST(%1 AS INTEGER) AS DURUM,KISI.*").arg(durum) + from,
            QStringLiteral("Where BLKISIKODU >0"),
            QStringLiteral("AND BLKISIKODU <>") + q(p) + QStringLiteral(" AND BLKISIKODU<>") + q(x),
            QStringLiteral("AND BABA_KOD IN(SELECT BABA_KOD FROM KISI WHERE BLKISIKODU=") + q(x) + QStringLiteral(")")};
}

// Father and mother of the parent x (DURUM 3 for the father, 4 for the mother).
QStringList referenceParentsBlock(int durum, const QString& x)
{
    // Selects x's father and mother, each found by a scalar subquery.
    return {
        QStringLiteral("Select CAST(%1 AS INTEGER) AS DURUM,KISI.* From KISI ").arg(durum),
        QStringLiteral("Where BLKISIKODU >0"),
        QStringLiteral("AND (BLKISIKODU =  (SELECT BABA_KOD FROM KISI WHERE BLKISIKODU=") + q(x) + QStringLiteral(")"),
        QStringLiteral("OR BLKISIKODU =  (SELECT ANNE_KOD FROM KISI WHERE BLKISIKODU=") + q(x) + QStringLiteral("))")};
}

// One cousin block: the cousin's through link must be a child of x's father, and the cousin's
// other link must not be x.
struct Block {
    int durum;
    const char* alias;   // the block's own alias, as first written
    const char* through; // the cousin's link that must be an uncle or aunt
    const char* other;   // the link tested against the parent
};

// Blocks 1 and 2 take x as the father, giving the children of his brothers and of his sisters;
// blocks 3 and 4 take x as the mother, giving the children of her sisters and of her brothers.
const Block kBlocks[] = {
    {1, "K", "BABA_KOD", "BABA_KOD"},
    {2, "K2", "ANNE_KOD", "BABA_KOD"},
    {3, "K3", "ANNE_KOD", "ANNE_KOD"},
    {4, "K4", "BABA_KOD", "ANNE_KOD"},
};

QStringList referenceBlock(const Block& b, const QString& p, const QString& x)
{
    const QString k = QLatin1String(b.alias);
    // The block's alias fills every %2, so each block selects DURUM, the row's columns and its
    // parents' names under its own alias.
    return {QStringLiteral("Select CAST(%1 AS INTEGER) AS DURUM, %2.*,KA.AD AS ANNE_ADI,KA.SOYAD AS ANNE_SOYADI, "
                           "KB.AD AS BABA_ADI,KB.SOYAD AS BABA_SOYADI From KISI %2")
                .arg(b.durum)
                .arg(k),
            QStringLiteral("LEFT JOIN KISI KA ON (KA.BLKISIKODU=%1.ANNE_KOD)").arg(k),
            QStringLiteral("LEFT JOIN KISI KB ON (KB.BLKISIKODU=%1.BABA_KOD)").arg(k),
            QStringLiteral("Where %1.BLKISIKODU >0").arg(k),
            QStringLiteral("AND %1.BLKISIKODU <>").arg(k) + q(p) + QStringLiteral(" AND %1.BLKISIKODU<>").arg(k) + q(x),
            QStringLiteral("AND %1.%2 <>").arg(k, QLatin1String(b.other)) + q(x),
            QStringLiteral("AND %1.%2 IN(SELECT BLKISIKODU FROM KISI WHERE BABA_KOD IN(SELECT BABA_KOD FROM KISI WHERE "
                           "BLKISIKODU=")
                    .arg(k, QLatin1String(b.through))
                + q(x) + QStringLiteral("))")};
}

} // namespace

QStringList ReferenceParentsStatement(const QString& f, const QString& m)
{
    // With neither parent known, there is no statement at all.
    if (f.isEmpty() && m.isEmpty())
        return {};
    // For each given parent, the rows selected are the parent itself, the other parents of its
    // children, the rows naming it as ES_KOD, and its own ES_KOD.
    QStringList sql{QStringLiteral("Select * from KISI"), QStringLiteral("Where BLKISIKODU >0")};
    if (!f.isEmpty()) {
        sql << QStringLiteral("AND (BLKISIKODU=") + q(f)
            << QStringLiteral(" OR BLKISIKODU IN (SELECT ANNE_KOD FROM KISI WHERE BABA_KOD=") + q(f)
                   + QStringLiteral(")")
            << QStringLiteral(" OR ES_KOD=") + q(f)
            << QStringLiteral(" OR BLKISIKODU IN (SELECT ES_KOD FROM KISI WHERE BLKISIKODU=") + q(f)
                   + QStringLiteral(")");
        // The parenthesis the father's part opens is closed here when no mother follows; otherwise
        // the mother's last line closes it.
        if (m.isEmpty())
            sql << QStringLiteral(")");
    }
    if (!m.isEmpty()) {
        // When there is no father, the mother's part opens the parenthesis itself.
        sql << (f.isEmpty() ? QStringLiteral(" AND (BLKISIKODU=") : QStringLiteral(" OR BLKISIKODU=")) + q(m)
            << QStringLiteral(" OR BLKISIKODU IN (SELECT BABA_KOD FROM KISI WHERE ANNE_KOD=") + q(m)
                   + QStringLiteral(")")
            << QStringLiteral(" OR ES_KOD=") + q(m)
            << QStringLiteral(" OR BLKISIKODU IN (SELECT ES_KOD FROM KISI WHERE BLKISIKODU=") + q(m)
                   + QStringLiteral("))");
    }
    return sql;
}

QStringList ReferenceChildrenStatement(const QString& p)
{
    // Selects rows other than p whose mother is p or the mother of one of p's children, or whose
    // father is p or the father of one of p's children.
    return {namesSelectLine(QStringLiteral("KISI K")),
            kJoinMother,
            kJoinFather,
            QStringLiteral("Where K.BLKISIKODU >0"),
            QStringLiteral("AND K.BLKISIKODU <>") + q(p),
            QStringLiteral("AND (K.ANNE_KOD IN(SELECT ANNE_KOD FROM KISI WHERE BABA_KOD=") + q(p)
                + QStringLiteral(" or ANNE_KOD=") + q(p) + QStringLiteral(")"),
            QStringLiteral("or K.BABA_KOD IN(SELECT BABA_KOD FROM KISI WHERE BABA_KOD=") + q(p)
                + QStringLiteral(" or ANNE_KOD=") + q(p) + QStringLiteral("))")};
}

QStringList ReferenceSiblingsStatement(const QString& p, const QString& f, const QString& m)
{
    QStringList sql{namesSelectLine(QStringLiteral("KISI K")), kJoinMother, kJoinFather};
    // Without both parents, the statement keeps its select and joins but asks only for negative
    // keys.
    if (f.isEmpty() || m.isEmpty()) {
        sql << QStringLiteral("Where K.BLKISIKODU <0");
        return sql;
    }
    // The parents statement is flattened and its * made BLKISIKODU, so it becomes a key subquery.
    // A row sharing p's father or mother, or having one of those partners as a parent, counts as a
    // sibling.
    const QString s = joined(ReferenceParentsStatement(f, m)).replace(QLatin1Char('*'), QStringLiteral("BLKISIKODU"));
    sql << QStringLiteral("Where K.BLKISIKODU >0") << QStringLiteral("AND K.BLKISIKODU <>") + q(p)
        << QStringLiteral("AND (K.BABA_KOD =") + q(f) << QStringLiteral("OR K.ANNE_KOD =") + q(m)
        << QStringLiteral("OR K.ANNE_KOD IN(") + s + QStringLiteral(") OR K.BABA_KOD IN(") + s + QStringLiteral("))");
    return sql;
}

QStringList ReferenceSecondDegreeStatement(const QString& p, const QString& f, const QString& m)
{
    QStringList sql;
    // The father's siblings come first, then his parents (DURUM 1 and 3); the mother's side
    // follows as 2 and 4. UNION ALL goes only between blocks that are present, so either side may
    // stand alone.
    if (!f.isEmpty())
        sql << referenceSiblingsBlock(1, p, f) << QStringLiteral("UNION ALL") << referenceParentsBlock(3, f);
    if (!m.isEmpty()) {
        if (!f.isEmpty())
            sql << QStringLiteral("UNION ALL");
        sql << referenceSiblingsBlock(2, p, m) << QStringLiteral("UNION ALL") << referenceParentsBlock(4, m);
    }
    return sql;
}

QStringList ReferenceCousinsStatement(const QString& p, const QString& f, const QString& m)
{
    QStringList sql;
    // The father's two cousin blocks come before the mother's two, joined by UNION ALL only when
    // both sides are present.
    if (!f.isEmpty())
        sql << referenceBlock(kBlocks[0], p, f) << QStringLiteral("UNION ALL") << referenceBlock(kBlocks[1], p, f);
    if (!m.isEmpty()) {
        if (!f.isEmpty())
            sql << QStringLiteral("UNION ALL");
        sql << referenceBlock(kBlocks[2], p, m) << QStringLiteral("UNION ALL") << referenceBlock(kBlocks[3], p, m);
    }
    return sql;
}
