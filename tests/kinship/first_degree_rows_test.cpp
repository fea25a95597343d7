// The faster first-degree statements give exactly the rows of the statements as the lists were
// first written: same persons, same labels, same duplicates, on a hand-made family with bad data
// and on a generated family, through the real embedded engine.
#include "core/SqlText.h"
#include "data/Schema.h"
#include "family/kinship/FirstDegreeKin.h"
#include "family/search/KisiFilter.h"
#include "fb/Firebird.h"
#include "KinReferenceStatements.h"
#include "SchemaFixtures.h"
#include "ScratchDb.h"
#include "TestSupport.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

// At least 10,000 persons; the statements as first written cost a whole-table pass per person,
// which bounds the sample.
constexpr int kPersons = 10000;
constexpr int kSamples = 200;

enum class Kin { Parents, Children, Siblings };

struct Links {
    QString p, f, m;
};

class KinDb : public ScratchDb {
public:
    using ScratchDb::ScratchDb;

    Links links(const QString& p)
    {
        fb::Statement st(db, *tr);
        st.prepare("SELECT BABA_KOD, ANNE_KOD FROM KISI WHERE BLKISIKODU=" + QuotedStr(p));
        st.execute();
        EXPECT_TRUE(st.fetch()) << p.toStdString();
        return {p, KeyText(st.value(0)), KeyText(st.value(1))};
    }

    // The rows of a statement as sorted "key label" texts (a multiset).
    QStringList rows(const QStringList& statement, Kin kin, const Links& l)
    {
        QStringList out;
        if (statement.isEmpty())
            return out;
        fb::Statement st(db, *tr);
        st.prepare(JoinStatement(statement));
        st.execute();
        const int key = st.columnIndex("BLKISIKODU"), gender = st.columnIndex("CINSIYET"),
                  father = st.columnIndex("BABA_KOD"), mother = st.columnIndex("ANNE_KOD");
        const int names = st.columnIndex("ANNE_ADI_2");
        EXPECT_EQ(names >= 0, kin != Kin::Parents);
        while (st.fetch()) {
            QString label;
            if (kin == Kin::Parents)
                label = ParentRelation(st.value(gender), st.value(key), l.f, l.m);
            else if (kin == Kin::Children)
                label = ChildRelation(st.value(father), st.value(mother), l.p);
            else
                label = SiblingRelation(st.value(father), st.value(mother), l.f, l.m);
            QString row = KeyValueText(st.value(key)) + " " + label;
            if (names >= 0) // the parents' names come from the same joins
                row += " | " + st.value(names).toString() + " | " + st.value(names + 1).toString();
            out << row;
        }
        out.sort();
        return out;
    }

    struct Lists {
        QStringList parents, children, siblings;
        bool operator==(const Lists&) const = default;
    };
    Lists reference(const Links& l)
    {
        return {rows(ReferenceParentsStatement(l.f, l.m), Kin::Parents, l),
                rows(ReferenceChildrenStatement(l.p), Kin::Children, l),
                rows(ReferenceSiblingsStatement(l.p, l.f, l.m), Kin::Siblings, l)};
    }
    Lists fast(const Links& l)
    {
        return {rows(ParentsStatement(l.f, l.m), Kin::Parents, l), rows(ChildrenStatement(l.p), Kin::Children, l),
                rows(SiblingsStatement(l.p, l.f, l.m), Kin::Siblings, l)};
    }

    // The reference rows with the two faults the fast statements mend taken out: siblings are
    // listed only with both parents recorded, and a child comes in only through a partner (a
    // mother or father of p's children) whose key is above 0.
    Lists mendedReference(const Links& l)
    {
        Lists ref = reference(l);
        if (l.f.isEmpty() || l.m.isEmpty())
            ref.siblings.clear();
        const QString p = QuotedStr(l.p);
        const QStringList mothers = keys("SELECT ANNE_KOD FROM KISI WHERE BABA_KOD=" + p + " OR ANNE_KOD=" + p);
        const QStringList fathers = keys("SELECT BABA_KOD FROM KISI WHERE BABA_KOD=" + p + " OR ANNE_KOD=" + p);
        QStringList children;
        for (const QString& row : ref.children) {
            const QStringList parents =
                keys("SELECT ANNE_KOD, BABA_KOD FROM KISI WHERE BLKISIKODU=" + QuotedStr(row.section(' ', 0, 0)));
            const auto recorded = [](const QString& k, const QStringList& partners) {
                return k.toDouble() > 0 && partners.contains(k);
            };
            if (recorded(parents.value(0), mothers) || recorded(parents.value(1), fathers))
                children << row;
        }
        ref.children = children;
        return ref;
    }
};

