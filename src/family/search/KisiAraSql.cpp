/*
 * Assembles the person search statement as a list of SQL lines. A fixed head joins each person to
 * its mother (KA) and father (KB) with their full names. Then each chosen mode adds AND lines that
 * keep the subject's close relatives out of the candidates, and LIKE lines for the text criteria
 * come last. Builder holds the output list and the key callback. The mode functions ask the
 * callback to run sub-queries and paste the comma-joined keys it returns into NOT IN lines. The
 * modes run spouse, father, mother in that order and can be combined, each adding its own lines.
 */
#include "family/search/KisiAraSql.h"

#include "core/SqlText.h"
#include "family/names/PersonName.h"

namespace {

QString Q(const QString& x) { return QuotedStr(x); }

// Adds the lines of the modes and criteria; the key lists come from the callback.
class Builder {
public:
    // Both members are references: the line list and the callback must outlive the Builder, which
    // KisiAraLines keeps on its own stack.
    Builder(QStringList& lines, const KisiAraKeys& keys) : m_lines(lines), m_keys(keys) {}

    void add(const QString& line) { m_lines << line; }
    // A list line: only when the list is not empty.
    void list(const QString& head, const QString& keys)
    {
        // An empty key list would give "NOT IN()", so the whole line is dropped. The head carries
        // the opening parenthesis and this adds the closing one.
        if (!keys.isEmpty())
            m_lines << head + keys + QLatin1Char(')');
    }
    // With no callback set, every key list is empty, so every list line is dropped and only the
    // plain comparison lines remain.
    QString keys(const QString& statement) const { return m_keys ? m_keys(statement) : QString(); }

private:
    QStringList& m_lines;
    const KisiAraKeys& m_keys;
};

// kNotIn and kNotInSp differ only by the blank before the parenthesis.
const QString kNotIn = QStringLiteral("AND K.BLKISIKODU NOT IN(");
const QString kNotInSp = QStringLiteral("AND K.BLKISIKODU NOT IN (");
// COALESCE turns a missing parent into 0, so a NULL parent does not make the NOT IN test unknown
// and drop the row.
const QString kFatherNotIn = QStringLiteral("AND COALESCE(K.BABA_KOD,0) NOT IN (");
const QString kMotherNotIn = QStringLiteral("AND COALESCE(K.ANNE_KOD,0) NOT IN (");

// These sub-queries are sent through the callback, and only their results are pasted into the
// statement; a missing key reads as 0.
QString childrenByFather(const QString& key)
{
    return QStringLiteral("SELECT COALESCE(BLKISIKODU,0) FROM KISI WHERE COALESCE(BABA_KOD,0) =") + Q(key);
}
QString childrenByMother(const QString& key)
{
    return QStringLiteral("SELECT COALESCE(BLKISIKODU,0) FROM KISI WHERE COALESCE(ANNE_KOD,0) =") + Q(key);
}
QString fatherOf(const QString& key)
{
    return QStringLiteral("SELECT COALESCE(BABA_KOD,0) FROM KISI WHERE BLKISIKODU =") + Q(key);
}
QString motherOf(const QString& key)
{
    return QStringLiteral("SELECT COALESCE(ANNE_KOD,0) FROM KISI WHERE BLKISIKODU =") + Q(key);
}

// Spouse candidates exclude the subject, anyone already naming the subject in ES_KOD, the recorded
// spouse, the other parents of the subject's children and the subject's children, and keep only
// the opposite gender. With F or M known, that parent, that parent's children (the subject's
// siblings), the siblings' children and the grandparents on that side are left out too.
void spouseLines(Builder& b, const KisiAraSubject& s)
{
    const QString& P = s.P;
    b.add(QStringLiteral("AND K.BLKISIKODU <>") + Q(P));
    b.add(QStringLiteral("AND COALESCE(K.ES_KOD,0) <>") + Q(P));
    if (!s.E.isEmpty())
        b.add(QStringLiteral("AND COALESCE(K.BLKISIKODU,0) <>") + Q(s.E));
    // Partners through a child are read from both sides of the child's record, whatever the
    // subject's gender.
    b.list(kNotIn, b.keys(QStringLiteral("SELECT COALESCE(ANNE_KOD,0) FROM KISI WHERE COALESCE(BABA_KOD,0) =") + Q(P)));
    b.list(kNotIn, b.keys(QStringLiteral("SELECT COALESCE(BABA_KOD,0) FROM KISI WHERE COALESCE(ANNE_KOD,0) =") + Q(P)));
    b.list(kNotIn, b.keys(childrenByFather(P)));
    b.list(kNotIn, b.keys(childrenByMother(P)));
    b.add(QStringLiteral("AND COALESCE(K.BABA_KOD,0) <>") + Q(P));
    // Gender "1" asks for men and "0" for women; any other stored value adds no gender line.
    if (s.gender == QLatin1String("1"))
        b.add(QStringLiteral("AND K.CINSIYET =") + Q(QStringLiteral("0")));
    if (s.gender == QLatin1String("0"))
        b.add(QStringLiteral("AND K.CINSIYET =") + Q(QStringLiteral("1")));
    if (!s.F.isEmpty()) {
        b.add(QStringLiteral("AND K.BLKISIKODU <>") + Q(s.F));
        b.add(QStringLiteral("AND COALESCE(K.BABA_KOD,0) <>") + Q(s.F));
        // The father's children are the subject's siblings, the subject among them. The same list
        // is used twice to shut out anyone whose father or mother is one of them.
        const QString siblings = b.keys(childrenByFather(s.F));
        b.list(kFatherNotIn, siblings);
        b.list(kMotherNotIn, siblings);
        b.list(kNotIn, b.keys(fatherOf(s.F)));
        b.list(kNotIn, b.keys(motherOf(s.F)));
    }
    if (!s.M.isEmpty()) {
        b.add(QStringLiteral("AND K.BLKISIKODU <>") + Q(s.M));
        b.add(QStringLiteral("AND COALESCE(K.ANNE_KOD,0)<>") + Q(s.M));
        const QString siblings = b.keys(childrenByMother(s.M));
        b.list(kFatherNotIn, siblings);
        b.list(kMotherNotIn, siblings);
        b.list(kNotInSp, b.keys(fatherOf(s.M)));
        b.list(kNotInSp, b.keys(motherOf(s.M)));
    }
}

// Neither the subject's children through a woman subject nor the subject's recorded spouse
// can be a parent of the subject.
void parentCommonLines(Builder& b, const KisiAraSubject& s)
{
    // Both parent searches end with these lines; an empty E adds only the first.
    b.add(QStringLiteral("AND COALESCE(K.ANNE_KOD,0) <>") + Q(s.P));
    if (!s.E.isEmpty())
        b.add(QStringLiteral("AND COALESCE(K.BLKISIKODU,0) <>") + Q(s.E));
}

// Father candidates are men other than the subject. They exclude the subject's children through
// BABA_KOD, the subject's partners through a child and those partners' fathers, and persons naming
// the subject in ES_KOD. With F known, F, F's children, their children and F's father and
// grandfather are left out. With M known, M's children through ANNE_KOD, the children of M's
// children and M's father are left out.
void fatherLines(Builder& b, const KisiAraSubject& s)
{
    const QString& P = s.P;
    // The two nested sub-queries cover the subject as a child's mother and as a child's father.
    // Each gives the fathers of the subject's partners.
    b.list(kNotInSp, b.keys(QStringLiteral("SELECT COALESCE(BABA_KOD,0) FROM KISI WHERE BLKISIKODU IN(SELECT "
                                           "COALESCE(BABA_KOD,0) FROM KISI WHERE COALESCE(ANNE_KOD,0) =")
                            + Q(P) + QLatin1Char(')')));
    b.list(kNotInSp, b.keys(QStringLiteral("SELECT COALESCE(BABA_KOD,0) FROM KISI WHERE BLKISIKODU IN(SELECT "
                                           "COALESCE(ANNE_KOD,0) FROM KISI WHERE COALESCE(BABA_KOD,0) =")
                            + Q(P) + QLatin1Char(')')));
    b.list(kNotIn, b.keys(QStringLiteral("SELECT COALESCE(BABA_KOD,0) FROM KISI WHERE COALESCE(ANNE_KOD,0) =") + Q(P)));
    b.add(QStringLiteral("AND K.BLKISIKODU <>") + Q(P));
    b.add(QStringLiteral("AND COALESCE(K.BABA_KOD,0) <>") + Q(P));
    b.list(kNotInSp,
           b.keys(QStringLiteral("SELECT COALESCE(BLKISIKODU,0) FROM KISI WHERE COALESCE(KISI.ES_KOD,0) =") + Q(P)));
    b.add(QStringLiteral("AND K.CINSIYET =") + Q(QStringLiteral("0")));
    if (!s.F.isEmpty()) {
        const QString siblings = b.keys(childrenByFather(s.F));
        b.list(kFatherNotIn, siblings);
        b.list(kMotherNotIn, siblings);
        // The father of F's father: the subject's great-grandfather on the father's side.
        b.list(kNotIn, b.keys(QStringLiteral("SELECT COALESCE(BABA_KOD,0) FROM KISI WHERE BLKISIKODU IN(SELECT "
                                             "COALESCE(BABA_KOD,0) FROM KISI WHERE BLKISIKODU =")
                              + Q(s.F) + QLatin1Char(')')));
        b.add(QStringLiteral("AND K.BLKISIKODU <>") + Q(s.F));
        b.add(QStringLiteral("AND COALESCE(K.BABA_KOD,0)<>") + Q(s.F));
        b.list(kNotIn, b.keys(fatherOf(s.F)));
    }
    if (!s.M.isEmpty()) {
        const QString siblings = b.keys(childrenByMother(s.M));
        b.list(kFatherNotIn, siblings);
        b.list(kMotherNotIn, siblings);
        b.add(QStringLiteral("AND COALESCE(K.ANNE_KOD,0)<>") + Q(s.M));
        b.list(kNotIn, b.keys(QStringLiteral("SELECT COALESCE(BLKISIKODU,0) FROM KISI WHERE BLKISIKODU IN (SELECT "
                                             "COALESCE(BABA_KOD,0) FROM KISI WHERE BLKISIKODU =")
                              + Q(s.M) + QLatin1Char(')')));
        b.list(kNotIn, b.keys(fatherOf(s.M)));
    }
    parentCommonLines(b, s);
}

// Mother candidates are women other than the subject, with the same kind of exclusions on the
// mother side. They leave out the mothers of the subject's partners, the subject's partners as a
// father, the subject's children through BABA_KOD and persons naming the subject in ES_KOD. With F
// known, F's mother, F's children and their children are left out. With M known, M herself, her
// children, their children and M's mother are left out.
void motherLines(Builder& b, const KisiAraSubject& s)
{
    const QString& P = s.P;
    b.list(kNotInSp, b.keys(QStringLiteral("SELECT COALESCE(ANNE_KOD,0) FROM KISI WHERE BLKISIKODU IN(SELECT "
                                           "COALESCE(BABA_KOD,0) FROM KISI WHERE COALESCE(ANNE_KOD,0) =")
                            + Q(P) + QLatin1Char(')')));
    b.list(kNotInSp, b.keys(QStringLiteral("SELECT COALESCE(ANNE_KOD,0) FROM KISI WHERE BLKISIKODU IN(SELECT "
                                           "COALESCE(ANNE_KOD,0) FROM KISI WHERE COALESCE(BABA_KOD,0) =")
                            + Q(P) + QLatin1Char(')')));
    b.add(QStringLiteral("AND K.BLKISIKODU <>") + Q(P));
    b.list(kNotIn, b.keys(QStringLiteral("SELECT COALESCE(ANNE_KOD,0) FROM KISI WHERE COALESCE(BABA_KOD,0) =") + Q(P)));
    b.add(QStringLiteral("AND COALESCE(K.BABA_KOD,0) <>") + Q(P));
    b.list(kNotIn, b.keys(QStringLiteral("SELECT COALESCE(BLKISIKODU,0) FROM KISI WHERE COALESCE(ES_KOD,0) =") + Q(P)));
    b.add(QStringLiteral("AND K.CINSIYET =") + Q(QStringLiteral("1")));
    if (!s.F.isEmpty()) {
        const QString siblings = b.keys(childrenByFather(s.F));
        b.list(kFatherNotIn, siblings);
        b.list(kMotherNotIn, siblings);
        b.list(kNotIn, b.keys(motherOf(s.F)));
        b.add(QStringLiteral("AND COALESCE(K.BABA_KOD,0) <>") + Q(s.F));
    }
    if (!s.M.isEmpty()) {
        const QString siblings = b.keys(childrenByMother(s.M));
        b.list(kFatherNotIn, siblings);
        b.list(kMotherNotIn, siblings);
        b.add(QStringLiteral("AND K.BLKISIKODU <>") + Q(s.M));
        b.add(QStringLiteral("AND COALESCE(K.ANNE_KOD,0)<>") + Q(s.M));
        b.list(kNotIn, b.keys(motherOf(s.M)));
    }
    parentCommonLines(b, s);
}

// The column is placed raw inside UPPER, so it must be one of the fixed names KisiAraLines passes;
// only the value is quoted. Both sides are compared in upper case under the PXW_TURK collation,
// and ContainsPattern's escape clause follows the closing parenthesis.
QString containsLine(const QString& column, const QString& text)
{
    const LikePattern like = ContainsPattern(text);
    return QStringLiteral("AND UPPER(K.%1) LIKE UPPER(").arg(column) + Q(like.pattern)
           + QStringLiteral(" COLLATE PXW_TURK)") + like.escapeClause;
}

} // namespace

