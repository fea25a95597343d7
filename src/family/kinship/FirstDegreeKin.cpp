#include "family/kinship/FirstDegreeKin.h"

#include "core/SqlText.h"
#include "family/names/PersonName.h"

namespace {

QString q(const QString& x) { return QuotedStr(x); }

// First line of the children and siblings statements: every column and the parents' names.
QString namesSelectLine(const QString& from)
{
    return QStringLiteral("Select K.*,") + FullNameSql(QStringLiteral("KA")) + QStringLiteral(" AS ANNE_ADI_2, ")
           + FullNameSql(QStringLiteral("KB")) + QStringLiteral(" AS BABA_ADI_2 FROM ") + from;
}

const QString kJoinMother = QStringLiteral("LEFT JOIN KISI KA ON (KA.BLKISIKODU=K.ANNE_KOD)");
const QString kJoinFather = QStringLiteral("LEFT JOIN KISI KB ON (KB.BLKISIKODU=K.BABA_KOD)");

QString keyLiteral(const QString& k)
{
    return QStringLiteral("CAST(") + q(k) + QStringLiteral(" AS DOUBLE PRECISION)");
}

// Candidate keys of the parents list (not yet checked to exist): each piece reads one index.
// The "above 0" tests are written KOD+0 >0 throughout: the server pushes them into these pieces,
// and as plain KOD >0 it would add a range over nearly the whole key or link index.
QStringList parentKeyLines(const QString& f, const QString& m)
{
    QStringList u;
    if (!f.isEmpty())
        u << QStringLiteral("SELECT ") + keyLiteral(f) + QStringLiteral(" AS KOD FROM RDB$DATABASE")
          << QStringLiteral("SELECT ANNE_KOD FROM KISI WHERE BABA_KOD=") + q(f)
          << QStringLiteral("SELECT BLKISIKODU FROM KISI WHERE ES_KOD=") + q(f)
          << QStringLiteral("SELECT ES_KOD FROM KISI WHERE BLKISIKODU=") + q(f);
    if (!m.isEmpty())
        u << QStringLiteral("SELECT ") + keyLiteral(m) + QStringLiteral(" AS KOD FROM RDB$DATABASE")
          << QStringLiteral("SELECT BABA_KOD FROM KISI WHERE ANNE_KOD=") + q(m)
          << QStringLiteral("SELECT BLKISIKODU FROM KISI WHERE ES_KOD=") + q(m)
          << QStringLiteral("SELECT ES_KOD FROM KISI WHERE BLKISIKODU=") + q(m);
    for (int i = 1; i < u.size(); ++i)
        u[i].prepend(QStringLiteral("UNION ALL "));
    return u;
}

double keyNumber(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? d : 0;
}

} // namespace

QStringList ParentsStatement(const QString& f, const QString& m)
{
    if (f.isEmpty() && m.isEmpty())
        return {};
    // The distinct keys first, then one key lookup per parent: each person comes once, as from
    // the filter over the table.
    QStringList sql{QStringLiteral("SELECT K.* FROM (SELECT DISTINCT U.KOD FROM (")};
    sql << parentKeyLines(f, m);
    sql << QStringLiteral(") U WHERE U.KOD+0 >0) S") << QStringLiteral("JOIN KISI K ON K.BLKISIKODU=S.KOD");
    return sql;
}

QStringList ChildrenStatement(const QString& p)
{
    // The mothers and fathers of p's children, then everybody with one of them as mother or
    // father. UNION keeps each child once.
    return {
        QStringLiteral("WITH MA AS (SELECT ANNE_KOD AS KOD FROM KISI WHERE BABA_KOD=") + q(p)
            + QStringLiteral(" UNION SELECT ANNE_KOD FROM KISI WHERE ANNE_KOD=") + q(p) + QStringLiteral("),"),
        QStringLiteral("BA AS (SELECT BABA_KOD AS KOD FROM KISI WHERE BABA_KOD=") + q(p)
            + QStringLiteral(" UNION SELECT BABA_KOD FROM KISI WHERE ANNE_KOD=") + q(p) + QStringLiteral("),"),
        // A partner stored as 0 (or below) is nobody: it must not bring in everyone whose
        // mother or father is stored the same way.
        QStringLiteral("S AS (SELECT C.BLKISIKODU AS KOD FROM MA JOIN KISI C ON C.ANNE_KOD=MA.KOD WHERE MA.KOD+0 >0"),
        QStringLiteral("UNION SELECT C.BLKISIKODU FROM BA JOIN KISI C ON C.BABA_KOD=BA.KOD WHERE BA.KOD+0 >0)"),
        namesSelectLine(QStringLiteral("S JOIN KISI K ON K.BLKISIKODU=S.KOD")), kJoinMother, kJoinFather,
        QStringLiteral("Where S.KOD+0 >0"), QStringLiteral("AND S.KOD <>") + q(p)};
}

