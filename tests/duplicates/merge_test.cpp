// Merging two records of one person on a real embedded database: children, spouse links and
// marriages move, a couple both records have keeps one marriage row, remarks are joined or shown
// whole, merges that make a person his own parent or spouse are refused, and the pairs marked
// "not the same" are seen by every connection.
#include "DuplicatesTestDb.h"
#include "RowValues.h"

#include "core/Refusal.h"
#include "familydb/duplicates/DuplicatesDb.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

class MergeDb : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<TestDb> db = std::make_unique<TestDb>(dir.filePath(u("m.fdb")));

    void person(int key, const char* ad, const char* soyad, const char* gender, const char* extra = "",
                const char* values = "")
    {
        db->exec(
            u("INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET%1) VALUES (%2, 'K%2', '%3', '%4', '%5'%6)")
                .arg(u(extra))
                .arg(key)
                .arg(u(ad), u(soyad), u(gender), u(values)));
    }
    QStringList rows(const char* sql) { return RowValuesAsText(db->db, *db->tr, QString::fromUtf8(sql)); }
    MergePlan plan(qint64 kept, qint64 removed) { return PlanMerge(db->db, *db->tr, kept, removed); }
    // Everything the merge may touch, to see that a refused one touched nothing.
    QStringList everything()
    {
        return rows("SELECT BLKISIKODU, AD, BABA_KOD, ANNE_KOD, ES_KOD, K_NOT, DOG_YER FROM KISI ORDER BY 1")
               + rows("SELECT BLEVKODU, BABA_KOD, ANNE_KOD, YER, EV_NOT FROM EVLILIK ORDER BY 1")
               + rows("SELECT KISI1, KISI2 FROM KISI_FARKLI ORDER BY 1, 2");
    }
};

// Ahmet entered twice (1 and 2) with his wife Fatma (3): the children, the marriage to Fatma
// on both records, a second marriage and a childless spouse link of the second record all end
// on the first, which takes the place of birth it lacked and both personal notes.
TEST_F(MergeDb, ChildrenSpouseLinksAndMarriagesMoveToTheKeptPerson)
{
    person(1, "Ahmet", "Yılmaz", "0", ", K_NOT, E_NOT", ", 'Öğretmen', 'Lise'");
    person(2, "AHMET", "YILMAZ", "0", ", K_NOT, DOG_YER, E_NOT, RESIM", ", 'Hacı', 'Rize', 'Lise', x'424D'");
    person(3, "Fatma", "Yılmaz", "1");
    person(4, "Ali", "Yılmaz", "0", ", BABA_KOD, ANNE_KOD", ", 2, 3");
    person(5, "Veli", "Yılmaz", "0", ", BABA_KOD, ANNE_KOD", ", 1, 3");
    person(6, "Ayşe", "Yılmaz", "1", ", BABA_KOD", ", 2");
    person(7, "Zehra", "Kaya", "1");
    person(8, "Hatice", "Demir", "1", ", ES_KOD", ", 2");
    db->exec(u("INSERT INTO EVLILIK (BLEVKODU, BABA_KOD, ANNE_KOD, EV_TAR, EV_NOT) VALUES (1, '1', '3', '1950-05-01', "
               "'Rize')"));
    db->exec(
        u("INSERT INTO EVLILIK (BLEVKODU, BABA_KOD, ANNE_KOD, YER, EV_NOT) VALUES (2, '2', '3', 'Trabzon', 'Köyde')"));
    db->exec(u("INSERT INTO EVLILIK (BLEVKODU, BABA_KOD, ANNE_KOD) VALUES (3, '2', '7')"));
    db->exec(u("INSERT INTO KISI_FARKLI (KISI1, KISI2) VALUES (2, 5)"));

    MergePlan p = plan(1, 2);
    EXPECT_TRUE(p.refusal.isEmpty()) << p.refusal.toStdString();
    EXPECT_EQ(p.parentLinks, 2);
    EXPECT_EQ(p.spouseLinks, 1);
    EXPECT_EQ(p.marriagesMoved, 1);
    EXPECT_EQ(p.marriagesJoined, 1);
    EXPECT_TRUE(p.overflow().isEmpty());
    EXPECT_EQ(p.effects().join(u("\n")), u("2 çocuğun anne/baba bağı tutulan kişiye geçer.\n"
                                           "1 eş bağı tutulan kişiye geçer.\n"
                                           "1 evlilik kaydı tutulan kişiye geçer.\n"
                                           "Aynı çiftin 1 evlilik kaydı birleştirilir.\n"
                                           "2 anahtarlı kayıt (AHMET YILMAZ) silinir."));
    // Defaults: the filled value, of two the longer, the kept one's on a tie.
    EXPECT_EQ(p.field(u("AD"))->side, MergeSide::Kept);
    EXPECT_EQ(p.field(u("DOG_YER"))->side, MergeSide::Removed);
    EXPECT_EQ(p.field(u("RESIM"))->side, MergeSide::Removed);
    EXPECT_EQ(p.field(u("K_NOT"))->joined.text, u("Öğretmen / Hacı"));
    EXPECT_EQ(p.field(u("E_NOT"))->joined.text, u("Lise"));
    // The user takes the other surname spelling.
    p.field(u("SOYAD"))->side = MergeSide::Removed;

    ApplyMerge(db->db, p);
    db->tr->commitRetaining();
    EXPECT_EQ(rows("SELECT BLKISIKODU, AD, SOYAD, DOG_YER, K_NOT, E_NOT FROM KISI WHERE BLKISIKODU IN (1, 2)"),
              QStringList({"1", "Ahmet", "YILMAZ", "Rize", "Öğretmen / Hacı", "Lise"}));
    EXPECT_EQ(rows("SELECT OCTET_LENGTH(RESIM) FROM KISI WHERE BLKISIKODU = 1"), QStringList{"2"});
    EXPECT_EQ(rows("SELECT BLKISIKODU, BABA_KOD, ANNE_KOD, ES_KOD FROM KISI WHERE BLKISIKODU > 3 ORDER BY 1"),
              QStringList({"4", "1", "3", "", "5", "1", "3", "", "6", "1", "", "", "7", "", "", "", "8", "", "", "1"}));
    EXPECT_EQ(rows("SELECT BLEVKODU, BABA_KOD, ANNE_KOD, EV_TAR, YER, EV_NOT FROM EVLILIK ORDER BY 1"),
              QStringList({"1", "1", "3", "1950-05-01", "Trabzon", "Rize / Köyde", "3", "1", "7", "", "", ""}));
    EXPECT_EQ(rows("SELECT KISI1, KISI2 FROM KISI_FARKLI"), QStringList({"1", "5"}));
    // Ali's father is now the kept Ahmet: merging the two is refused.
    EXPECT_TRUE(plan(1, 4).refusal.contains(u("annesi ya da babası")));
    EXPECT_TRUE(plan(1, 8).refusal.contains(u("eşi")));
}

