// tavrion-cli edevlet: the plan of an e-Devlet ancestry report as TSV or JSON, --dry-run writing
// nothing, the write with its summary, and a file that is no report.
#include "cli_runner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Resolves a report file under tests/fixtures/edevlet in the source tree.
QString fixture(const char* name) { return testenv::sourcePath(u("tests/fixtures/edevlet/") + u(name)); }

// Counts the rows in KISI through the embedded connection.
int persons(const QString& database)
{
    return testenv::queryValue(database, fixtures::embeddedParams(), "SELECT COUNT(*) FROM KISI").toInt();
}

} // namespace

TEST(CliEdevlet, DryRunPrintsThePlanThenTheWriteAddsIt)
{
    TempHome home;
    // The database file is only named here; it is never created in advance.
    const QString database = home.path() + "yeni.fdb";
    const CliRun dry = runCli({"edevlet", fixture("soy-kenan.pdf"), "--db", database, "--dry-run"});
    ASSERT_EQ(dry.exitCode, 0) << dry.err.toStdString();
    const QStringList lines = dry.out.split(u("\n"), Qt::SkipEmptyParts);
    // A header plus one row for each of the 18 persons the plan would add.
    ASSERT_EQ(lines.size(), 19) << dry.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith(u("KIMLIK\tSIRA\tYAKINLIK\tSONUC")));
    EXPECT_EQ(lines[1].split(u("\t")).mid(0, 7),
              (QStringList{u("r1"), u("1"), u("Kendisi"), u("yeni"), QString(), u("Kenan"), u("Işık")}));
    // The plan's totals and its warnings go to standard error, and the table to standard output.
    EXPECT_TRUE(dry.err.contains(u("Deneme: 18 kişi eklenecek, 0 kişi eşleşecek, 19 ebeveyn bağı kurulacak")))
        << dry.err.toStdString();
    EXPECT_TRUE(dry.err.contains(u("Uyarı: Sıra 7: doğum tarihi yalnızca yıl: 1890")));
    // The dry run leaves KISI empty.
    EXPECT_EQ(persons(database), 0);

    // The write reads the text form of the same report and adds the 18 persons and 19 parent links
    // that the PDF plan promised.
    const CliRun write = runCli({"edevlet", fixture("soy-kenan.txt"), "--db", database});
    ASSERT_EQ(write.exitCode, 0) << write.err.toStdString();
    EXPECT_TRUE(write.err.contains(u("18 kişi eklendi, 0 kişi eşleşti, 19 ebeveyn bağı kuruldu")));
    EXPECT_EQ(persons(database), 18);

    // The wife's report as JSON: her children are found.
    const CliRun json =
        runCli({"edevlet", fixture("soy-sevgi.txt"), "--db", database, "--dry-run", "--format", "json"});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    // The JSON output is an array of objects keyed by the same column names as the TSV.
    const QJsonArray rows = QJsonDocument::fromJson(json.out.toUtf8()).array();
    ASSERT_EQ(rows.size(), 8) << json.out.toStdString();
    // Emre was written by the first report, so the second report matches him by name, surname and
    // birth date instead of adding him.
    EXPECT_EQ(rows[3].toObject().value(u("AD")).toString(), u("Emre"));
    EXPECT_EQ(rows[3].toObject().value(u("SONUC")).toString(), u("eşleşti"));
    EXPECT_EQ(rows[3].toObject().value(u("NEDEN")).toString(), u("ad, soyad ve doğum tarihi aynı"));
}

TEST(CliEdevlet, NoReportAndMissingFileAreRefused)
{
    TempHome home;
    const QString database = home.path() + "yeni.fdb";
    // An encrypted PDF fails with exit 1, and the message says that nothing was changed.
    const CliRun locked = runCli({"edevlet", fixture("kilitli.pdf"), "--db", database});
    EXPECT_EQ(locked.exitCode, 1);
    EXPECT_TRUE(locked.err.contains(u("şifreli"))) << locked.err.toStdString();
    EXPECT_TRUE(locked.err.contains(u("değişiklik yapılmadı")));
    const CliRun usage = runCli({"edevlet", "--db", database});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_TRUE(usage.err.contains(u("soy belgesi dosyası belirtilmedi"))) << usage.err.toStdString();
    // --dry-run is refused with exit code 2 by a command that does not take it.
    const CliRun misplaced = runCli({"info", "--db", database, "--dry-run"});
    EXPECT_EQ(misplaced.exitCode, 2);
}
