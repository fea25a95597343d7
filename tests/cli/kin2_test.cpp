// tavrion-cli kin2 and cousins run as a process on an embedded database: the relatives with
// their labels, the output formats, and the refusals.
#include "cli_runner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Ali (100): father Ahmet (10, son of Hasan 1 and Zehra 2), mother Emine (20, daughter of
// Osman 5 and Ayşe 6). Ahmet's brother Veli (11) has Can (40) by Selin (41); his sister Fatma
// (13, no gender) has Su (45), father not recorded; Emine's brother Rıza (21) has Elif (46),
// mother not recorded. Lone (30) has no parents, Boş (31) parents stored as 0.
const QStringList kFamily = {
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET) VALUES (1, 'K1', 'Hasan', 'Kaya', '0')",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET) VALUES (2, 'K2', 'Zehra', 'Kaya', '1')",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET) VALUES (5, 'K5', 'Osman', 'Çelik', '0')",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET) VALUES (6, 'K6', 'Ayşe', 'Çelik', '1')",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, BABA_KOD, ANNE_KOD) VALUES (10, 'K10', 'Ahmet', "
    "'Kaya', '0', 1, 2)",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, BABA_KOD, ANNE_KOD) VALUES (11, 'K11', 'Veli', "
    "'Kaya', '0', 1, 2)",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, BABA_KOD, ANNE_KOD) VALUES (13, 'K13', 'Fatma', "
    "'Kaya', '', 1, 2)",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, BABA_KOD, ANNE_KOD) VALUES (20, 'K20', 'Emine', "
    "'Çelik', '1', 5, 6)",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, BABA_KOD, ANNE_KOD) VALUES (21, 'K21', 'Rıza', "
    "'Çelik', '0', 5, 6)",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET) VALUES (30, 'K30', 'Lone', 'Ak', '0')",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, BABA_KOD, ANNE_KOD) VALUES (31, 'K31', 'Boş', 'Ak', "
    "'1', 0, 0)",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, BABA_KOD, ANNE_KOD) VALUES (40, 'K40', 'Can', "
    "'Kaya', '0', 11, 41)",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET) VALUES (41, 'K41', 'Selin', 'Ak', '1')",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, ANNE_KOD) VALUES (45, 'K45', 'Su', 'Kaya', '1', 13)",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, BABA_KOD) VALUES (46, 'K46', 'Elif', 'Çelik', '1', "
    "21)",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, BABA_KOD, ANNE_KOD) VALUES (100, 'K100', 'Ali', "
    "'Kaya', '0', 10, 20)",
};

// Fixture for kin2 and cousins. The family has two grandparent couples, three uncles or aunts with
// a child each, and two persons without usable parents.
class Kin2Cli : public ::testing::Test {
protected:
    void SetUp() override { database = CreateCliDatabase(home, kFamily); }
    TempHome home;
    QString database;
};

// A TSV output split into the header's column names and each row's fields.
struct Table {
    QStringList header;
    QList<QStringList> rows;
};

// Splits stdout into lines and each line at tabs. The first line is the header. Output with no
// lines gives an empty Table.
Table tsv(const CliRun& r)
{
    Table t;
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return t;
    t.header = lines[0].split('\t');
    for (int i = 1; i < lines.size(); ++i) {
        t.rows << lines[i].split('\t');
        // EXPECT, not ASSERT: a row of the wrong width is recorded, and the remaining rows are
        // still parsed and returned.
        EXPECT_EQ(t.rows.last().size(), t.header.size()) << lines[i].toStdString();
    }
    return t;
}