void expectSameLists(KinDb& kdb, const QString& p)
{
    const Links l = kdb.links(p);
    const KinDb::Lists ref = kdb.mendedReference(l), fast = kdb.fast(l);
    EXPECT_EQ(fast.parents, ref.parents) << "parents of " << p.toStdString();
    EXPECT_EQ(fast.children, ref.children) << "children of " << p.toStdString();
    EXPECT_EQ(fast.siblings, ref.siblings) << "siblings of " << p.toStdString();
}

// Key, first name, CINSIYET, BABA_KOD, ANNE_KOD, ES_KOD ("null" for none).
const char* const kFamily[][6] = {
    {"1", "Ahmet", "'0'", "null", "null", "2"},
    {"2", "Emine", "'1'", "null", "null", "null"},
    {"3", "Ali", "'0'", "1", "2", "null"},           // the person the cases are about
    {"4", "Veli", "'0'", "1", "2", "null"},          // full brother
    {"5", "Hatice", "'1'", "null", "null", "null"},  // the father's other partner
    {"6", "Mustafa", "'0'", "1", "5", "null"},       // same father
    {"7", "Hüseyin", "'0'", "null", "null", "null"}, // the mother's other partner
    {"8", "Elif", "'1'", "7", "2", "null"},          // same mother
    {"9", "Nur", "'1'", "null", "null", "null"},
    {"10", "Can", "'0'", "7", "9", "null"},      // the mother's partner with a third woman
    {"11", "Sevgi", "'1'", "null", "null", "1"}, // spouse link to the father
    {"12", "Zerrin", "''", "null", "null", "2"}, // spouse link to the mother, no gender
    {"13", "Kaan", "'2'", "1", "2", "null"},     // gender neither 0 nor 1
    {"14", "Deniz", "'1'", "15", "5", "null"},   // the father's partner with another man
    {"15", "Orhan", "'0'", "null", "null", "null"},
    {"20", "Selim", "'0'", "20", "999", "null"}, // his own father; the mother is missing
    {"21", "Ayla", "'1'", "22", "22", "null"},   // the same person as father and mother
    {"22", "Rıza", "'0'", "null", "null", "21"},
    {"23", "Tuna", "'0'", "998", "2", "997"}, // father and spouse are missing
    {"24", "Oya", "'1'", "22", "22", "null"},
    {"25", "Cem", "'0'", "1", "0", "0"}, // mother stored as 0
    {"26", "Irmak", "'1'", "0", "0", "0"},
    {"27", "Berk", "'0'", "1", "null", "null"},    // only the father recorded
    {"28", "Lale", "'1'", "null", "null", "null"}, // no parents recorded, one child
    {"29", "Ece", "null", "null", "28", "null"},
    {"-5", "Eksi", "'0'", "1", "2", "null"}, // keys not above 0 are never listed
};

class KinFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        home = std::make_unique<TempHome>();
        kdb = std::make_unique<KinDb>(home->path() + "KIN.FDB");
        for (const auto& r : kFamily)
            kdb->exec(
                QString("INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, BABA_KOD, ANNE_KOD, ES_KOD) "
                        "VALUES (%1, 'K%1', '%2', 'Kaya', %3, %4, %5, %6)")
                    .arg(r[0], QString::fromUtf8(r[1]), r[2], r[3], r[4], r[5]));
    }
    static void TearDownTestSuite()
    {
        kdb.reset();
        home.reset();
    }
    static QStringList keysAndLabels(const QStringList& rows)
    {
        QStringList out;
        for (const QString& r : rows)
            out << r.section(" | ", 0, 0);
        return out;
    }
    static inline std::unique_ptr<TempHome> home;
    static inline std::unique_ptr<KinDb> kdb;
};

