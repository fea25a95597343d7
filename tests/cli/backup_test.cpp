// tavrion-cli backup and restore as processes, on the program's data folder.
#include "cli_runner.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "fb/Firebird.h"
#include "fb/FbError.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Joins every AD value of KISI in key order into one comma-separated string, so two rows with keys
// 1 and 2 give their two names as "first,second"; comparing this string shows both the rows and
// their order.
QString names(const QString& database)
{
    return testenv::queryValue(database, fixtures::embeddedParams(),
                               "SELECT LIST(AD, ',') FROM (SELECT AD FROM KISI ORDER BY BLKISIKODU)")
        .toString();
}

} // namespace

// The whole path runs through separate CLI processes: back up the data folder, empty the table,
// restore, then corrupt the backup and check that a failed restore leaves the database as it was.
TEST(CliBackup, BackupThenRestoreTheDataFolder)
{
    TempHome home;
    // TempHome's path is joined without a separator here, so it evidently ends in one; the
    // database lives in a Data folder beneath it.
    const QString data = home.path() + "Data";
    QDir().mkpath(data);
    const QString database = data + "/KUSAK.FDB";
    createEmptyDatabase(database, fixtures::embeddedParams());
    testenv::executeStatements(
        database, fixtures::embeddedParams(),
        {"INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, CINSIYET) VALUES (1, 'KS1', 'Ali', '0')",
         "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, CINSIYET) VALUES (2, 'KS2', 'Veli', '0')"});
    // The backup root is not created here; the backup command is left to create it.
    const QString root = home.path() + "Yedek";

    // No --from is given; the checks below show that the Data folder under the test home is the
    // one that gets backed up.
    const CliRun made = runCli({"backup", "--to", root});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    EXPECT_TRUE(made.out.contains(QString::fromUtf8("Yedekleme işlemi tamamlandı..."))) << made.out.toStdString();
    // Each backup run makes one subfolder under the root. Its name is read back, not predicted, so
    // exactly one must exist.
    const QStringList sets = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(sets.size(), 1);
    const QString set = root + "/" + sets[0];
    // A set holds the database backup KUSAK.IBK and a single BACKUP_*.IBD info file. A copy of
    // that info file also lands in Data/BACKUPINF.
    EXPECT_TRUE(QFile::exists(set + "/KUSAK.IBK"));
    EXPECT_EQ(QDir(set).entryList({"BACKUP_*.IBD"}).size(), 1);
    EXPECT_EQ(QDir(data + "/BACKUPINF").entryList({"*.IBD"}).size(), 1);

    // Emptying the table gives the restore a visible effect: the names can only come back from the
    // set.
    testenv::executeStatements(database, fixtures::embeddedParams(), {"DELETE FROM KISI"});
    const CliRun restored = runCli({"restore", "--set", set});
    ASSERT_EQ(restored.exitCode, 0) << restored.err.toStdString();
    EXPECT_TRUE(restored.out.contains(QString::fromUtf8("Geri Yükleme işlemi tamamlandı...")))
        << restored.out.toStdString();
    // Both inserted rows are back, in key order.
    EXPECT_EQ(names(database), "Ali,Veli");

    // A broken backup: exit code 1, a Turkish reason, the database as it was.
    QFile broken(set + "/KUSAK.IBK");
    // Truncating and writing 3000 'z' bytes leaves a KUSAK.IBK that still exists but cannot be a
    // valid backup. The restore must get past the file checks and fail in the engine.
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write(QByteArray(3000, 'z'));
    broken.close();
    const CliRun failed = runCli({"restore", "--set", set});
    // Exit code 1 marks a run-time failure; the usage errors in the next test exit with 2.
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.err.contains(QString::fromUtf8("Geri Yüklemede bir sorun ile karşılaşıldı...")))
        << failed.err.toStdString();
    // The rows restored earlier are still there, so the failed restore did not touch the live
    // database first.
    EXPECT_EQ(names(database), "Ali,Veli");
}

