// tavrion-cli kin1 run as a process on an embedded database: the three lists of a person with
// their labels, the output formats, and the refusals.
#include "cli_runner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Puts the kin1 subcommand in front of the arguments, so the cases below list only options.
CliRun kin1(const QStringList& arguments) { return runCli(QStringList{"kin1"} + arguments); }

// Ali (3) with parents Ahmet (1) and Emine (2); Ahmet's other partner Hatice (5) and their son
// Mustafa (6); Emine's other partner Hüseyin (7) and their daughter Elif (8); Ali's son Can (9)
// by Nur (10), who has Deniz (11) by Orhan (12).
const QStringList kFamily = {
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, ES_KOD) VALUES (1, 'K1', 'Ahmet', 'Kaya', '0', 2)",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET) VALUES (2, 'K2', 'Emine', 'Çelik', '1')",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, BABA_KOD, ANNE_KOD) VALUES (3, 'K3', 'Ali', 'Kaya', "
    "'0', 1, 2)",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, BABA_KOD, ANNE_KOD) VALUES (4, 'K4', 'Veli', 'Kaya', "
    "'0', 1, 2)",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET) VALUES (5, 'K5', 'Hatice', 'Şahin', '1')",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, BABA_KOD, ANNE_KOD) VALUES (6, 'K6', 'Mustafa', "
    "'Kaya', '0', 1, 5)",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET) VALUES (7, 'K7', 'Hüseyin', 'Öz', '0')",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, BABA_KOD, ANNE_KOD) VALUES (8, 'K8', 'Elif', 'Öz', "
    "'1', 7, 2)",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, BABA_KOD, ANNE_KOD) VALUES (9, 'K9', 'Can', 'Kaya', "
    "'0', 3, 10)",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET) VALUES (10, 'K10', 'Nur', 'Ak', '1')",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET, BABA_KOD, ANNE_KOD) VALUES (11, 'K11', 'Deniz', "
    "'Ak', '', 12, 10)",
    "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, SOYAD, CINSIYET) VALUES (12, 'K12', 'Orhan', 'Ak', '0')",
};

// Same fixture shape as the other CLI tests: a fresh home and a fresh database from kFamily for
// each test.
class Kin1Cli : public ::testing::Test {
protected:
    void SetUp() override { database = CreateCliDatabase(home, kFamily); }
    TempHome home;
    QString database;
};

TEST_F(Kin1Cli, ListsParentsChildrenAndSiblingsWithTheirLabels)
{
    const CliRun r = kin1({"--db", database, "--person", "3"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // A key with the blanks of a script's column around it is the same key.
    const CliRun padded = kin1({"--db", database, "--person", " 3 "});
    EXPECT_EQ(padded.exitCode, 0) << padded.err.toStdString();
    EXPECT_EQ(padded.out, r.out);
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    const QStringList header = lines[0].split('\t');
    // Only the first six and last two columns are fixed here. CNS may sit anywhere between them,
    // and the picture column RESIM must not appear at all.
    EXPECT_EQ(header.mid(0, 6), (QStringList{"LISTE", "DURUM", "AD", "SOYAD", "ANNE_ADI_2", "BABA_ADI_2"}));
    EXPECT_EQ(header.mid(header.size() - 2), (QStringList{"BLKISIKODU", "KISI_KOD"}));
    EXPECT_TRUE(header.contains("CNS"));
    EXPECT_FALSE(header.contains("RESIM"));
    // Columns are found by name, so the test does not depend on the order of the middle columns.
    const int key = header.indexOf("BLKISIKODU"), cns = header.indexOf("CNS"), mother = header.indexOf("ANNE_ADI_2");
    QStringList rows;
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList c = lines[i].split('\t');
        // split keeps empty fields, so a row with fewer tab-separated fields than the header
        // points to a missing column, not to an empty value.
        ASSERT_EQ(c.size(), header.size()) << lines[i].toStdString();
        // One summary string per row: list name, key, label.
        rows << c[0] + " " + c[key] + " " + c[1];
    }
    // Parents come first, then children, then siblings; inside a list the order is the server's.
    QStringList lists;
    // Consecutive equal list names are collapsed. If a list came back split into two blocks, its
    // name would appear twice and the check would fail.
    for (const QString& row : rows)
        if (lists.isEmpty() || lists.last() != row.section(' ', 0, 0))
            lists << row.section(' ', 0, 0);
    EXPECT_EQ(lists, (QStringList{"ebeveyn", "cocuk", "kardes"}));
    // Sorted because the order inside each list is left to the server. The sort is by text, so
    // "cocuk 11" comes before "cocuk 9".
    rows.sort();
    // How the data gives these rows. 4 shares both parents with 3. 6 shares only the father 1, and
    // 8 only the mother 2. 5 and 7 are parents of those half-siblings. 11 is the child of 10, who
    // is the mother of 3's son 9, by 12.
    EXPECT_EQ(rows, (QStringList{"cocuk 11 Üvey", "cocuk 9 Öz", "ebeveyn 1 Öz Baba", "ebeveyn 2 Öz Anne",
                                 "ebeveyn 5 Üvey Anne", "ebeveyn 7 Üvey Baba", "kardes 4 Öz", "kardes 6 Babadan Öz",
                                 "kardes 8 Anneden Öz"}));
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList c = lines[i].split('\t');
        if (c[key] == "11") {
            // 11 has an empty CINSIYET, and the label for it is the same as for a woman.
            EXPECT_EQ(c[cns], "Bayan"); // empty CINSIYET
            EXPECT_EQ(c[mother], "Nur Ak");
        }
        if (c[0] == "ebeveyn") {
            EXPECT_EQ(c[mother], ""); // the parents list has no parent names
        }
    }
}