TEST_F(KinFixture, TheReferenceStatementsGiveTheExpectedRelatives)
{
    const KinDb::Lists ali = kdb->reference(kdb->links("3"));
    EXPECT_EQ(ali.parents,
              QStringList({"1 Öz Baba", "11 Üvey Anne", "12 ", "2 Öz Anne", "5 Üvey Anne", "7 Üvey Baba"}));
    EXPECT_EQ(keysAndLabels(ali.siblings), QStringList({"10 Üvey", "13 Öz", "14 Üvey", "23 Anneden Öz", "25 Babadan Öz",
                                                        "27 Babadan Öz", "4 Öz", "6 Babadan Öz", "8 Anneden Öz"}));
    // A man with children by two women, one of whom has a child by another man; the mother
    // stored as 0 brings in everybody whose mother is stored as 0.
    const KinDb::Lists ahmet = kdb->reference(kdb->links("1"));
    EXPECT_EQ(keysAndLabels(ahmet.children), QStringList({"13 Öz", "14 Üvey", "23 Üvey", "25 Öz", "26 Üvey", "27 Öz",
                                                          "3 Öz", "4 Öz", "6 Öz", "8 Üvey"}));
    EXPECT_TRUE(ahmet.parents.isEmpty());
    // Without both parents the siblings statement is meant to open empty, but its condition
    // "K.BLKISIKODU <0" lists a person stored with a negative key.
    EXPECT_EQ(keysAndLabels(ahmet.siblings), QStringList({"-5 Üvey"}));
    // Only the father recorded: father, his partners and spouse links; no siblings.
    const KinDb::Lists berk = kdb->reference(kdb->links("27"));
    EXPECT_EQ(berk.parents, QStringList({"1 Öz Baba", "11 Üvey Anne", "2 Üvey Anne", "5 Üvey Anne"}));
    EXPECT_EQ(keysAndLabels(berk.siblings), QStringList({"-5 Babadan Öz"}));
    // No parents recorded: the children are still listed.
    const KinDb::Lists lale = kdb->reference(kdb->links("28"));
    EXPECT_TRUE(lale.parents.isEmpty());
    EXPECT_EQ(keysAndLabels(lale.children), QStringList({"29 Öz"}));
    // His own father; the same person as father and mother.
    EXPECT_EQ(kdb->reference(kdb->links("20")).parents, QStringList({"20 Öz Baba"}));
    const KinDb::Lists ayla = kdb->reference(kdb->links("21"));
    EXPECT_EQ(ayla.parents, QStringList({"21 Üvey Anne", "22 Öz Baba"}));
    EXPECT_EQ(keysAndLabels(ayla.siblings), QStringList({"24 Öz"}));
}

TEST_F(KinFixture, FastStatementsMendTheTwoFaults)
{
    // The mother stored as 0 is nobody: Irmak (both parents 0) is no step-child of Ahmet's,
    // while Cem, his son by that unrecorded mother, stays.
    const KinDb::Lists ahmet = kdb->fast(kdb->links("1"));
    EXPECT_EQ(keysAndLabels(ahmet.children),
              QStringList({"13 Öz", "14 Üvey", "23 Üvey", "25 Öz", "27 Öz", "3 Öz", "4 Öz", "6 Öz", "8 Üvey"}));
    // No siblings without both parents, whatever keys exist below 0.
    for (const char* p : {"1", "27", "28", "29"})
        EXPECT_TRUE(kdb->fast(kdb->links(p)).siblings.isEmpty()) << p;
}

TEST_F(KinFixture, FastStatementsGiveTheSameRowsForEveryPerson)
{
    for (const auto& r : kFamily)
        if (QString(r[0]) != "-5")
            expectSameLists(*kdb, r[0]);
}

TEST(KinGenerated, FastStatementsGiveTheSameRowsForRandomPersons)
{
    TempHome home;
    KinDb kdb(home.path() + "GEN.FDB", GeneratedFamily{kPersons, 77});
    ASSERT_EQ(kdb.personCount(), kPersons);
    QStringList keys;
    {
        fb::Statement st(kdb.db, *kdb.tr);
        st.prepare("SELECT BLKISIKODU FROM KISI ORDER BY BLKISIKODU");
        st.execute();
        while (st.fetch())
            keys << KeyValueText(st.value(0));
    }
    std::mt19937 rng(4711);
    std::uniform_int_distribution<int> pick(0, int(keys.size()) - 1);
    int withSiblings = 0, withChildren = 0;
    for (int i = 0; i < kSamples; ++i) {
        const QString p = keys[pick(rng)];
        const Links l = kdb.links(p);
        const KinDb::Lists ref = kdb.mendedReference(l), fast = kdb.fast(l);
        ASSERT_EQ(fast, ref) << "person " << p.toStdString();
        withSiblings += !ref.siblings.isEmpty();
        withChildren += !ref.children.isEmpty();
    }
    // The sample is worth something only when it meets real relatives.
    EXPECT_GT(withSiblings, kSamples / 4);
    EXPECT_GT(withChildren, kSamples / 4);
}

} // namespace