// Exit code 2 is for arguments that cannot be used at all; exit code 1 is for arguments that are
// well formed but point at missing files or folders.
TEST(CliBackup, FailuresAreExplained)
{
    TempHome home;
    // The Data folder is created empty, with no database, so the first case has nothing to back
    // up. The second folder exists but holds no info file.
    QDir().mkpath(home.path() + "Data");
    QDir().mkpath(home.path() + "bos");
    struct Case {
        QStringList arguments;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {{"backup", "--to", home.path() + "Yedek"}, 1, "Yedeklenecek dosya bulunamadı..."},
        {{"backup"}, 2, "--to DİZİN gerekli"},
        {{"restore"}, 2, "--set DİZİN gerekli"},
        {{"restore", "--set", home.path() + "yok"}, 1, "Yedek dizini bulunamadı"},
        {{"restore", "--set", home.path() + "bos"}, 1, "Geri Yükleme için Hedef bilgi dosyası bulunamadı..."},
        {{"list", "--db", "x.fdb", "--to", "y"}, 2, "--to seçeneği yalnızca backup ve restore"},
        // What one of the two commands takes is refused by the other, not ignored.
        {{"backup", "--to", "y", "--force-disconnect"}, 2, "--force-disconnect seçeneği backup komutuyla kullanılmaz"},
        {{"restore", "--set", "y", "--overwrite"}, 2, "--overwrite seçeneği restore komutuyla kullanılmaz"},
        {{"backup", "--to", "y", "--db", "x.fdb"}, 2, "--db seçeneği backup komutuyla kullanılmaz"},
    };
    // Each case runs its own process. The joined arguments in the message show which case failed.
    for (const Case& c : cases) {
        const CliRun r = runCli(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message)))
            << c.arguments.join(' ').toStdString() << ": " << r.err.toStdString();
    }
}

// With TAVRION_HOME and XDG_DATA_HOME removed and HOME pointed at a temporary folder, the info
// copy must go under HOME/.local/share/tavrion, not next to the executable.
TEST(CliBackup, WithoutTavrionHomeTheInfoCopyGoesIntoTheUsersDataFolder)
{
    QTemporaryDir home;
    // QTemporaryDir's path has no trailing separator, unlike TempHome's, hence the leading slash.
    const QString data = home.path() + "/Aile";
    QDir().mkpath(data);
    createEmptyDatabase(data + "/KUSAK.FDB", fixtures::embeddedParams());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("TAVRION_HOME");
    env.remove("XDG_DATA_HOME");
    env.insert("HOME", home.path());
    // The BACKUPINF folder beside the program binary. Its *.IBD list is taken before the run and
    // compared after it, which proves that nothing was written there even if earlier runs left
    // files.
    const QString besideProgram = QFileInfo(TAVRION_CLI_PATH).absolutePath() + "/Data/BACKUPINF";
    const QStringList before = QDir(besideProgram).entryList({"*.IBD"});
    const CliRun r = runCli({"backup", "--from", data, "--to", home.path() + "/Yedek"}, env);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(QDir(home.path() + "/.local/share/tavrion/Data/BACKUPINF").entryList({"*.IBD"}).size(), 1);
    EXPECT_EQ(QDir(besideProgram).entryList({"*.IBD"}), before);
    // The help text names the same fallback path that the run used.
    EXPECT_TRUE(runCli({"--help"}).out.contains("~/.local/share/tavrion/Data/BACKUPINF"));
}

