// "Siralama.Ini", the saved sort choice of the list screens: its 40-byte records, damaged
// files and the file created empty when missing.
#include "../core/temp_home.h"
#include "family/search/KisiFilter.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds two records with SortRecord and checks their layout before passing FindSortChoice whole,
// cut and damaged data; every case looks up the F_KisiF form.
TEST(SortFile, RecordsGoodTruncatedAndGarbage)
{
    // The first record belongs to another form, so the lookup must step past it to reach the
    // second; 80 bytes confirms that each record takes 40.
    const QByteArray good = SortRecord("F_Kzn_F", 5, true) + SortRecord("F_KisiF", 2, false);
    ASSERT_EQ(good.size(), 80);
    // Byte 0 holds the name's length, 7 for F_Kzn_F, and the name follows from byte 1; bytes 32 to
    // 35 hold the item index, 5 here, low byte first, and byte 36 holds the descending flag.
    EXPECT_EQ(quint8(good[0]), 7);
    EXPECT_EQ(good.mid(1, 7), "F_Kzn_F");
    EXPECT_EQ(good.mid(32, 4), QByteArray("\x05\x00\x00\x00", 4));
    EXPECT_EQ(good[36], '\x01');

    // found, index and desc give the expected choice; error says only whether some error text is
    // expected, because the wording is checked in the next test.
    struct Case {
        const char* name;
        QByteArray data;
        bool found;
        int index;
        bool desc;
        bool error;
    } cases[] = {
        {"empty", QByteArray(), false, 0, false, false},
        {"second record", good, true, 2, false, false},
        {"other form only", SortRecord("F_Kzn_F", 5, true), false, 0, false, false},
        {"match before a cut tail", good + QByteArray(13, 'x'), true, 2, false, false},
        {"cut record", good.left(60), false, 0, false, true},
        {"cut inside the match", good.left(79), false, 0, false, true},
        {"name too long before the match", QByteArray(1, char(200)) + good.mid(1), true, 2, false, true},
        {"index out of range", SortRecord("F_KisiF", 6, false), false, 0, false, true},
        {"negative index", SortRecord("F_KisiF", -7, false), false, 0, false, true},
        {"no item selected", SortRecord("F_KisiF", -1, false), true, -1, false, false},
        {"flag not a boolean", SortRecord("F_KisiF", 1, false).replace(36, 1, "\x07"), false, 0, false, true},
        {"random bytes",
         QByteArray::fromHex("deadbeef00112233445566778899aabbccddeeff0123456789abcdef0102030405060708090a"), false, 0,
         false, true},
    };
    // A cut tail is reported only when no match was read before it: 93 bytes find the second
    // record cleanly, while 60 or 79 bytes report damage. A damaged record before the match still
    // lets the match be found but leaves an error. An index of -1 is accepted as no selection, -7
    // and 6 are refused, and a flag byte of 7 counts as damage.
    for (const Case& tc : cases) {
        const SortChoice c = FindSortChoice(tc.data, "F_KisiF");
        EXPECT_EQ(c.found, tc.found) << tc.name;
        // itemIndex and descending are compared only when a match is expected; nothing is checked
        // about them otherwise.
        if (tc.found) {
            EXPECT_EQ(c.itemIndex, tc.index) << tc.name;
            EXPECT_EQ(c.descending, tc.desc) << tc.name;
        }
        EXPECT_EQ(!c.error.isEmpty(), tc.error) << tc.name;
    }
}

// Each case's error must equal the full message, so these cases check which records get named:
// records are counted from 1 over every 40-byte record, good ones included, and joined with
// commas.
TEST(SortFile, DamagedRecordsAreSkippedAndNamedOnce)
{
    const QByteArray other = SortRecord("F_Kzn_F", 5, true);
    // A length byte of 40 makes this record damaged even though the rest of it is F_KisiF's, like
    // the 200 in the previous test.
    const QByteArray longName = QByteArray(1, char(40)) + SortRecord("F_KisiF", 4, true).mid(1);
    const QByteArray badIndex = SortRecord("F_KisiF", 9, false);
    const QByteArray badFlag = SortRecord("F_KisiF", 1, false).replace(36, 1, "\x02");
    const QByteArray match = SortRecord("F_KisiF", 3, true);

    struct Case {
        const char* name;
        QByteArray data;
        bool found;
        int index;
        const char* damaged; // the records the error names
    } cases[] = {
        {"damaged first record", badIndex + match, true, 3, "1. kayıt"},
        {"damaged record between others", other + longName + match, true, 3, "2. kayıt"},
        {"several damaged records", badFlag + other + badIndex + longName + match + other, true, 3,
         "1. kayıt, 3. kayıt, 4. kayıt"},
        {"damaged records and no match", other + badIndex + other, false, 0, "2. kayıt"},
        {"damaged record, match, cut tail", badFlag + match + QByteArray(7, 'x'), true, 3, "1. kayıt"},
        {"damaged record then a cut tail", badFlag + match.left(30), false, 0,
         "1. kayıt, dosyanın sonundaki eksik kayıt"},
    };
    // The last two cases separate the tail rules: a cut tail after the match is not named, while
    // one with no match before it is named after the numbered records.
    for (const Case& tc : cases) {
        const SortChoice c = FindSortChoice(tc.data, "F_KisiF");
        EXPECT_EQ(c.found, tc.found) << tc.name;
        if (tc.found) {
            EXPECT_EQ(c.itemIndex, tc.index) << tc.name;
            EXPECT_TRUE(c.descending) << tc.name;
        }
        // The Turkish message says the sort file is damaged and that the named records could not
        // be read and were skipped.
        EXPECT_EQ(c.error, QString::fromUtf8("Sıralama dosyası (Siralama.Ini) bozuk: %1 okunamadı ve atlandı.")
                               .arg(QString::fromUtf8(tc.damaged)))
            << tc.name;
    }
}

TEST(SortFile, LoadCreatesAMissingFileEmpty)
{
    // TempHome gives the test its own home folder, so SortFilePath starts out absent.
    TempHome home;
    ASSERT_FALSE(QFile::exists(SortFilePath()));
    // A missing file is not an error: the load finds no choice, returns empty error text and
    // leaves an empty file behind.
    const SortChoice c = LoadSortChoice("F_KisiF");
    EXPECT_FALSE(c.found);
    EXPECT_TRUE(c.error.isEmpty());
    EXPECT_TRUE(QFile::exists(SortFilePath()));
    // Writing one record over the created file shows that the next load reads that same path; 5 is
    // an accepted index for F_KisiF.
    QFile f(SortFilePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(SortRecord("F_KisiF", 5, true));
    f.close();
    const SortChoice d = LoadSortChoice("F_KisiF");
    EXPECT_TRUE(d.found);
    EXPECT_EQ(d.itemIndex, 5);
    EXPECT_TRUE(d.descending);
}

} // namespace