// Unlike BuildListStatement's head, the parent name columns here are ANNE_ADI and BABA_ADI.
QStringList KisiAraLines(const KisiAraSubject& subject, const KisiAraModes& modes, const KisiAraCriteria& criteria,
                         const KisiAraKeys& keys)
{
    QStringList lines;
    lines << QStringLiteral("Select K.*,") + FullNameSql(QStringLiteral("KA")) + QStringLiteral(" AS ANNE_ADI,")
                 + FullNameSql(QStringLiteral("KB")) + QStringLiteral(" AS BABA_ADI FROM KISI K")
          << QStringLiteral("LEFT JOIN KISI KA ON (KA.BLKISIKODU=K.ANNE_KOD)")
          << QStringLiteral("LEFT JOIN KISI KB ON (KB.BLKISIKODU=K.BABA_KOD)")
          << QStringLiteral("WHERE K.BLKISIKODU>0");
    Builder b(lines, keys);
    // With several modes chosen, the exclusion lines add up, so only persons passing all of them
    // remain.
    if (modes.spouse)
        spouseLines(b, subject);
    if (modes.father)
        fatherLines(b, subject);
    if (modes.mother)
        motherLines(b, subject);

    // Hepsi adds no text line, and an empty text adds none for any field. The group criterion is
    // applied on its own below.
    if (!criteria.text.isEmpty()) {
        switch (criteria.field) {
        case KisiAraField::KisiAdi:
            b.add(containsLine(QStringLiteral("AD"), criteria.text));
            break;
        case KisiAraField::KisiKodu:
            b.add(containsLine(QStringLiteral("KISI_KOD"), criteria.text));
            break;
        case KisiAraField::AileAdi:
            b.add(containsLine(QStringLiteral("AILE_AD"), criteria.text));
            break;
        case KisiAraField::Hepsi:
            break;
        }
    }
    if (!criteria.group.isEmpty())
        b.add(containsLine(QStringLiteral("GURUP"), criteria.group));
    return lines;
}
