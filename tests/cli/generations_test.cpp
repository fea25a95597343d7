// tavrion-cli generations run as a process on a real embedded database.
#include "cli_runner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// 3's father 1 and mother 2; 1's father 10; 2's father links to a missing person; 4 is 3's son.
const QStringList kFamily = {
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET) VALUES (10, 'K10', 'Hüseyin', 'Öztürk', '0')",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, BABA_KOD) VALUES (1, 'K1', 'İsmail', 'Öztürk', '0', "
    "10)",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, BABA_KOD) VALUES (2, 'K2', 'Ayşe', 'Kaya, \"Gül\"', "
    "'1', 555)",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, BABA_KOD, ANNE_KOD) VALUES (3, 'K3', 'Can', "
    "'Öztürk', '0', 1, 2)",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, BABA_KOD) VALUES (4, 'K4', 'Emre', 'Öztürk', '0', 3)",
};

// Fixture shared by the tests below: gtest builds a new one for each TEST_F, so every test gets
// its own TempHome and a freshly created database.
class GenerationsCli : public ::testing::Test {
protected:
    // Runs before each test body, so every test starts from the same five kFamily rows; database
    // holds the path CreateCliDatabase returns.
    void SetUp() override { database = CreateCliDatabase(home, kFamily); }
    TempHome home;
    QString database;
};

// Boxes are numbered so that box n's father is box 2n and its mother box 2n+1. For person 3: box 1
// is 3, box 2 is 1, box 3 is 2, box 4 is 1's father 10. Box 6 would be 2's father 555, who does
// not exist, so it prints like an unrecorded link.
TEST_F(GenerationsCli, PrintsTheFifteenBoxesInEveryFormat)
{
    const CliRun tsv = runCli({"generations", "--db", database, "--person", "3"});
    ASSERT_EQ(tsv.exitCode, 0) << tsv.err.toStdString();
    // The four filled boxes; every box the tree cannot fill keeps its number with an empty key and
    // "?" as the title.
    QStringList expected = {"KUTU\tBLKISIKODU\tBASLIK", "1\t3\tCan Öztürk", "2\t1\tİsmail Öztürk",
                            "3\t2\tAyşe Kaya, \"Gül\"", "4\t10\tHüseyin Öztürk"};
    for (int n = 5; n <= 15; ++n)
        expected << QString::number(n) + "\t\t?";
    // SkipEmptyParts drops the empty piece after the final newline, so the comparison is over the
    // rows alone.
    EXPECT_EQ(tsv.out.split('\n', Qt::SkipEmptyParts), expected);

    const CliRun csv = runCli({"generations", "--db", database, "--person", "3", "--format", "csv"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err.toStdString();
    // The pattern accepts both CRLF and LF row ends. There are 16 lines: the header plus all
    // fifteen boxes, filled or not.
    const QStringList csvLines = csv.out.split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(csvLines.size(), 16);
    EXPECT_EQ(csvLines[0], "KUTU,BLKISIKODU,BASLIK");
    // CSV quoting: the field holds a comma and quotes, so it is wrapped in quotes and each inner
    // quote is doubled.
    EXPECT_EQ(csvLines[3], "3,2,\"Ayşe Kaya, \"\"Gül\"\"\"");

    // --format comes before --person here, so option order is not fixed. Person 4 shifts the tree:
    // box 2 is 3, boxes 4 and 5 are 1 and 2, and box 8 is 10.
    const CliRun json = runCli({"generations", "--db", database, "--format", "json", "--person", "4"});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    // Output that is not a JSON array gives an empty array, which the size check below then
    // rejects.
    const QJsonArray rows = QJsonDocument::fromJson(json.out.toUtf8()).array();
    ASSERT_EQ(rows.size(), 15);
    EXPECT_EQ(rows[0].toObject()["BASLIK"].toString(), "Emre Öztürk");
    EXPECT_EQ(rows[1].toObject()["BLKISIKODU"].toInt(), 3); // the former person is now the father
    EXPECT_EQ(rows[4].toObject()["BLKISIKODU"].toInt(), 2);
    EXPECT_EQ(rows[7].toObject()["BLKISIKODU"].toInt(), 10);
    EXPECT_TRUE(rows[9].toObject()["BLKISIKODU"].isNull()); // 2's father links to a missing person
    // Box 3 is 4's mother, never recorded: a null key, not 0, and "?" as the title.
    EXPECT_TRUE(rows[2].toObject()["BLKISIKODU"].isNull());
    EXPECT_EQ(rows[2].toObject()["BASLIK"].toString(), "?");
    EXPECT_EQ(rows[14].toObject()["KUTU"].toInt(), 15);
}

// Usage errors exit 2 and a well-formed key that matches nobody exits 1. In every case stdout
// stays empty.
TEST_F(GenerationsCli, RefusesAPersonItCannotShow)
{
    const struct {
        QStringList args;
        int exitCode;
        const char* message;
    } cases[] = {
        {{"generations", "--db", database}, 2, "--person ANAHTAR gerekli"},
        {{"generations", "--db", database, "--person", "99"}, 1, "Kişi bulunamadı : 99"},
        {{"generations", "--db", database, "--person", "0"}, 1, "Kişi bulunamadı : 0"},
        // A key is a number: anything else is a usage error, never looked up.
        {{"generations", "--db", database, "--person", "3' OR '1'='1"}, 2, "Geçersiz kişi anahtarı : 3' OR '1'='1"},
        {{"generations", "--db", database, "--person", "abc"}, 2, "Geçersiz kişi anahtarı : abc"},
    };
    // SCOPED_TRACE labels each failure with the command line of its case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        // The messages are UTF-8 literals with Turkish letters, hence fromUtf8. contains lets
        // stderr carry more text around the message.
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
}

} // namespace
