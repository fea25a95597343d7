// tavrion-cli import and export of GEDCOM files as processes.
#include "cli_runner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

QString fixture(const char* name) { return testenv::sourcePath(u("tests/fixtures/gedcom/") + u(name)); }

int modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

QString names(const QString& database)
{
    return testenv::queryValue(database, fixtures::embeddedParams(),
                               "SELECT LIST(AD, ',') FROM (SELECT AD FROM KISI ORDER BY BLKISIKODU)")
        .toString();
}

} // namespace

TEST(CliGedcom, ImportIntoANewDatabaseThenExport)
{
    TempHome home;
    // A copy beside which the report is written.
    QDir().mkpath(home.path() + "in/resimler");
    QFile::copy(fixture("family.ged"), home.path() + "in/aile.ged");
    QFile::copy(fixture("resimler/ahmet.bmp"), home.path() + "in/resimler/ahmet.bmp");
    const QString database = home.path() + "yeni.fdb";

    const CliRun in = runCli({"import", home.path() + "in/aile.ged", "--db", database});
    ASSERT_EQ(in.exitCode, 0) << in.err.toStdString();
    EXPECT_TRUE(in.out.contains(u("Kişi      : 9"))) << in.out.toStdString();
    EXPECT_TRUE(in.out.contains(u("Çift      : 4"))) << in.out.toStdString();
    EXPECT_TRUE(in.out.contains(u("Fotoğraf  : 1"))) << in.out.toStdString();
    EXPECT_TRUE(QFile::exists(home.path() + "in/aile-rapor.txt"));
    EXPECT_EQ(names(database), u("Ahmet,Fatma,Ayşe,Mehmet,Zeynep,Ali,Elif,Hasan,Emine"));

    const CliRun out = runCli({"export", home.path() + "out.ged", "--db", database});
    ASSERT_EQ(out.exitCode, 0) << out.err.toStdString();
    EXPECT_TRUE(out.out.contains(u("Kişi: 9, aile: 4, fotoğraf: 1"))) << out.out.toStdString();
    QFile f(home.path() + "out.ged");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.startsWith(u("0 HEAD\n1 SOUR TAVRION\n"))) << text.left(200).toStdString();
    EXPECT_TRUE(
        text.contains(u("1 NAME Ahmet /Yılmaz/\n2 GIVN Ahmet\n2 SURN Yılmaz\n2 NICK Deli\n1 SEX M\n1 REFN A-001\n")));
    EXPECT_TRUE(QFile::exists(home.path() + "out_resimler/I1.bmp"));
}

