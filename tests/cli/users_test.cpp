// tavrion-cli users: the program users with their flags and whether the server has the account.
#include "cli_runner.h"

#include "fb/Services.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <sys/stat.h>

namespace {

TEST(CliUsers, FlagsAndServerAccountsWithoutPasswords)
{
    if (!testenv::serverAvailable() || testenv::adminPassword().isEmpty())
        GTEST_SKIP() << "no server on 127.0.0.1:3050";
    const QString folder =
        testenv::serverScratchDir() + "/cliusers-" + QUuid::createUuid().toString(QUuid::Id128).left(8);
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0777);
    const QString database = "127.0.0.1:" + folder + "/KUSAK.FDB";
    const QStringList admin = {"user_name=SYSDBA", "password=" + testenv::adminPassword(), "lc_ctype=WIN1254"};
    createEmptyDatabase(database, admin);
    const QString withAccount = "TVC_" + QUuid::createUuid().toString(QUuid::Id128).left(8).toUpper();
    const QString without = withAccount + "_Y";
    fb::Service service("127.0.0.1", "SYSDBA", testenv::adminPassword());
    service.addUser({withAccount, "gizli", {}, {}, {}});
    struct Drop {
        fb::Service& s;
        QString name;
        ~Drop()
        {
            try {
                s.deleteUser(name);
            } catch (...) {}
        }
    } drop{service, withAccount};
    testenv::executeStatements(
        database, admin,
        {QString("INSERT INTO PERSONEL (BLPERKODU, USERNAME, ADI, SOYADI, USERPWD, G_INSERT, G_UPDATE, G_DELETE) "
                 "VALUES (1, '%1', 'Ali', 'Yılmaz', 'gizli', '1', '0', '1')")
             .arg(withAccount),
         QString("INSERT INTO PERSONEL (BLPERKODU, USERNAME, ADI, SOYADI) VALUES (2, '%1', 'Veli', 'Şen')")
             .arg(without)});

    const CliRun r = runCli({"users", "--db", database, "--password", testenv::adminPassword()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
    EXPECT_EQ(lines[0], "BLPERKODU\tUSERNAME\tADI\tSOYADI\tG_INSERT\tG_UPDATE\tG_DELETE\tSUNUCU_HESABI");
    EXPECT_EQ(lines[1], "1\t" + withAccount + "\tAli\tYılmaz\t1\t0\t1\t1");
    EXPECT_EQ(lines[2], "2\t" + without + "\tVeli\tŞen\t\t\t\t0");
    EXPECT_FALSE(r.out.contains("gizli"));

    const CliRun wrongHost =
        runCli({"info", "--db", database, "--host", "127.0.0.1", "--password", testenv::adminPassword()});
    EXPECT_EQ(wrongHost.exitCode, 2);
    EXPECT_TRUE(wrongHost.err.contains("--host seçeneği yalnızca backup, restore ve users"))
        << wrongHost.err.toStdString();
}

} // namespace
