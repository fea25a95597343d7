// The faster cousins statement gives the rows of the statement as first written (one row per
// path, the same labels, the same parent names) plus exactly the cousins whose other parent is
// not recorded, which the first statement dropped; on a hand-made family with bad data and on a
// generated family, through the real embedded engine.
#include "KinRowsDb.h"

#include <QRegularExpression>

namespace {

using namespace kin_rows;

// "DURUM key label | KUZENLIK_STR" of each row.
QStringList labelled(const QStringList& rows)
{
    QStringList out;
    for (const QString& r : rows)
        out << r.section(" | ", 0, 1);
    return out;
}

QStringList reference(KinRowsDb& kdb, const Links& l)
{
    return kdb.rows(ReferenceCousinsStatement(l.p, l.f, l.m), Kin::Cousins);
}

QStringList fast(KinRowsDb& kdb, const Links& l) { return kdb.rows(CousinsStatement(l.p, l.f, l.m), Kin::Cousins); }

TEST_F(Kin2Family, CousinsAsFirstWrittenAndMended)
{
    const Links ali = kdb->links("100");
    // Not the own brother, not the children of the aunt whose father is unknown; Bora and Ada
    // come through two uncles or aunts each. Su, Ekin and Tan, whose other parent is not
    // recorded, are dropped.
    const QStringList asWritten = {
        "1 40 Amca Çocuğu | Veli Kaya",  "1 42 Amca Çocuğu | Veli Kaya", "1 53 Amca Çocuğu | Mehmet Kaya",
        "1 54 Amca Çocuğu | Veli Kaya",  "1 56 Amca Çocuğu | Veli Kaya", "2 43 Hala Çocuğu | Fatma Kaya",
        "2 54 Hala Çocuğu | Fatma Kaya", "3 46 Teyze Çocuğu | Gül Kaya", "3 48 Teyze Çocuğu | Gül Kaya",
        "3 53 Teyze Çocuğu | Gül Kaya",  "4 49 Dayı Çocuğu | Rıza Kaya",
    };
    EXPECT_EQ(labelled(reference(*kdb, ali)), asWritten);
    QStringList mended = asWritten;
    mended << "2 45 Hala Çocuğu | Fatma Kaya"
           << "2 55 Hala Çocuğu | Kim Kaya"
           << "4 51 Dayı Çocuğu | Rıza Kaya";
    mended.sort();
    EXPECT_EQ(labelled(fast(*kdb, ali)), mended);
    // The names of both parents come with each row; a mother stored as 0 has none.
    EXPECT_TRUE(fast(*kdb, ali).contains("1 56 Amca Çocuğu | Veli Kaya | null | null | Veli | Kaya"));
    EXPECT_TRUE(fast(*kdb, ali).contains("2 45 Hala Çocuğu | Fatma Kaya | Fatma | Kaya | null | null"));

    // Father and mother children of the same man: the own brother stays out, a half-brother
    // through the mother is a "Hala Çocuğu", a half-sister without a recorded mother a "Dayı
    // Çocuğu" once mended.
    const Links arda = kdb->links("403");
    EXPECT_EQ(labelled(reference(*kdb, arda)), QStringList({"2 406 Hala Çocuğu | Sude Kaya"}));
    EXPECT_EQ(labelled(fast(*kdb, arda)),
              QStringList({"2 406 Hala Çocuğu | Sude Kaya", "4 405 Dayı Çocuğu | Baran Kaya"}));

    // Bad data: Selim, his own son, is his grandson's uncle's child; Efe comes through his
    // father's mother-link. Yavuz's mother's father is stored as 0: as first written that made
    // Leyla and Irmak (fathers stored as 0) his aunts, and their children his cousins; mended,
    // the mother's side has none.
    EXPECT_TRUE(labelled(reference(*kdb, kdb->links("202"))).contains("4 207 Dayı Çocuğu | Irmak Kaya"));
    EXPECT_EQ(labelled(fast(*kdb, kdb->links("202"))),
              QStringList({"1 200 Amca Çocuğu | Selim Kaya", "1 211 Amca Çocuğu | Selim Kaya",
                           "1 212 Amca Çocuğu | Umut Kaya", "2 207 Hala Çocuğu | Ferit Kaya"}));
    // Father unknown: only the mother's side; mother missing from the table: nothing.
    EXPECT_EQ(labelled(fast(*kdb, kdb->links("45"))).filter(QRegularExpression("^[12] ")), QStringList());
    EXPECT_TRUE(fast(*kdb, kdb->links("210")).isEmpty());
}

TEST_F(Kin2Family, CousinsFastGivesTheMendedRowsForEveryPerson)
{
    for (const QString& p : keys()) {
        if (p == "-5")
            continue;
        const Links l = kdb->links(p);
        EXPECT_EQ(fast(*kdb, l), mendedReferenceCousins(*kdb, l)) << "person " << p.toStdString();
    }
}

TEST_F(Kin2Generated, CousinsFastGivesTheMendedRowsForRandomPersons)
{
    // The statement as first written costs four whole-table passes with nested look-ups per
    // person, and its mended blocks two more: 200 persons keep this short.
    const QStringList persons = samplePersons(200, 1213);
    int withCousins = 0, mended = 0;
    for (const QString& p : persons) {
        const Links l = kdb->links(p);
        int added = 0;
        const QStringList ref = mendedReferenceCousins(*kdb, l, &added);
        ASSERT_EQ(fast(*kdb, l), ref) << "person " << p.toStdString();
        withCousins += !ref.isEmpty();
        mended += added;
    }
    EXPECT_GT(withCousins, int(persons.size()) / 4);
    std::printf("kuzenler: %d kişiden %d kişinin kuzeni var; düzeltme %d satır ekledi\n", int(persons.size()),
                withCousins, mended);
}

} // namespace
