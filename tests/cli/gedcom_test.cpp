// tavrion-cli import and export of GEDCOM files as processes.
#include "cli_runner.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

QString fixture(const char* name) { return testenv::sourcePath(u("tests/fixtures/gedcom/") + u(name)); }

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
    const CliRun r = runCli({"import", fixture("own_ancestor.ged"), "--db", database});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(u("veritabanında değişiklik yapılmadı"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(u("Satır 3: Ali Kaya (@I1@) kendi atası olarak kayıtlı"))) << r.err.toStdString();
    EXPECT_EQ(names(database), u("Ali"));

    const CliRun usage = runCli({"import", "--db", database});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_TRUE(usage.err.contains(u("GEDCOM dosyası belirtilmedi"))) << usage.err.toStdString();
}