// CI runs as root, who reads every file: the modes are checked as an ordinary user's backup.
TEST(CliBackup, AnOrdinaryUsersSetIsHisAlone)
{
    // An account without a home folder and with a nologin shell; the CLI is run as this user
    // through runuser.
    const QString user = "tavrionsinama";
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run the backup as an ordinary user";
    // useradd runs only when id reports that the account is missing. If the account is missing and
    // cannot be created, the test is skipped.
    if (QProcess::execute("id", {"-u", user}) != 0
        && QProcess::execute("useradd", {"--no-create-home", "--shell", "/usr/sbin/nologin", user}) != 0)
        GTEST_SKIP() << "no ordinary user to check with";
    TempHome home;
    const QString data = home.path() + "Data";
    QDir().mkpath(data);
    createEmptyDatabase(data + "/KUSAK.FDB", fixtures::embeddedParams());
    // "user:" gives the tree to the user and to that user's login group, so the backup process can
    // read the database and write the backup root.
    ASSERT_EQ(QProcess::execute("chown", {"-R", user + ":", home.path()}), 0);
    ::chmod(QFile::encodeName(home.path()).constData(), 0755);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TAVRION_HOME", home.path());
    env.insert("HOME", home.path());
    QProcess p;
    p.setProcessEnvironment(env);
    // sh -c sets umask 022, which would leave new files at 0644 and new folders at 0755, then
    // execs the CLI, with $0 as the program path and "$@" as its arguments. Modes stricter than
    // that umask must therefore come from the program itself.
    p.start("runuser", {"-u", user, "--", "sh", "-c", "umask 022; exec \"$0\" \"$@\"", TAVRION_CLI_PATH, "backup",
                        "--to", home.path() + "Yedek"});
    // Waits with no timeout; a hung backup hangs the test rather than failing it early.
    ASSERT_TRUE(p.waitForFinished(-1));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    const QStringList sets = QDir(home.path() + "Yedek").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(sets.size(), 1);
    const QString set = home.path() + "Yedek/" + sets[0];
    const QStringList infos = QDir(set).entryList({"BACKUP_*.IBD"});
    ASSERT_EQ(infos.size(), 1);
    struct Case {
        QString path;
        int mode;
    };
    // Folders of the set and of BACKUPINF must be 0700, and the backup and info files 0600, both
    // in the set and in the copy under Data.
    const Case cases[] = {
        {set, 0700},
        {set + "/KUSAK.IBK", 0600},
        {set + "/" + infos[0], 0600},
        {data + "/BACKUPINF", 0700},
        {data + "/BACKUPINF/" + infos[0], 0600},
    };
    for (const Case& c : cases) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(c.path).constData(), &st), 0) << c.path.toStdString();
        // Masking with 07777 drops the file-type bits of st_mode and keeps the permission, setuid,
        // setgid and sticky bits.
        EXPECT_EQ(int(st.st_mode & 07777), c.mode) << c.path.toStdString();
        // A non-root owner shows that the file was created by the ordinary user's process and not
        // afterwards by the root test.
        EXPECT_NE(st.st_uid, 0u) << c.path.toStdString() << " was not written by the user";
    }
    // Another account of the computer cannot read the backup.
    EXPECT_NE(QProcess::execute("runuser", {"-u", "nobody", "--", "cat", set + "/KUSAK.IBK"}), 0);
}

