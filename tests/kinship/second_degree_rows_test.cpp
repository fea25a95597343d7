// The faster second-degree statement gives exactly the rows of the statement as first written
// (same persons, same DURUM, same labels, same duplicates), on a hand-made family with bad data
// and on a generated family, through the real embedded engine.
#include "KinRowsDb.h"

#include <QRegularExpression>

namespace {

using namespace kin_rows;

QStringList reference(KinRowsDb& kdb, const Links& l)
{
    return kdb.rows(ReferenceSecondDegreeStatement(l.p, l.f, l.m), Kin::SecondDegree);
}

QStringList fast(KinRowsDb& kdb, const Links& l)
{
    return kdb.rows(SecondDegreeStatement(l.p, l.f, l.m), Kin::SecondDegree);
}

TEST_F(Kin2Family, SecondDegreeAsFirstWritten)
{
    // Both sides: the father's brothers (one a half-brother through the grandfather) and sister,
    // Kim of no gender as "Hala"; not Kerem, a half-brother through the grandmother only. The
    // mother's brother and sister; not Nur, whose father is unknown.
    EXPECT_EQ(reference(*kdb, kdb->links("100")),
              QStringList({"1 11 Amca", "1 12 Amca", "1 13 Hala", "1 15 Hala", "2 21 Dayı", "2 22 Teyze",
                           "3 1 Büyük Baba", "3 2 Baba Anne", "4 5 Dede", "4 6 Anne Anne"}));
    // Father unknown: only the mother's side (and no uncles when her father is unknown too).
    EXPECT_EQ(reference(*kdb, kdb->links("45")),
              QStringList({"2 10 Dayı", "2 11 Dayı", "2 12 Dayı", "2 15 Teyze", "4 1 Dede", "4 2 Anne Anne"}));
    EXPECT_EQ(reference(*kdb, kdb->links("52")), QStringList({"4 6 Anne Anne"}));
    // Neither parent: no statement at all.
    EXPECT_TRUE(ReferenceSecondDegreeStatement("1", "", "").isEmpty());
    // A grandfather recorded as his own son is also his son's brother; a grandmother stored as
    // her own mother is her daughter's sister too; a grandfather stored as 0 makes everybody
    // with a father stored as 0 an uncle or aunt.
    EXPECT_EQ(reference(*kdb, kdb->links("202")),
              QStringList({"1 200 Amca", "1 211 Amca", "2 203 Teyze", "2 206 Teyze", "3 200 Büyük Baba",
                           "3 203 Baba Anne", "4 205 Anne Anne"}));
    // The same person as both grandparents comes once; a mother missing from the table gives
    // nothing; his own father is his own grandfather.
    EXPECT_EQ(reference(*kdb, kdb->links("210")), QStringList({"3 209 Baba Anne"}));
    EXPECT_EQ(reference(*kdb, kdb->links("200")), QStringList({"1 201 Amca", "1 211 Amca", "3 200 Büyük Baba"}));
    // Father and mother children of the same man: each is the other's brother or sister.
    EXPECT_EQ(reference(*kdb, kdb->links("403")),
              QStringList({"1 402 Hala", "2 401 Dayı", "3 400 Büyük Baba", "4 400 Dede"}));
}

TEST_F(Kin2Family, SecondDegreeFastMendsTheGrandfatherStoredAsZero)
{
    // Yavuz's mother's father is stored as 0: no "Teyze" through him, the rest as first written.
    EXPECT_EQ(fast(*kdb, kdb->links("202")),
              QStringList({"1 200 Amca", "1 211 Amca", "3 200 Büyük Baba", "3 203 Baba Anne", "4 205 Anne Anne"}));
}

TEST_F(Kin2Family, SecondDegreeFastGivesTheSameRowsForEveryPerson)
{
    for (const QString& p : keys()) {
        if (p == "-5")
            continue;
        const Links l = kdb->links(p);
        EXPECT_EQ(fast(*kdb, l), mendedReferenceSecondDegree(*kdb, l)) << "person " << p.toStdString();
    }
}

TEST_F(Kin2Generated, SecondDegreeFastGivesTheSameRowsForRandomPersons)
{
    // The statement as first written scans the table per block: 250 persons keep this short.
    const QStringList persons = samplePersons(250, 4711);
    int withUncles = 0, withGrandparents = 0;
    for (const QString& p : persons) {
        const Links l = kdb->links(p);
        const QStringList ref = mendedReferenceSecondDegree(*kdb, l);
        ASSERT_EQ(fast(*kdb, l), ref) << "person " << p.toStdString();
        withUncles += ref.filter(QRegularExpression("^[12] ")).size() > 0;
        withGrandparents += ref.filter(QRegularExpression("^[34] ")).size() > 0;
    }
    // The sample is worth something only when it meets real relatives.
    EXPECT_GT(withUncles, int(persons.size()) / 4);
    EXPECT_GT(withGrandparents, int(persons.size()) / 4);
}

} // namespace
