// tavrion-cli users: the program users with their flags and whether the server has the account.
#include "cli_runner.h"

#include "fb/Firebird.h"
#include "fb/Services.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <sys/stat.h>

namespace {

// Builds a fresh database on the server with two PERSONEL rows, of which only the first has a
// server account. It then checks three things: the tab-separated listing that `users` prints, that
// `--host` is refused for `info`, and the error given for a local file.
TEST(CliUsers, FlagsAndServerAccountsWithoutPasswords)
{
    if (!testenv::serverAvailable() || testenv::adminPassword().isEmpty())
        GTEST_SKIP() << "no server on 127.0.0.1:3050";
    // A random eight-character suffix gives each run its own folder. The chmod opens the folder to
    // every user, so the server process can create the database file in it.
    const QString folder =
        testenv::serverScratchDir() + "/cliusers-" + QUuid::createUuid().toString(QUuid::Id128).left(8);
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0777);
    const QString database = "127.0.0.1:" + folder + "/KUSAK.FDB";
    // The WIN1254 connection character set carries the Turkish letters in the inserted names, such
    // as ı and Ş, into and out of the database.
    const QStringList admin = {"user_name=SYSDBA", "password=" + testenv::adminPassword(), "lc_ctype=WIN1254"};
    createEmptyDatabase(database, admin);
    // Only withAccount is added to the server below. `without` exists only as a PERSONEL row,
    // which is why its last column is expected to be 0.
    const QString withAccount = "TVC_" + QUuid::createUuid().toString(QUuid::Id128).left(8).toUpper();
    const QString without = withAccount + "_Y";
    fb::Service service("127.0.0.1", "SYSDBA", testenv::adminPassword());
    service.addUser({withAccount, "gizli", {}, {}, {}});
    // Drop deletes the server account when the test ends, even when an ASSERT returns early.
    // deleteUser errors are swallowed because a destructor must not throw.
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
    // The second row leaves USERPWD and the three G_ columns unset, so they print as empty fields
    // between tabs.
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
    // One header line plus one line per PERSONEL row; SkipEmptyParts drops the empty piece after
    // the final newline.
    ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
    EXPECT_EQ(lines[0], "BLPERKODU\tUSERNAME\tADI\tSOYADI\tG_INSERT\tG_UPDATE\tG_DELETE\tSUNUCU_HESABI");
    // Columns follow the header order and USERPWD is not among them. SUNUCU_HESABI is 1 because
    // withAccount exists on the server.
    EXPECT_EQ(lines[1], "1\t" + withAccount + "\tAli\tYılmaz\t1\t0\t1\t1");
    EXPECT_EQ(lines[2], "2\t" + without + "\tVeli\tŞen\t\t\t\t0");
    // The password stored in USERPWD, which is also the server account's password, must not appear
    // anywhere in the output.
    EXPECT_FALSE(r.out.contains("gizli"));

    const CliRun wrongHost =
        runCli({"info", "--db", database, "--host", "127.0.0.1", "--password", testenv::adminPassword()});
    // Exit code 2 marks a refused option combination, as distinct from the code 1 that the runtime
    // failure below returns.
    EXPECT_EQ(wrongHost.exitCode, 2);
    EXPECT_TRUE(wrongHost.err.contains("--host seçeneği yalnızca backup, restore ve users"))
        << wrongHost.err.toStdString();

    // A file of this computer while its server runs: the server keeps the accounts for itself,
    // and the message says how to reach them instead of the engine's lock error alone.
    TempHome fileHome;
    const QString file = CreateCliDatabase(fileHome, {});
    const CliRun local = runCli({"users", "--db", file});
    EXPECT_EQ(local.exitCode, 1);
    EXPECT_TRUE(local.err.contains("--host 127.0.0.1")) << local.err.toStdString();
}

} // namespace