TEST(CliGedcom, BrokenFileChangesNothingAndSaysWhichLine)
{
    TempHome home;
    const QString database =
        CreateCliDatabase(home, {"INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD) VALUES (1, 'K1', 'Ali')"});
    const CliRun r = runCli({"import", fixture("truncated.ged"), "--db", database});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(u("veritabanında değişiklik yapılmadı"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(u("Satır 8: dosya yarıda kesilmiş"))) << r.err.toStdString();
    EXPECT_EQ(names(database), u("Ali"));

    const CliRun usage = runCli({"import", "--db", database});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_TRUE(usage.err.contains(u("GEDCOM dosyası belirtilmedi"))) << usage.err.toStdString();
}

// An ancestry cycle costs the link that closes it: the persons come in, the summary names it.
TEST(CliGedcom, ACycleDropsTheLinkThatClosesItAndImportsTheRest)
{
    TempHome home;
    const QString database = CreateCliDatabase(home, {});
    QFile::copy(fixture("own_ancestor.ged"), home.path() + "dongu.ged");
    const CliRun r = runCli({"import", home.path() + "dongu.ged", "--db", database});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(u("Alınmayan bağlantı: 1"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(u("Satır 18: Ali Kaya (@I1@) kendi atası olarak kayıtlı"))) << r.out.toStdString();
    EXPECT_EQ(names(database), u("Ali,Veli"));
    // Veli keeps his father; Ali's link to Veli, written last, is the one left out.
    EXPECT_EQ(testenv::queryValue(database, fixtures::embeddedParams(),
                                  "SELECT COUNT(*) FROM KISI WHERE BABA_KOD IS NOT NULL")
                  .toInt(),
              1);
}

// The report is written before the import commits, never through a link and, where it cannot go
// where it was asked, into the user's own folder, owner-only; when it cannot be written at all
// nothing is imported, and the exit code says so.
TEST(CliGedcom, TheReportGoesSomewhereSafeOrTheImportChangesNothing)
{
    TempHome home;
    const QString database = CreateCliDatabase(home, {});
    QFile::copy(fixture("family.ged"), home.path() + "aile.ged");

    // A folder that cannot hold it (a plain file stands where the folder should be).
    QFile plain(home.path() + "duz");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const CliRun moved =
        runCli({"import", home.path() + "aile.ged", "--rapor", home.path() + "duz/rapor.txt", "--db", database});
    ASSERT_EQ(moved.exitCode, 0) << moved.err.toStdString();
    const QString ownFolder = home.path() + "Data/GEDCOM Raporları/";
    const QStringList own = QDir(ownFolder).entryList(QDir::Files);
    ASSERT_EQ(own.size(), 1) << moved.out.toStdString();
    EXPECT_TRUE(moved.out.contains(ownFolder + own[0])) << moved.out.toStdString();
    EXPECT_EQ(modeOf(ownFolder + own[0]), 0600);
    EXPECT_EQ(modeOf(ownFolder), 0700);
    EXPECT_EQ(testenv::queryValue(database, fixtures::embeddedParams(), "SELECT COUNT(*) FROM KISI").toInt(), 9);

    // A link planted where the report goes: the file it points at is not written.
    QFile victim(home.path() + "kurban.txt");
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.write("dokunulmamalı\n");
    victim.close();
    ASSERT_TRUE(QFile::link(home.path() + "kurban.txt", home.path() + "bag.txt"));
    const CliRun linked = runCli(
        {"import", home.path() + "aile.ged", "--tekrar-ekle", "--rapor", home.path() + "bag.txt", "--db", database});
    ASSERT_EQ(linked.exitCode, 0) << linked.err.toStdString();
    ASSERT_TRUE(victim.open(QIODevice::ReadOnly));
    EXPECT_EQ(victim.readAll(), QByteArray("dokunulmamalı\n"));
    victim.close();
    EXPECT_EQ(QDir(ownFolder).entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(linked.out.contains(u("sembolik bağlantı"))) << linked.out.toStdString();

    // Each import keeps its report beside the file.
    ASSERT_EQ(runCli({"import", home.path() + "aile.ged", "--tekrar-ekle", "--db", database}).exitCode, 0);
    ASSERT_EQ(runCli({"import", home.path() + "aile.ged", "--tekrar-ekle", "--db", database}).exitCode, 0);
    EXPECT_TRUE(QFile::exists(home.path() + "aile-rapor.txt"));
    EXPECT_TRUE(QFile::exists(home.path() + "aile-rapor-2.txt"));
    const int before = testenv::queryValue(database, fixtures::embeddedParams(), "SELECT COUNT(*) FROM KISI").toInt();

    // Neither the asked place nor the user's own folder: nothing is imported, exit 1 says so.
    QDir(ownFolder).removeRecursively();
    QFile blocker(home.path() + "Data/GEDCOM Raporları");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const CliRun refused = runCli({"import", home.path() + "aile.ged", "--tekrar-ekle", "--rapor",
                                   home.path() + "duz/rapor.txt", "--db", database});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(u("Rapor dosyası yazılamadı"))) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(u("veritabanında değişiklik yapılmadı"))) << refused.err.toStdString();
    EXPECT_EQ(testenv::queryValue(database, fixtures::embeddedParams(), "SELECT COUNT(*) FROM KISI").toInt(), before);
}

// The same file again: the persons already there are recognised and nothing is added unless
// asked for.
TEST(CliGedcom, ImportingTheSameFileAgainAsksFirst)
{
    TempHome home;
    const QString database = CreateCliDatabase(home, {});
    QFile::copy(fixture("family.ged"), home.path() + "aile.ged");
    ASSERT_EQ(runCli({"import", home.path() + "aile.ged", "--db", database}).exitCode, 0);
    const CliRun again = runCli({"import", home.path() + "aile.ged", "--db", database});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains(u("Dosyadaki 9 kişiden 9 kişi veritabanında zaten var"))) << again.err.toStdString();
    EXPECT_TRUE(again.err.contains(u("--tekrar-ekle"))) << again.err.toStdString();
    EXPECT_EQ(testenv::queryValue(database, fixtures::embeddedParams(), "SELECT COUNT(*) FROM KISI").toInt(), 9);
    EXPECT_FALSE(QFile::exists(home.path() + "aile-rapor-2.txt"));
    const CliRun forced = runCli({"import", home.path() + "aile.ged", "--tekrar-ekle", "--db", database});
    EXPECT_EQ(forced.exitCode, 0) << forced.err.toStdString();
    EXPECT_EQ(testenv::queryValue(database, fixtures::embeddedParams(), "SELECT COUNT(*) FROM KISI").toInt(), 18);
    EXPECT_TRUE(QFile::exists(home.path() + "aile-rapor-2.txt"));
}