TEST_F(Kin2Cli, SecondDegreeRelativesWithTheirLabels)
{
    const CliRun r = runCli({"kin2", "--db", database, "--person", "100"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const Table t = tsv(r);
    // In kin2 the first columns are DURUM and DURUMU_C. The parent-name and uncle/aunt-name
    // columns are absent; they belong to other commands.
    EXPECT_EQ(t.header.mid(0, 5), (QStringList{"DURUM", "DURUMU_C", "AD", "SOYAD", "AILE_AD"}));
    EXPECT_EQ(t.header.mid(t.header.size() - 2), (QStringList{"BLKISIKODU", "KISI_KOD"}));
    for (const char* absent : {"RESIM", "ANNE_ADI_2", "KUZENLIK_STR"})
        EXPECT_FALSE(t.header.contains(absent)) << absent;
    const int key = t.header.indexOf("BLKISIKODU"), cns = t.header.indexOf("CNS");
    // indexOf returns -1 when CNS is missing, so the test stops here instead of indexing out of
    // range.
    ASSERT_GE(cns, 0);
    QStringList got;
    for (const QStringList& c : t.rows)
        got << c[0] + " " + c[key] + " " + c[1] + " " + c[cns];
    got.sort();
    // Fatma has no gender: a woman's label, "Bayan".
    EXPECT_EQ(got, (QStringList{"1 11 Amca Bay", "1 13 Hala Bayan", "2 21 Dayı Bay", "3 1 Büyük Baba Bay",
                                "3 2 Baba Anne Bayan", "4 5 Dede Bay", "4 6 Anne Anne Bayan"}));
}

TEST_F(Kin2Cli, CousinsWithTheUncleOrAuntAsJsonAndCsv)
{
    // Cousins as JSON: DURUM is a number here, read with toInt, and KUZENLIK_STR names the uncle
    // or aunt the cousin comes through.
    const CliRun r = runCli({"cousins", "--db", database, "--person", "100", "--format", "json"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QJsonParseError error;
    const QJsonArray rows = QJsonDocument::fromJson(r.out.toUtf8(), &error).array();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
    QStringList got;
    for (const QJsonValue& v : rows) {
        const QJsonObject o = v.toObject();
        got << QString::number(o["DURUM"].toInt()) + " " + QString::number(o["BLKISIKODU"].toInt()) + " "
                   + o["DURUMU_C"].toString() + " | " + o["KUZENLIK_STR"].toString();
    }
    got.sort();
    // Su and Elif have one parent recorded: they are cousins all the same.
    EXPECT_EQ(got, (QStringList{"1 40 Amca Çocuğu | Veli Kaya", "2 45 Hala Çocuğu | Fatma Kaya",
                                "4 46 Dayı Çocuğu | Rıza Çelik"}));

    // The cousins CSV puts KUZENLIK_STR third, before the names, unlike the kin2 column order.
    const CliRun csv = runCli({"cousins", "--db", database, "--person", "100", "--format", "csv"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err.toStdString();
    EXPECT_TRUE(csv.out.startsWith("DURUM,DURUMU_C,KUZENLIK_STR,AD,SOYAD,AILE_AD,")) << csv.out.toStdString();
    EXPECT_TRUE(csv.out.contains("1,Amca Çocuğu,Veli Kaya,Can,Kaya,")) << csv.out.toStdString();
}

// Both commands are run for both persons: four runs, each required to exit 0.
TEST_F(Kin2Cli, WithoutParentsOnlyTheHeader)
{
    // No parents, and parents stored as 0: no relatives, the header alone.
    for (const char* command : {"kin2", "cousins"})
        for (const char* person : {"30", "31"}) {
            const CliRun r = runCli({command, "--db", database, "--person", person});
            ASSERT_EQ(r.exitCode, 0) << command << " " << person << ": " << r.err.toStdString();
            const Table t = tsv(r);
            // value(0) gives an empty string on an empty header, so missing output fails the check
            // instead of crashing.
            EXPECT_EQ(t.header.value(0), "DURUM") << command;
            EXPECT_TRUE(t.rows.isEmpty()) << command << " " << person << ": " << r.out.toStdString();
        }
}

TEST_F(Kin2Cli, RefusalsAreTurkishWithTheirExitCodes)
{
    struct Case {
        QStringList args;
        int exitCode;
        QString message;
    };
    // Each literal becomes a QString so that command + " için ..." builds the expected message.
    // The missing-person message names the command that was run.
    for (const QString command : {"kin2", "cousins"}) {
        const Case cases[] = {
            {{"--db", database, "--person", "99"}, 1, "Kişi bulunamadı : 99"},
            {{"--db", database}, 2, command + " için kişi belirtilmedi"},
            {{"--db", database, "--person", "abc"}, 2, "Geçersiz kişi anahtarı : abc"},
            {{"--db", database, "--person", "0"}, 2, "Geçersiz kişi anahtarı : 0"},
            {{"--db", home.path() + "YOK.FDB", "--person", "100"}, 1, "Veritabanı dosyası bulunamadı"},
        };
        for (const Case& c : cases) {
            // The command is put in front of the shared case arguments, so one table serves both
            // commands.
            const CliRun r = runCli(QStringList{command} + c.args);
            EXPECT_EQ(r.exitCode, c.exitCode) << command.toStdString() << " " << c.args.join(' ').toStdString();
            EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
            EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        }
    }
}

} // namespace