namespace {

// The new password typed on standard input, twice.
CliRun runCliWithInput(const QStringList& arguments, const QByteArray& input)
{
    QProcess p;
    p.start(QStringLiteral(TAVRION_CLI_PATH), arguments);
    EXPECT_TRUE(p.waitForStarted(-1));
    // Closing the write channel gives the program end of file after `input`, so a read for a
    // missing second line cannot wait forever.
    p.write(input);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(-1)) << arguments.join(' ').toStdString();
    // A crash or kill reports -1 instead of an exit code, so it never matches an expected code.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Creates a server account with password eski_1 and runs the `passwd` cases in order. Each case
// starts from the password the previous one left in force, so their order matters.
TEST(CliPasswd, AServerLoginChangesItsOwnPassword)
{
    if (!testenv::serverAvailable() || testenv::adminPassword().isEmpty())
        GTEST_SKIP() << "no server on 127.0.0.1:3050";
    const QString folder =
        testenv::serverScratchDir() + "/clipasswd-" + QUuid::createUuid().toString(QUuid::Id128).left(8);
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0777);
    const QString database = "127.0.0.1:" + folder + "/KUSAK.FDB";
    const QStringList admin = {"user_name=SYSDBA", "password=" + testenv::adminPassword(), "lc_ctype=WIN1254"};
    createEmptyDatabase(database, admin);
    const QString name = "TVW_" + QUuid::createUuid().toString(QUuid::Id128).left(8).toUpper();
    fb::Service service("127.0.0.1", "SYSDBA", testenv::adminPassword());
    service.addUser({name, "eski_1", {}, {}, {}});
    struct Drop {
        fb::Service& s;
        QString name;
        ~Drop()
        {
            try {
                s.deleteUser(name);
            } catch (...) {}
        }
    } drop{service, name};
    // Whether the server takes the password (0) or not.
    auto info = [&](const QString& password) {
        // Returns 1 for any fb::Error, so a refused password and any other connection failure both
        // count as "not taken".
        fb::Database db;
        db.setDatabaseName(database);
        db.setParams({"user_name=" + name, "password=" + password});
        try {
            db.open();
            db.close();
            return 0;
        } catch (const fb::Error&) {
            return 1;
        }
    };

    // `said` is searched in stdout and stderr together. `inForce` is the password that must open
    // the database after the case.
    struct Case {
        const char* what;
        QStringList arguments;
        QByteArray input;
        int exitCode;
        const char* said;
        const char* inForce;
    };
    const QStringList base = {"passwd", "--db", database, "--user", name};
    // The three failing cases come first and must leave eski_1 in force. Then standard input
    // changes it to yeni_2, and the command line changes it to yeni_3, which requires yeni_2 as
    // --password.
    const Case cases[] = {
        {"a wrong old password",
         base + QStringList{"--password", "yanlis", "--new-password", "yeni_2"},
         {},
         1,
         "Hatalı Eski Şifre...",
         "eski_1"},
        {"two different lines", base + QStringList{"--password", "eski_1"}, "yeni_2\nyeni_3\n", 1,
         "Girdiğiniz yeni şifreler uyumsuz.", "eski_1"},
        {"an embedded file",
         {"passwd", "--db", folder + "/KUSAK.FDB", "--new-password", "x"},
         {},
         1,
         "yalnızca sunucu üzerinden",
         "eski_1"},
        {"two equal lines", base + QStringList{"--password", "eski_1"}, "yeni_2\nyeni_2\n", 0, "Şifreniz değiştirildi.",
         "yeni_2"},
        {"on the command line",
         base + QStringList{"--password", "yeni_2", "--new-password", "yeni_3"},
         {},
         0,
         "Şifreniz değiştirildi.",
         "yeni_3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases with an empty `input` still close standard input at once, so nothing can block
        // waiting for typed lines.
        const CliRun r = runCliWithInput(c.arguments, c.input);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_TRUE((r.out + r.err).contains(QString::fromUtf8(c.said))) << (r.out + r.err).toStdString();
        EXPECT_EQ(info(QString::fromUtf8(c.inForce)), 0);
    }
    // Once the changes have gone through, the original password must be refused.
    EXPECT_NE(info("eski_1"), 0);
}

} // namespace