// A remark pair too long for the column: the kept text stays, the other is shown whole before
// confirming, never cut.
TEST_F(MergeDb, RemarksThatDoNotFitAreShownWhole)
{
    const QString a(150, QLatin1Char('a')), b(100, QLatin1Char('b'));
    person(1, "Ali", "Kurt", "0", ", K_NOT", qPrintable(u(", '%1'").arg(a)));
    person(2, "Ali", "Kurt", "0", ", K_NOT", qPrintable(u(", '%1'").arg(b)));
    const MergePlan p = plan(1, 2);
    EXPECT_EQ(p.field(u("K_NOT"))->joined.text, a);
    EXPECT_EQ(p.overflow(), QStringList{u("Kişisel Not: ") + b});
}

TEST_F(MergeDb, MergesThatMakeAPersonHisOwnParentOrSpouseAreRefused)
{
    person(10, "Ali", "Kurt", "0");
    person(11, "Ali", "Kurt", "0", ", BABA_KOD", ", 10");
    person(12, "Veli", "Kurt", "0", ", BABA_KOD", ", 11");
    person(13, "Deniz", "Kurt", "1", ", ES_KOD", ", 14");
    person(14, "Deniz", "Kurt", "1");
    person(15, "Can", "Ak", "0");
    person(16, "Can", "Ak", "1");
    db->exec(u("INSERT INTO EVLILIK (BLEVKODU, BABA_KOD, ANNE_KOD) VALUES (1, '15', '16')"));
    // Veli's other record names Veli's son as its father: a loop through the chosen father.
    person(17, "Veli", "Kurt", "0", ", BABA_KOD", ", 18");
    person(18, "Cem", "Kurt", "0", ", BABA_KOD", ", 12");
    const QStringList before = everything();
    struct Case {
        qint64 kept, removed;
        const char* reason;
    } cases[] = {
        {10, 11, "Tutulan kişi silinecek kişinin annesi ya da babası"},
        {11, 10, "Silinecek kişi tutulan kişinin annesi ya da babası"},
        {10, 12, "atası"},
        {13, 14, "eşi"},
        {16, 15, "eşi"},
        {12, 17, "atası"},
    };
    for (const Case& c : cases) {
        const MergePlan p = plan(c.kept, c.removed);
        EXPECT_TRUE(p.refusal.contains(u(c.reason))) << c.kept << "-" << c.removed << ": " << p.refusal.toStdString();
        EXPECT_THROW(ApplyMerge(db->db, p), Refusal);
        // Refused again inside the transaction when the plan was made before the link.
        MergePlan stale = p;
        stale.refusal.clear();
        EXPECT_THROW(ApplyMerge(db->db, stale), Refusal);
    }
    db->tr->commitRetaining();
    EXPECT_EQ(everything(), before);
    EXPECT_THROW(plan(10, 99), Refusal);
}

TEST_F(MergeDb, NotTheSamePairsAreSeenByEveryConnection)
{
    person(1, "Şükrü", "Işık", "0", ", DOG_TAR", ", '1930-01-01'");
    person(2, "SUKRU", "ISIK", "0", ", DOG_TAR", ", '1930-01-01'");
    person(3, "Sukru", "Isik", "0", ", DOG_TAR", ", '1930-01-02'");
    db->tr->commit();
    EXPECT_EQ(FindDuplicatesInDatabase(db->db, 60).size(), 3u);

    fb::Database other;
    other.setDatabaseName(db->db.databaseName());
    other.setParams(TestDb::embeddedParams());
    other.open();
    SaveNotSamePair(other, 2, 1, u("ALI"));
    SaveNotSamePair(other, 1, 2, u("ALI")); // marked twice, kept once
    const std::vector<DuplicatePair> left = FindDuplicatesInDatabase(db->db, 60);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(std::make_pair(left[0].first, left[0].second), std::make_pair(qint64(1), qint64(3)));
    EXPECT_EQ(left[0].reasonText(), u("ad ve soyad aynı, doğum tarihi bir gün farklı"));
    fb::Transaction tr(db->db);
    tr.start();
    EXPECT_EQ(LoadNotSamePairs(db->db, tr), QSet<DuplicatePairKey>({{1, 2}}));
    tr.commit();
    other.close();
}

} // namespace
