// First-degree relatives: the quoting of the faster statements, and the relation labels and parent
// names as tables of cases (the statements as first written: tests/kinship).
#include "family/kinship/FirstDegreeKin.h"

#include <gtest/gtest.h>

namespace {

// The faster statements take the same values; a quote inside one must stay inside its literal.
TEST(FastKinStatements, ValuesGoInOnlyAsQuotedLiterals)
{
    const QString p = "5'x", f = "7'y", m = "9'z";
    const QStringList statements[] = {ParentsStatement(f, m), ChildrenStatement(p), SiblingsStatement(p, f, m)};
    for (const QStringList& st : statements) {
        const QString text = st.join('\n');
        ASSERT_FALSE(text.isEmpty());
        QString rest = text;
        rest.replace("' '", "BLANK");
        for (const QString& v : {p, f, m}) {
            QString quoted = v;
            quoted.replace("'", "''");
            rest.replace("'" + quoted + "'", "LIT");
        }
        rest.replace("''", "EMPTY"); // the empty text a missing name part reads as
        EXPECT_EQ(rest.count('\''), 0) << text.toStdString();
        EXPECT_TRUE(text.contains("'5''x'") || text.contains("'7''y'")) << text.toStdString();
    }
    EXPECT_TRUE(ParentsStatement(f, m).join('\n').contains("'9''z'"));
    EXPECT_TRUE(SiblingsStatement(p, f, m).join('\n').contains("'9''z'"));
}

TEST(FastKinStatements, NoParentsNoListAndSiblingsOnlyWithBothParents)
{
    EXPECT_TRUE(ParentsStatement("", "").isEmpty());
    EXPECT_FALSE(ParentsStatement("7", "").isEmpty());
    EXPECT_FALSE(ParentsStatement("", "9").join('\n').contains("''"));
    // Without both parents no siblings list at all (keys below 0 are not listed either).
    EXPECT_TRUE(SiblingsStatement("5", "7", "").isEmpty());
    EXPECT_TRUE(SiblingsStatement("5", "", "9").isEmpty());
    EXPECT_TRUE(SiblingsStatement("5", "", "").isEmpty());
    // The faster statements never use the whole-table IN (sub-select) forms.
    for (const QStringList& st : {ParentsStatement("7", "9"), ChildrenStatement("5"), SiblingsStatement("5", "7", "9")})
        EXPECT_FALSE(st.join('\n').contains(" IN", Qt::CaseInsensitive)) << st.join('\n').toStdString();
}

struct ParentCase {
    QVariant cinsiyet;
    QVariant key;
    QString f, m;
    QString durum;
};

TEST(KinLabels, ParentRelation)
{
    const QVariant none;
    const ParentCase cases[] = {
        {"1", 9.0, "7", "9", "Öz Anne"},
        {"1", 8.0, "7", "9", "Üvey Anne"},
        {"0", 7.0, "7", "9", "Öz Baba"},
        {"0", 6.0, "7", "9", "Üvey Baba"},
        // Gender decides which link counts: a woman who is the father link is a step-mother.
        {"1", 7.0, "7", "9", "Üvey Anne"},
        {"0", 9.0, "7", "9", "Üvey Baba"},
        // The same person as father and mother.
        {"1", 7.0, "7", "7", "Öz Anne"},
        {"0", 7.0, "7", "7", "Öz Baba"},
        // Only one link recorded.
        {"1", 8.0, "7", "", "Üvey Anne"},
        {"0", 8.0, "", "9", "Üvey Baba"},
        // Neither "0" nor "1": empty.
        {"", 7.0, "7", "9", ""},
        {none, 9.0, "7", "9", ""},
        {"2", 9.0, "7", "9", ""},
        {"0 ", 7.0, "7", "9", ""},
        {"E", 7.0, "7", "9", ""},
        // Keys compare as their text: 9 as a double is "9".
        {"1", QVariant(9), "7", "9", "Öz Anne"},
    };
    for (const ParentCase& c : cases)
        EXPECT_EQ(ParentRelation(c.cinsiyet, c.key, c.f, c.m), c.durum)
            << c.cinsiyet.toString().toStdString() << " " << c.key.toString().toStdString()
            << " f=" << c.f.toStdString() << " m=" << c.m.toStdString();
}

struct ChildCase {
    QVariant baba, anne;
    QString p;
    QString durum;
};

TEST(KinLabels, ChildRelation)
{
    const QVariant none;
    const ChildCase cases[] = {
        {5.0, 9.0, "5", "Öz"},   // p is the father
        {7.0, 5.0, "5", "Öz"},   // p is the mother
        {5.0, 5.0, "5", "Öz"},   // the same person as both
        {7.0, 9.0, "5", "Üvey"}, // a partner's child by somebody else
        {none, 9.0, "5", "Üvey"},        {none, none, "5", "Üvey"},
        {0.0, 0.0, "5", "Üvey"},         {QVariant(5), none, "5", "Öz"}, // compared as numbers
        {QString("5"), none, "5", "Öz"},                                 // even when read as text
        {55.0, 9.0, "5", "Üvey"},
    };
    for (const ChildCase& c : cases)
        EXPECT_EQ(ChildRelation(c.baba, c.anne, c.p), c.durum)
            << c.baba.toString().toStdString() << "/" << c.anne.toString().toStdString() << " p=" << c.p.toStdString();
}

struct SiblingCase {
    QVariant baba, anne;
    QString f, m;
    QString durum;
};

TEST(KinLabels, SiblingRelation)
{
    const QVariant none;
    const SiblingCase cases[] = {
        {7.0, 9.0, "7", "9", "Öz"},
        {7.0, 8.0, "7", "9", "Babadan Öz"},
        {7.0, none, "7", "9", "Babadan Öz"},
        {6.0, 9.0, "7", "9", "Anneden Öz"},
        {none, 9.0, "7", "9", "Anneden Öz"},
        {6.0, 8.0, "7", "9", "Üvey"},
        {none, none, "7", "9", "Üvey"},
        // Missing values count as 0 on both sides.
        {none, 9.0, "", "9", "Öz"},
        {0.0, none, "", "", "Öz"},
        // The same person as father and mother of the person.
        {7.0, 7.0, "7", "7", "Öz"},
        {9.0, 7.0, "7", "9", "Üvey"}, // father and mother swapped
        {QVariant(7), QString("9"), "7", "9", "Öz"},
    };
    for (const SiblingCase& c : cases)
        EXPECT_EQ(SiblingRelation(c.baba, c.anne, c.f, c.m), c.durum)
            << c.baba.toString().toStdString() << "/" << c.anne.toString().toStdString() << " f=" << c.f.toStdString()
            << " m=" << c.m.toStdString();
}

struct NameCase {
    QVariant ad, soyad;
    int width;
    QVariant expected;
};

TEST(KinLabels, ParentNames)
{
    const QVariant none;
    const QString a30(30, QChar(u'Ş')), b30(30, QChar(u'ı'));
    const NameCase cases[] = {
        {"Emine", "Kaya", kAnneAdi2Width, "Emine Kaya"},
        {"Ahmet", "Kaya", kBabaAdi2Width, "Ahmet Kaya"},
        {none, "Kaya", kAnneAdi2Width, "Kaya"}, // a missing part leaves the other
        {"Emine", none, kAnneAdi2Width, "Emine"},
        {none, none, kBabaAdi2Width, none}, // no parent, or a parent with neither part
        {"", "", kBabaAdi2Width, none},
        {a30, b30, kAnneAdi2Width, a30 + " " + b30.left(29)},
        {a30, b30, kBabaAdi2Width, a30 + " " + b30.left(9)},
    };
    for (const NameCase& c : cases) {
        const QVariant got = ParentNameText(c.ad, c.soyad, c.width);
        EXPECT_EQ(got.isNull(), c.expected.isNull()) << c.ad.toString().toStdString();
        EXPECT_EQ(got.toString(), c.expected.toString());
    }
    EXPECT_EQ(FitParentName(QString("Ahmet Kaya"), 5).toString(), "Ahmet");
    EXPECT_TRUE(FitParentName(QVariant(), 40).isNull());
}

} // namespace
