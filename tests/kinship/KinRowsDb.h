#pragma once
// The rows of a relatives statement on a real embedded database, as a sorted list of texts (a
// multiset) that two statements can be compared by; a hand-made family with the cases and the bad
// data of both lists, and a generated family of 10,000 persons (copied from the build's test
// cache), each set up once per test suite so that the second-degree and the cousins comparisons
// share them.
#include "core/SqlText.h"
#include "data/Schema.h"
#include "family/kinship/CousinKin.h"
#include "family/search/KisiFilter.h"
#include "family/kinship/SecondDegreeKin.h"
#include "fb/Firebird.h"
#include "KinReferenceStatements.h"
#include "SchemaFixtures.h"
#include "ScratchDb.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace kin_rows {

struct Links {
    QString p, f, m;
};

enum class Kin { SecondDegree, Cousins };

class KinRowsDb : public ScratchDb {
public:
    using ScratchDb::ScratchDb;

    // P, F and M as the screen reads them from the list row (links stored as 0 are missing).
    Links links(const QString& p)
    {
        fb::Statement st(db, *tr);
        st.prepare("SELECT BABA_KOD, ANNE_KOD FROM KISI WHERE BLKISIKODU=" + QuotedStr(p));
        st.execute();
        EXPECT_TRUE(st.fetch()) << p.toStdString();
        return {p, KeyText(st.value(0)), KeyText(st.value(1))};
    }

    // Each row as "DURUM key label", for cousins followed by " | " and the uncle's or aunt's name
    // and the four name columns; sorted. Also checks the column set every row must have.
    QStringList rows(const QStringList& statement, Kin kin)
    {
        QStringList out;
        if (statement.isEmpty())
            return out;
        fb::Statement st(db, *tr);
        st.prepare(JoinStatement(statement));
        st.execute();
        EXPECT_EQ(st.column(0).name, "DURUM");
        const int key = st.columnIndex("BLKISIKODU"), gender = st.columnIndex("CINSIYET"),
                  names = st.columnIndex("ANNE_ADI");
        EXPECT_GE(st.columnIndex("LAKAP"), 0); // every KISI column, the last and the photograph too
        EXPECT_GE(st.columnIndex("RESIM"), 0);
        if (kin == Kin::Cousins)
            EXPECT_EQ(st.columnCount(), names + 4);
        else
            EXPECT_EQ(names, -1);
        while (st.fetch()) {
            const QVariant durum = st.value(0);
            if (kin == Kin::SecondDegree) {
                out << QString("%1 %2 %3")
                           .arg(durum.toString(), KeyValueText(st.value(key)),
                                SecondDegreeRelation(durum, st.value(gender)));
                continue;
            }
            QStringList parts{
                QString("%1 %2 %3").arg(durum.toString(), KeyValueText(st.value(key)), CousinRelation(durum)),
                CousinParentText(durum, st.value(names), st.value(names + 1), st.value(names + 2),
                                 st.value(names + 3))};
            for (int i = names; i < names + 4; ++i)
                parts << (st.value(i).isNull() ? QString("null") : st.value(i).toString());
            out << parts.join(" | ");
        }
        out.sort();
        return out;
    }
};

// True when the parent's own father is stored as 0 or below (not null): the statements as first
// written then take everybody whose father is stored so for that parent's brothers and sisters.
inline bool grandfatherStoredAsNobody(KinRowsDb& kdb, const QString& parent)
{
    if (parent.isEmpty())
        return false;
    const QStringList father = kdb.keys("SELECT BABA_KOD FROM KISI WHERE BLKISIKODU=" + QuotedStr(parent));
    return !father.isEmpty() && !father.first().isEmpty() && father.first().toLongLong() <= 0;
}

// Rows without those that came only through a grandfather stored as 0: the father's side rows of
// the given DURUM values when the father's father is, the mother's side ones when hers is.
inline QStringList withoutNobodysChildren(KinRowsDb& kdb, const Links& l, QStringList rows,
                                          const QStringList& fatherSide, const QStringList& motherSide)
{
    QStringList drop;
    if (grandfatherStoredAsNobody(kdb, l.f))
        drop << fatherSide;
    if (grandfatherStoredAsNobody(kdb, l.m))
        drop << motherSide;
    QStringList out;
    for (const QString& r : rows)
        if (!drop.contains(r.section(' ', 0, 0)))
            out << r;
    return out;
}