TEST(CliBackup, ThroughTheLocalServer)
{
    // Needs a Firebird server listening on the local address.
    if (!testenv::serverAvailable())
        GTEST_SKIP() << "no server on 127.0.0.1:3050";
    TempHome home;
    // A millisecond timestamp makes the folder name unique per run, inside a scratch folder that
    // the server can reach.
    const QString base = testenv::serverScratchDir() + "/cli" + QString::number(QDateTime::currentMSecsSinceEpoch());
    const QString data = base + "/Data";
    QDir().mkpath(data);
    // The flag value 0x7777 sets read, write and execute for owner, user, group and others, so any
    // account, the server's included, can create the database file there.
    QFile::setPermissions(data, QFileDevice::Permissions(0x7777));
    // The "host:" prefix makes this a server name, so the database is opened through the server
    // and not the embedded engine.
    const QString database = "127.0.0.1:" + data + "/KUSAK.FDB";
    const QStringList params = {"user_name=SYSDBA", "password=" + testenv::adminPassword(), "lc_ctype=WIN1254"};
    createEmptyDatabase(database, params);
    testenv::executeStatements(database, params,
                               {"INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, CINSIYET) VALUES (1, 'KS1', 'Ali', '0')"});
    // The same host and password options are appended to every CLI call in this test.
    const QStringList account = {"--host", "127.0.0.1", "--password", testenv::adminPassword()};

    const CliRun made = runCli(QStringList{"backup", "--from", data, "--to", base + "/Yedek"} + account);
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    const QStringList sets = QDir(base + "/Yedek").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(sets.size(), 1);

    testenv::executeStatements(database, params, {"DELETE FROM KISI"});
    const CliRun restored = runCli(QStringList{"restore", "--set", base + "/Yedek/" + sets[0]} + account);
    ASSERT_EQ(restored.exitCode, 0) << restored.err.toStdString();
    EXPECT_EQ(testenv::queryValue(database, params, "SELECT LIST(AD) FROM KISI").toString(), "Ali");

    // Another workstation attached and writing: the restore names it and changes nothing; with
    // --force-disconnect its session is ended and every later connection sees the backup.
    {
        // This connection belongs to the test process and stays open for the whole block, playing
        // another workstation attached to the database.
        fb::Database other;
        other.setDatabaseName(database);
        other.setParams(params);
        other.open();
        // Each call inserts one row under its own committed transaction, so the connection counts
        // as writing and not just attached.
        auto add = [&](int key) {
            fb::Transaction tr(other);
            tr.start();
            other.executeImmediate(tr, QStringLiteral("INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, CINSIYET) VALUES "
                                                      "(%1, 'KS%1', 'Oturum%1', '0')")
                                           .arg(key));
            tr.commit();
        };
        add(2);
        const QStringList restore = QStringList{"restore", "--set", base + "/Yedek/" + sets[0]} + account;
        // The restore must refuse while the other session exists.
        const CliRun busy = runCli(restore);
        EXPECT_EQ(busy.exitCode, 1);
        EXPECT_TRUE(busy.err.contains(QString::fromUtf8("başka oturumlar kullanıyor"))) << busy.err.toStdString();
        // The message names the other session's user, its address and its process id; that id is
        // this test's own, since this process holds the connection.
        EXPECT_TRUE(busy.err.contains("SYSDBA (127.0.0.1")) << busy.err.toStdString();
        EXPECT_TRUE(busy.err.contains(QString::fromUtf8("süreç ") + QString::number(::getpid())))
            << busy.err.toStdString();
        EXPECT_TRUE(busy.err.contains("--force-disconnect")) << busy.err.toStdString();
        EXPECT_FALSE(busy.out.contains(QString::fromUtf8("Geri Yükleme işlemi tamamlandı")));
        // The connection still works after the refusal. The count of 3 (the restored row plus keys
        // 2 and 3) shows that the refused restore changed nothing.
        add(3);
        EXPECT_EQ(testenv::queryValue(database, params, "SELECT COUNT(*) FROM KISI").toInt(), 3);

        const CliRun forced = runCli(restore + QStringList{"--force-disconnect"});
        ASSERT_EQ(forced.exitCode, 0) << forced.err.toStdString();
        // After the forced restore the old session has been ended, so any further write through it
        // throws.
        EXPECT_THROW(add(4), fb::Error);
        // The ended connection is dropped here, before the checks below.
        other.forceClose();
        // Only the backed-up row remains: rows 2 and 3, written after the backup, are gone.
        EXPECT_EQ(testenv::queryValue(database, params, "SELECT LIST(AD) FROM KISI").toString(), "Ali");
        // The restore leaves no extra file in the data folder beside the database.
        EXPECT_EQ(QDir(data).entryList(QDir::Files), QStringList({"KUSAK.FDB"}));
    }

    // A wrong password makes the backup fail with exit code 1 and a reason on stderr.
    const CliRun refused =
        runCli({"backup", "--from", data, "--to", base + "/Yedek2", "--host", "127.0.0.1", "--password", "yanlis"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("Yedekleme yapılamadı")) << refused.err.toStdString();
}