// Person 10 has no parents in kFamily, so the parents list is empty and only children remain.
TEST_F(Kin1Cli, PersonWithoutParentsHasOnlyChildrenAndJsonNamesTheColumns)
{
    const CliRun r = kin1({"--db", database, "--person", "10", "--format", "json"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The parse error is checked so that malformed output fails with the output printed, not as an
    // empty list.
    QJsonParseError error;
    const QJsonArray rows = QJsonDocument::fromJson(r.out.toUtf8(), &error).array();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
    QStringList got;
    for (const QJsonValue& v : rows) {
        const QJsonObject o = v.toObject();
        got << o["LISTE"].toString() + " " + QString::number(o["BLKISIKODU"].toInt()) + " " + o["DURUM"].toString()
                   + " " + o["BABA_ADI_2"].toString();
    }
    got.sort();
    // Seen from 10, both children are her own, while 3 saw 11 as a step-child. BABA_ADI_2 holds
    // each child's father as "AD SOYAD".
    EXPECT_EQ(got, (QStringList{"cocuk 11 Öz Orhan Ak", "cocuk 9 Öz Ali Kaya"}));

    // For person 6, the CSV header starts with the same six columns as the TSV.
    const CliRun csv = kin1({"--db", database, "--person", "6", "--format", "csv"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err.toStdString();
    EXPECT_TRUE(csv.out.startsWith("LISTE,DURUM,AD,SOYAD,ANNE_ADI_2,BABA_ADI_2,")) << csv.out.toStdString();
    // Parent rows leave ANNE_ADI_2 and BABA_ADI_2 empty, hence the run of commas.
    EXPECT_TRUE(csv.out.contains("ebeveyn,Öz Anne,Hatice,Şahin,,,")) << csv.out.toStdString();
    // Ali shares only the father with 6, and his row names both of his own parents.
    EXPECT_TRUE(csv.out.contains("kardes,Babadan Öz,Ali,Kaya,Emine Çelik,Ahmet Kaya,")) << csv.out.toStdString();
}

TEST_F(Kin1Cli, RefusalsAreTurkishWithTheirExitCodes)
{
    struct Case {
        QStringList args;
        int exitCode;
        QString message;
    };
    // Exit 1 for a key that matches no one and for a database file that does not exist. The path
    // under home is never created. Exit 2 for a missing, valueless, non-numeric or negative
    // --person.
    const Case cases[] = {
        {{"--db", database, "--person", "99"}, 1, "Kişi bulunamadı : 99"},
        {{"--db", database}, 2, "--person ANAHTAR gerekli"},
        {{"--db", database, "--person", "abc"}, 2, "Geçersiz kişi anahtarı : abc"},
        {{"--db", database, "--person", "-3"}, 2, "Geçersiz kişi anahtarı : -3"},
        {{"--db", database, "--person"}, 2, "--person seçeneğinin değeri eksik."},
        {{"--db", home.path() + "YOK.FDB", "--person", "3"}, 1, "Veritabanı dosyası bulunamadı"},
    };
    for (const Case& c : cases) {
        const CliRun r = kin1(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        // A refusal writes nothing to stdout, so a script reading the table never gets partial
        // rows.
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
}

} // namespace