// The second-degree statement as first written with its fault mended: no uncles or aunts through
// a grandfather stored as 0.
inline QStringList mendedReferenceSecondDegree(KinRowsDb& kdb, const Links& l)
{
    return withoutNobodysChildren(kdb, l, kdb.rows(ReferenceSecondDegreeStatement(l.p, l.f, l.m), Kin::SecondDegree),
                                  {"1"}, {"2"});
}

// The cousins statement as first written with its fault mended: its rows, plus the rows of its
// blocks 2 and 4 with the test of the other parent turned round to "IS NULL" (exactly the
// cousins that the test, unknown on null, dropped).
// *added, when given, gets the number of rows the mending added.
inline QStringList mendedReferenceCousins(KinRowsDb& kdb, const Links& l, int* added = nullptr)
{
    const QStringList ref = ReferenceCousinsStatement(l.p, l.f, l.m);
    QStringList rows = kdb.rows(ref, Kin::Cousins);
    // Blocks of seven lines with "UNION ALL" between them; block 2 follows the father's block 1,
    // block 4 the mother's block 3.
    QStringList dropped;
    for (int start = 0; start < ref.size(); start += 8) {
        QStringList block = ref.mid(start, 7);
        const bool throughOtherLink = block[0].contains(" K2.*") || block[0].contains(" K4.*");
        if (!throughOtherLink)
            continue;
        const QString k = block[0].contains(" K2.*") ? "K2" : "K4";
        const QString other = k == "K2" ? "BABA_KOD" : "ANNE_KOD";
        EXPECT_TRUE(block[5].startsWith("AND " + k + "." + other + " <>")) << block[5].toStdString();
        block[5] = "AND " + k + "." + other + " IS NULL";
        if (!dropped.isEmpty())
            dropped << "UNION ALL";
        dropped << block;
    }
    const QStringList more = kdb.rows(dropped, Kin::Cousins);
    if (added)
        *added = int(more.size());
    rows << more;
    rows.sort();
    // Nor cousins through a grandfather stored as 0.
    return withoutNobodysChildren(kdb, l, rows, {"1", "2"}, {"3", "4"});
}

// Key, first name, CINSIYET, BABA_KOD, ANNE_KOD ("null" for none): one family with the cases of
// both lists and the bad data.
inline const char* const kFamily[][5] = {
    // Ali (100): father Ahmet (10), mother Emine (20), a full brother Kaan (101).
    {"1", "Hasan", "'0'", "null", "null"}, // paternal grandfather
    {"2", "Zehra", "'1'", "null", "null"}, // paternal grandmother
    {"3", "Sevim", "'1'", "null", "null"}, // the grandfather's other partner
    {"4", "Yusuf", "'0'", "null", "null"}, // the grandmother's other partner
    {"5", "Osman", "'0'", "null", "null"}, // maternal grandfather
    {"6", "Ayşe", "'1'", "null", "null"},  // maternal grandmother
    {"10", "Ahmet", "'0'", "1", "2"},
    {"20", "Emine", "'1'", "5", "6"},
    {"100", "Ali", "'0'", "10", "20"},
    {"101", "Kaan", "'0'", "10", "20"}, // own siblings are no cousins
    {"11", "Veli", "'0'", "1", "2"},    // Amca
    {"12", "Mehmet", "'0'", "1", "3"},  // half-brother through the grandfather: Amca
    {"13", "Fatma", "'1'", "1", "2"},   // Hala
    {"14", "Kerem", "'0'", "4", "2"},   // half-brother through the grandmother only: not listed
    {"15", "Kim", "'2'", "1", "null"},  // gender neither 0 nor 1
    {"21", "Rıza", "'0'", "5", "6"},    // Dayı
    {"22", "Gül", "''", "5", "6"},      // empty gender: Teyze
    {"23", "Nur", "'1'", "null", "6"},  // an aunt whose father is unknown: not found
    {"40", "Can", "'0'", "11", "41"},   // Amca Çocuğu
    {"41", "Selin", "'1'", "null", "null"},
    {"42", "Ece", "'1'", "11", "null"}, // Amca Çocuğu without a mother
    {"43", "Deniz", "'0'", "44", "13"}, // Hala Çocuğu
    {"44", "Orhan", "'0'", "null", "null"},
    {"45", "Su", "'1'", "null", "13"}, // Hala Çocuğu without a father: the fault drops her
    {"46", "Elif", "'1'", "47", "22"}, // Teyze Çocuğu
    {"47", "Tarık", "'0'", "null", "null"},
    {"48", "Lale", "null", "null", "22"}, // Teyze Çocuğu without a father, no gender
    {"49", "Mert", "'0'", "21", "50"},    // Dayı Çocuğu
    {"50", "Derya", "'1'", "null", "null"},
    {"51", "Tan", "'0'", "21", "null"},  // Dayı Çocuğu without a mother: the fault drops him
    {"52", "Sena", "'1'", "null", "23"}, // child of the aunt without a father: not found
    {"53", "Bora", "'0'", "12", "22"},   // Amca Çocuğu and Teyze Çocuğu
    {"54", "Ada", "'1'", "11", "13"},    // Amca Çocuğu and Hala Çocuğu (siblings as parents)
    {"55", "Ekin", "'x'", "null", "15"}, // Hala Çocuğu of the aunt of no gender, dropped too
    {"56", "Ozan", "'0'", "11", "0"},    // mother stored as 0: not missing to the server
    {"-5", "Eksi", "'0'", "11", "2"},    // keys not above 0 are never listed
    // Bad data. Selim (200) is recorded as his own son; Ferit (201) his son, Yavuz (202) Ferit's.
    {"200", "Selim", "'0'", "200", "null"},
    {"201", "Ferit", "'0'", "200", "203"},
    {"202", "Yavuz", "'0'", "201", "204"},
    {"203", "Leyla", "'1'", "0", "203"}, // father stored as 0, her own mother
    {"204", "Melek", "'1'", "0", "205"},
    {"205", "Sibel", "'1'", "null", "null"},
    {"206", "Irmak", "'1'", "0", "null"}, // father stored as 0 like Melek's
    {"207", "Efe", "'0'", "206", "201"},
    {"208", "Tek", "'0'", "209", "209"}, // the same person as father and mother
    {"209", "Aras", "'2'", "null", "null"},
    {"210", "Toprak", "'0'", "208", "999"}, // his mother is missing from the table
    {"211", "Umut", "'0'", "200", "null"},
    {"212", "Yiğit", "'0'", "211", "null"},
    // Father and mother recorded as children of the same man (400).
    {"400", "Kadir", "'0'", "null", "null"},
    {"401", "Baran", "'0'", "400", "null"},
    {"402", "Sude", "'1'", "400", "null"},
    {"403", "Arda", "'0'", "401", "402"},
    {"404", "Alp", "'0'", "401", "402"},
    {"405", "Eda", "'1'", "401", "null"}, // half-sister with no mother recorded
    {"406", "Ege", "'0'", "407", "402"},  // half-brother through the mother
    {"407", "Oğuz", "'0'", "null", "null"},
};

