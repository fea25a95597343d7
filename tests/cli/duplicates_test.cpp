// tavrion-cli duplicates and merge on a small family: the pairs best first with reasons, the
// threshold, JSON, a merge with the default choices, and the merges refused with nothing written.
#include "cli_runner.h"

namespace {

// Turns a UTF-8 literal into a QString, so the Turkish letters in names and messages survive.
QString u(const char* s) { return QString::fromUtf8(s); }

// Persons 1 and 2 are one name spelled with and without Turkish letters, born a day apart, and 3
// is the child of 2. Persons 4 and 5 share a birth date and carry notes of 150 'a' and 100 'b'
// characters.
QStringList family()
{
    return {
        u("INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, DOG_TAR) VALUES (1, 'K1', 'Şükrü', 'Işık', "
          "'0', '1930-01-01')"),
        u("INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, DOG_TAR, DOG_YER) VALUES (2, 'K2', 'SUKRU', "
          "'ISIK', '0', '1930-01-02', 'Rize')"),
        u("INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, CINSIYET, BABA_KOD) VALUES (3, 'K3', 'Can', '0', 2)"),
        u("INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, DOG_TAR, K_NOT) VALUES (4, 'K4', 'Ayşe', "
          "'Kaya', '1', '1960-05-05', '%1')")
            .arg(QString(150, QLatin1Char('a'))),
        u("INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, DOG_TAR, K_NOT) VALUES (5, 'K5', 'AYSE', "
          "'KAYA', '1', '1960-05-05', '%1')")
            .arg(QString(100, QLatin1Char('b'))),
    };
}

TEST(CliDuplicates, ListsThePairsBestFirstAndMergesWithTheDefaults)
{
    TempHome home;
    const QString db = CreateCliDatabase(home, family());
    CliRun r = runCli({u("duplicates"), u("--db"), db});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Pair 4/5 scores 75 and is listed before pair 1/2 at 70, whose birth dates differ by a day.
    // Each row gives the reasons for its score.
    EXPECT_EQ(r.out, u("ANAHTAR1\tAD_SOYAD1\tANAHTAR2\tAD_SOYAD2\tPUAN\tNEDEN\n"
                       "4\tAyşe Kaya\t5\tAYSE KAYA\t75\tad ve soyad aynı, doğum tarihi aynı\n"
                       "1\tŞükrü Işık\t2\tSUKRU ISIK\t70\tad ve soyad aynı, doğum tarihi bir gün farklı\n"));
    // A threshold of 72 leaves only pair 4/5, so the JSON holds one ANAHTAR1 key.
    r = runCli({u("duplicates"), u("--db"), db, u("--min-score"), u("72"), u("--format"), u("json")});
    EXPECT_EQ(r.out.count(u("\"ANAHTAR1\"")), 1) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(u("\"PUAN\":75"))) << r.out.toStdString();

    // Keeping 1 and removing 2 moves Can's father link from 2 to 1. The output line counts that
    // one child.
    r = runCli({u("merge"), u("--db"), db, u("--keep"), u("1"), u("--remove"), u("2")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(u("1 çocuğun anne/baba bağı tutulan kişiye geçer."))) << r.out.toStdString();
    r = runCli({u("list"), u("--db"), db, u("--ad"), u("Can")});
    // Can's row shows 1 after his empty surname field, which means the link now points at the kept
    // person.
    EXPECT_TRUE(r.out.contains(u("\tCan\t\t1\t"))) << r.out.toStdString();
    r = runCli({u("duplicates"), u("--db"), db});
    EXPECT_FALSE(r.out.contains(u("SUKRU"))) << r.out.toStdString();
}

TEST(CliDuplicates, RefusedMergesWriteNothingAndSayWhy)
{
    TempHome home;
    const QString db = CreateCliDatabase(home, family());
    const struct {
        QStringList args;
        int code;
        const char* says;
    } cases[] = {
        {{u("--keep"), u("2"), u("--remove"), u("3")}, 1, "annesi ya da babası"},
        {{u("--keep"), u("4"), u("--remove"), u("5")}, 1, "Sığmayan notlar:\nKişisel Not: bbbb"},
        {{u("--keep"), u("4"), u("--remove"), u("99")}, 1, "99 anahtarlı kişi bulunamadı."},
        {{u("--keep"), u("4"), u("--remove"), u("4")}, 2, "kendisiyle birleştirilemez"},
        {{u("--keep"), u("4")}, 2, "--keep ANAHTAR --remove ANAHTAR"},
        {{u("--keep"), u("x"), u("--remove"), u("4")}, 2, "Geçersiz kişi anahtarı : x"},
    };
    // Each refused merge runs against the same unchanged database, so the order of the cases does
    // not matter.
    for (const auto& c : cases) {
        const CliRun r = runCli(QStringList{u("merge"), u("--db"), db} + c.args);
        EXPECT_EQ(r.exitCode, c.code) << c.says;
        EXPECT_TRUE(r.err.contains(u(c.says))) << r.err.toStdString();
    }
    // A threshold of 101 is a usage error.
    EXPECT_EQ(runCli({u("duplicates"), u("--db"), db, u("--min-score"), u("101")}).exitCode, 2);
    const CliRun all = runCli({u("list"), u("--db"), db});
    // The list still has six lines: none of the refused merges removed any of the five persons.
    EXPECT_EQ(all.out.count(QLatin1Char('\n')), 6) << all.out.toStdString();
}

} // namespace