QStringList SiblingsStatement(const QString& p, const QString& f, const QString& m)
{
    // No statement: "K.BLKISIKODU <0" would list any person stored with a key below 0, and a
    // condition no row meets still makes the server read the whole table.
    if (f.isEmpty() || m.isEmpty())
        return {};
    // PL: the parents list's keys (only persons that exist, as the sub-select over the table
    // gives); the siblings have F or one of PL as father, M or one of PL as mother.
    QStringList sql{QStringLiteral("WITH U AS (")};
    sql << parentKeyLines(f, m);
    sql << QStringLiteral("),")
        << QStringLiteral(
               "PL AS (SELECT DISTINCT P.BLKISIKODU AS KOD FROM U JOIN KISI P ON P.BLKISIKODU=U.KOD WHERE U.KOD+0 >0),")
        << QStringLiteral("BA AS (SELECT KOD FROM PL UNION SELECT ") + keyLiteral(f)
               + QStringLiteral(" FROM RDB$DATABASE),")
        << QStringLiteral("MA AS (SELECT KOD FROM PL UNION SELECT ") + keyLiteral(m)
               + QStringLiteral(" FROM RDB$DATABASE),")
        << QStringLiteral("S AS (SELECT C.BLKISIKODU AS KOD FROM BA JOIN KISI C ON C.BABA_KOD=BA.KOD")
        << QStringLiteral("UNION SELECT C.BLKISIKODU FROM MA JOIN KISI C ON C.ANNE_KOD=MA.KOD)")
        << namesSelectLine(QStringLiteral("S JOIN KISI K ON K.BLKISIKODU=S.KOD")) << kJoinMother << kJoinFather
        << QStringLiteral("Where S.KOD+0 >0") << QStringLiteral("AND S.KOD <>") + q(p);
    return sql;
}

QString ParentRelation(const QVariant& cinsiyet, const QVariant& key, const QString& f, const QString& m)
{
    const QString gender = cinsiyet.isNull() ? QString() : cinsiyet.toString();
    const QString k = KeyValueText(key);
    if (gender == QLatin1String("1"))
        return !k.isEmpty() && k == m ? QStringLiteral("Öz Anne") : QStringLiteral("Üvey Anne");
    if (gender == QLatin1String("0"))
        return !k.isEmpty() && k == f ? QStringLiteral("Öz Baba") : QStringLiteral("Üvey Baba");
    return {};
}

QString ChildRelation(const QVariant& babaKod, const QVariant& anneKod, const QString& p)
{
    const double key = keyNumber(p);
    return keyNumber(babaKod) == key || keyNumber(anneKod) == key ? QStringLiteral("Öz") : QStringLiteral("Üvey");
}

QString SiblingRelation(const QVariant& babaKod, const QVariant& anneKod, const QString& f, const QString& m)
{
    const bool sameFather = keyNumber(babaKod) == keyNumber(f);
    const bool sameMother = keyNumber(anneKod) == keyNumber(m);
    if (sameFather && sameMother)
        return QStringLiteral("Öz");
    if (sameFather)
        return QStringLiteral("Babadan Öz");
    if (sameMother)
        return QStringLiteral("Anneden Öz");
    return QStringLiteral("Üvey");
}

QVariant FitParentName(const QVariant& value, int width)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    return value.toString().left(width);
}

QVariant ParentNameText(const QVariant& ad, const QVariant& soyad, int width)
{
    const QString name = FullName(ad, soyad);
    if (name.isEmpty())
        return QVariant();
    return FitParentName(name, width);
}