// The family above in a database, made once per test suite.
class Kin2Family : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        home = std::make_unique<TempHome>();
        kdb = std::make_unique<KinRowsDb>(home->path() + "KIN.FDB");
        for (const auto& r : kFamily)
            kdb->exec(QString("INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, BABA_KOD, ANNE_KOD) "
                              "VALUES (%1, 'K%1', '%2', 'Kaya', %3, %4, %5)")
                          .arg(r[0], QString::fromUtf8(r[1]), r[2], r[3], r[4]));
    }
    static void TearDownTestSuite()
    {
        kdb.reset();
        home.reset();
    }
    static QStringList keys()
    {
        QStringList out;
        for (const auto& r : kFamily)
            out << r[0];
        return out;
    }
    static inline std::unique_ptr<TempHome> home;
    static inline std::unique_ptr<KinRowsDb> kdb;
};

// A generated family of 10,000 persons: a copy of the one in the build's test cache, once for all
// tests of the suite in a process.
class Kin2Generated : public ::testing::Test {
protected:
    static constexpr int kPersons = 10000;

    static void SetUpTestSuite()
    {
        home = std::make_unique<TempHome>();
        kdb = std::make_unique<KinRowsDb>(home->path() + "GEN.FDB", GeneratedFamily{kPersons, 2026});
        ASSERT_EQ(kdb->personCount(), kPersons);
        withParent = kdb->keys(
            "SELECT BLKISIKODU FROM KISI WHERE BABA_KOD IS NOT NULL OR ANNE_KOD IS NOT NULL ORDER BY BLKISIKODU");
    }
    static void TearDownTestSuite()
    {
        kdb.reset();
        home.reset();
    }
    // count persons drawn with the seed among those with a parent (the others have no relatives).
    static QStringList samplePersons(int count, unsigned seed)
    {
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> pick(0, int(withParent.size()) - 1);
        QStringList out;
        for (int i = 0; i < count; ++i)
            out << withParent[pick(rng)];
        return out;
    }
    static inline std::unique_ptr<TempHome> home;
    static inline std::unique_ptr<KinRowsDb> kdb;
    static inline QStringList withParent;
};

} // namespace kin_rows
