// Backup sets on real databases: the embedded engine's services and the local server's.
#include "SchemaFixtures.h"
#include "TestSupport.h"

#include "data/BackupSets.h"
#include "data/Schema.h"
#include "fb/Firebird.h"
#include "fb/Services.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QUuid>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace backup;

namespace {

// Fixed clock for every BackupSetsTest job, so each run lands in one set folder. The seconds are
// dropped, so 09:07:30 on 5 March 2024 gives 20240305_0907.
const QDateTime kMorning(QDate(2024, 3, 5), QTime(9, 7, 30));

// A database of the program's schema holding one person per name, keys from 1.
void createPersonDatabase(const QString& name, const QStringList& params, const QStringList& persons)
{
    createEmptyDatabase(name, params);
    // The inserts are collected and run together in one executeStatements call, after
    // createEmptyDatabase has made the schema's tables.
    QStringList rows;
    // Key i + 1 fills both BLKISIKODU and the KS code, so the second name gets key 2 and code
    // 'KS2'.
    for (int i = 0; i < persons.size(); ++i)
        rows << QStringLiteral("INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, CINSIYET) VALUES (%1, 'KS%1', '%2', '0')")
                    .arg(i + 1)
                    .arg(persons[i]);
    testenv::executeStatements(name, params, rows);
}

// LIST over a subquery ordered by key joins the names with commas in key order, which is the form
// the tests compare, such as "Ali,Veli". The parameters default to the embedded ones, so embedded
// tests pass only the path.
QString personNames(const QString& name, const QStringList& params = fixtures::embeddedParams())
{
    return testenv::queryValue(name, params, "SELECT LIST(AD, ',') FROM (SELECT AD FROM KISI ORDER BY BLKISIKODU)")
        .toString();
}

// SHA-1 of the whole file, used only to see whether bytes changed. A file that cannot be opened
// gives an empty array, so two missing files compare equal.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

// ASSERT_TRUE in a void helper returns only from this helper, so the calling test goes on after a
// failed open, with the failure already recorded.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// Lists only plain files, sorted by name, so subfolders never appear and expected lists are
// written in name order.
QStringList fileNames(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

// Each test gets a fresh TempHome and three paths inside it. Only the source folder is made here,
// so tests can see whether RunBackup itself creates the backup root and the central info folder.
class BackupSetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        source = home.path() + "Kaynak";
        root = home.path() + "Yedek";
        central = home.path() + "BACKUPINF";
        QDir().mkpath(source);
    }

    // The pinned clock puts every run of a test into the same minute's set, which the TargetExists
    // and overwrite tests rely on. The account is left at its default, unlike ServerFamily::job.
    BackupJob job(bool overwrite = false) const
    {
        BackupJob j;
        j.sourceFolder = source;
        j.backupRoot = root;
        j.infoFolder = central;
        j.overwrite = overwrite;
        j.now = [] { return kMorning; };
        return j;
    }

    // Declared first, so the TempHome exists before the path fields are set in SetUp.
    TempHome home;
    QString source;
    QString root;
    QString central;
};

// Ali and Veli in a database of the local server, in a scratch folder of its own that the
// server's user may write in; a backup job for it through the server.
struct ServerFamily {
    // Eight hex digits from a fresh UUID make each family's base folder unique, so repeated runs
    // do not share files.
    explicit ServerFamily(const char* prefix)
        : base(testenv::serverScratchDir() + "/" + prefix + QUuid::createUuid().toString(QUuid::Id128).left(8)),
          source(base + "/Data"),
          params({"user_name=SYSDBA", "password=" + testenv::adminPassword(), "lc_ctype=WIN1254"})
    {
        // The source folder is opened to everyone (0777) so the server's user can create and
        // rewrite the database file in it.
        QDir().mkpath(source);
        ::chmod(QFile::encodeName(source).constData(), 0777);
        createPersonDatabase("127.0.0.1:" + source + "/KUSAK.FDB", params, {"Ali", "Veli"});
    }
    // No info folder or clock is set here; callers that need them set them on the returned job, as
    // SetAndRestoreThroughTheLocalServer does with infoFolder.
    BackupJob job() const
    {
        BackupJob j;
        j.sourceFolder = source;
        j.backupRoot = base + "/Yedek";
        // A non-empty host makes RunBackup work through the server's services instead of the
        // embedded engine.
        j.account = {"127.0.0.1", "SYSDBA", testenv::adminPassword()};
        return j;
    }
    QString base, source;
    // The same parameters, with the WIN1254 character set, are used both to create the database
    // and for every later query on it.
    QStringList params;
};

} // namespace

// Each part is zero-padded and the seconds are dropped. Without padding, 1 November 01:24 and 11
// January 12:04 would both read 2026111_124; padded, they stay 20261101_0124 and 20260111_1204.
TEST(BackupStamp, EveryPartAtItsFullWidthSoNoTwoMomentsShareOne)
{
    struct Case {
        QDate date;
        QTime time;
        const char* stamp;
    };
    const Case cases[] = {
        {QDate(2026, 12, 13), QTime(0, 0), "20261213_0000"},
        {QDate(2026, 12, 13), QTime(1, 24), "20261213_0124"},
        {QDate(2026, 12, 13), QTime(12, 4), "20261213_1204"},
        {QDate(2026, 12, 13), QTime(23, 59, 59), "20261213_2359"},
        {QDate(2026, 11, 1), QTime(9, 7), "20261101_0907"},
        {QDate(2026, 1, 11), QTime(9, 7), "20260111_0907"},
        {QDate(2024, 3, 5), QTime(9, 7, 30), "20240305_0907"},
    };
    // The expected stamp is streamed as the failure text, so a failing case names itself.
    for (const Case& c : cases)
        EXPECT_EQ(BackupStamp(c.date, c.time), QString::fromUtf8(c.stamp)) << c.stamp;
}

// Checks that the default backup folder lies under the user's home and has no drive-letter path.
TEST(BackupFolders, DefaultIsAFolderOfTheUser)
{
    const QString folder = DefaultBackupFolder();
    EXPECT_TRUE(folder.startsWith(QDir::homePath() + "/")) << folder.toStdString();
    EXPECT_FALSE(folder.contains(":\\")) << folder.toStdString();
    // DefaultInfoFolder follows the TempHome alive at the call, so it is checked only after the
    // home is made.
    TempHome home;
    EXPECT_EQ(DefaultInfoFolder(), home.path() + "Data/BACKUPINF");
}

TEST_F(BackupSetsTest, TwoDatabasesGiveOneSetWithBothBackupsInOrder)
{
    // Made in the other order, with a file that is no database beside them.
    createPersonDatabase(source + "/B.FDB", fixtures::embeddedParams(), {"Bora"});
    // A is made after B, so the A-then-B order of backupFiles comes from the names and not from
    // creation order. The .txt file is neither backed up nor copied into the set.
    createPersonDatabase(source + "/A.FDB", fixtures::embeddedParams(), {"Ali", "Ayşe"});
    writeFile(source + "/notlar.txt", "yedeklenmez");

    QStringList progress;
    const BackupResult r = RunBackup(job(), [&](const QString& line) { progress << line; });
    // The set folder is the backup root plus the stamp of kMorning.
    const QString set = root + "/20240305_0907";
    EXPECT_EQ(r.outcome, BackupOutcome::Done);
    EXPECT_EQ(r.setFolder, set);
    // backupFiles holds full paths. Each backup takes the database's base name with the IBK
    // extension.
    EXPECT_EQ(r.backupFiles, QStringList({set + "/A.IBK", set + "/B.IBK"}));
    // Besides the backups, the set holds exactly one info file, named BACKUP_ plus the stamp with
    // the IBD extension.
    EXPECT_EQ(fileNames(set), QStringList({"A.IBK", "B.IBK", "BACKUP_20240305_0907.IBD"}));
    // At least a first line, a last line and lines between them for the two databases.
    ASSERT_GE(progress.size(), 4);
    EXPECT_EQ(progress.first(), QString::fromUtf8("Yedekleme işlemi başlatılıyor ..."));
    EXPECT_EQ(progress.last(), QString::fromUtf8("Yedekleme işlemi tamamlandı..."));
    // The result's message is the same text as the last progress line.
    EXPECT_EQ(r.message, progress.last());

    // Five lines with Windows line ends, the same in the set and in the central folder.
    QFile info(set + "/BACKUP_20240305_0907.IBD");
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    const QByteArray text = info.readAll();
    // The five lines are the kind, the date as dd.MM.yyyy, the time with seconds, the source
    // folder and the set folder, each ending in CRLF and written as UTF-8.
    EXPECT_EQ(text, ("Manuel Yedekleme\r\n05.03.2024\r\n09:07:30\r\n" + source + "\r\n" + set + "\r\n").toUtf8());
    // The central copy matches the set's own info file byte for byte.
    EXPECT_EQ(fileHash(central + "/BACKUP_20240305_0907.IBD"), fileHash(set + "/BACKUP_20240305_0907.IBD"));
    // Reading the central copy back gives the same kind and folders that were written.
    const BackupInfo read = ReadBackupInfo(r.centralInfoFile);
    EXPECT_EQ(read.kind, kManualKind);
    EXPECT_EQ(read.sourceFolder, source);
    EXPECT_EQ(read.setFolder, set);

    // Each backup holds its own database.
    fb::Service("", "SYSDBA", "x").restore(set + "/A.IBK", home.path() + "A2.FDB", false, {});
    fb::Service("", "SYSDBA", "x").restore(set + "/B.IBK", home.path() + "B2.FDB", false, {});
    EXPECT_EQ(personNames(home.path() + "A2.FDB"), QString::fromUtf8("Ali,Ayşe"));
    EXPECT_EQ(personNames(home.path() + "B2.FDB"), "Bora");
}

TEST_F(BackupSetsTest, SameMinuteTwiceStopsUnlessOverwriting)
{
    createPersonDatabase(source + "/KUSAK.FDB", fixtures::embeddedParams(), {"Ali"});
    // The first run makes the 20240305_0907 set; its backup hash is kept for comparison.
    ASSERT_EQ(RunBackup(job()).outcome, BackupOutcome::Done);
    const QString backupFile = root + "/20240305_0907/KUSAK.IBK";
    const QByteArray first = fileHash(backupFile);

    // Veli is added so that any rewritten backup would differ from the first one.
    testenv::executeStatements(
        source + "/KUSAK.FDB", fixtures::embeddedParams(),
        {"INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, CINSIYET) VALUES (2, 'KS2', 'Veli', '0')"});
    QStringList progress;
    const BackupResult again = RunBackup(job(), [&](const QString& line) { progress << line; });
    // Without overwrite, a second run in the same minute stops after the start line and one
    // further line, leaving the existing backup's bytes unchanged.
    EXPECT_EQ(again.outcome, BackupOutcome::TargetExists);
    EXPECT_EQ(progress, QStringList({QString::fromUtf8("Yedekleme işlemi başlatılıyor ..."), "Hedef Dizin Mevcut..."}));
    EXPECT_EQ(fileHash(backupFile), first);

    // With overwrite the set is replaced; restoring it shows Veli, so the new backup holds the
    // current data.
    const BackupResult overwritten = RunBackup(job(true));
    EXPECT_EQ(overwritten.outcome, BackupOutcome::Done);
    fb::Service("", "SYSDBA", "x").restore(backupFile, home.path() + "K2.FDB", false, {});
    EXPECT_EQ(personNames(home.path() + "K2.FDB"), "Ali,Veli");
}

TEST_F(BackupSetsTest, NoDatabaseLeavesAnEmptySetAndNoInfoFile)
{
    // A .GDB file is not counted as a database for backup.
    writeFile(source + "/KUSAK.GDB", "eski uzantı");
    QStringList progress;
    const BackupResult r = RunBackup(job(), [&](const QString& line) { progress << line; });
    // The set folder is still made, but it stays empty. There is no info file, and the central
    // folder is never created.
    EXPECT_EQ(r.outcome, BackupOutcome::NoDatabase);
    EXPECT_EQ(progress.last(), QString::fromUtf8("Yedeklenecek dosya bulunamadı..."));
    EXPECT_TRUE(QFileInfo(root + "/20240305_0907").isDir());
    EXPECT_TRUE(fileNames(root + "/20240305_0907").isEmpty());
    EXPECT_TRUE(r.infoFile.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(central));
}

TEST_F(BackupSetsTest, AFailedOverwriteLeavesTheOldSetWholeAndRestorable)
{
    createPersonDatabase(source + "/KUSAK.FDB", fixtures::embeddedParams(), {"Ali"});
    const BackupResult first = RunBackup(job());
    ASSERT_EQ(first.outcome, BackupOutcome::Done);
    const QString set = first.setFolder;
    // The set's names and hashes are taken before the failing run, for comparison after it.
    const QStringList setFiles = fileNames(set);
    const QByteArray backupBefore = fileHash(set + "/KUSAK.IBK");
    const QByteArray infoBefore = fileHash(first.infoFile);

    testenv::executeStatements(
        source + "/KUSAK.FDB", fixtures::embeddedParams(),
        {"INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, CINSIYET) VALUES (2, 'KS2', 'Veli', '0')"});
    // KUSAK.FDB is backed up, then the file after it is no database: the run stops half-way.
    writeFile(source + "/Z.FDB", "bu bir veritabani degil");
    // Z.FDB makes the overwriting run throw BackupError instead of returning an outcome. After it,
    // the old set's names, backup bytes and info bytes must all be as before.
    EXPECT_THROW(RunBackup(job(true)), BackupError);
    EXPECT_EQ(fileNames(set), setFiles);
    EXPECT_EQ(fileHash(set + "/KUSAK.IBK"), backupBefore);
    EXPECT_EQ(fileHash(first.infoFile), infoBefore);
    // The root still holds only the one set folder, so the failed run left no extra folder behind.
    EXPECT_EQ(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList({"20240305_0907"}));
    // The table is emptied, then the old info file is restored. Ali alone comes back because the
    // old backup predates Veli.
    testenv::executeStatements(source + "/KUSAK.FDB", fixtures::embeddedParams(), {"DELETE FROM KISI"});
    ASSERT_EQ(RestoreFromInfoFile(first.infoFile, {}).outcome, RestoreOutcome::Done);
    EXPECT_EQ(personNames(source + "/KUSAK.FDB"), "Ali");

    // A run killed before: its half-written folder is cleared, and the new set replaces the old
    // one as a whole.
    QFile::remove(source + "/Z.FDB");
    testenv::executeStatements(
        source + "/KUSAK.FDB", fixtures::embeddedParams(),
        {"INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, CINSIYET) VALUES (2, 'KS2', 'Veli', '0')"});
    // A leftover sibling folder, set + ".yeni", is faked with a half file and a stray ESKI.IBK.
    // After the run the set lists the same names as the first set, so nothing from the leftover
    // carries over.
    QDir().mkpath(set + ".yeni");
    writeFile(set + ".yeni/KUSAK.IBK", "yarim");
    writeFile(set + ".yeni/ESKI.IBK", "yarim");
    const BackupResult again = RunBackup(job(true));
    ASSERT_EQ(again.outcome, BackupOutcome::Done);
    EXPECT_EQ(again.setFolder, set);
    EXPECT_EQ(fileNames(set), setFiles);
    // The hash differs because Veli was added before this run.
    EXPECT_NE(fileHash(set + "/KUSAK.IBK"), backupBefore);
    // The leftover sibling is gone afterwards; only the set folder remains under the root.
    EXPECT_EQ(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList({"20240305_0907"}));
    fb::Service("", "SYSDBA", "x").restore(set + "/KUSAK.IBK", home.path() + "K2.FDB", false, {});
    EXPECT_EQ(personNames(home.path() + "K2.FDB"), "Ali,Veli");
}

TEST_F(BackupSetsTest, AFailedBackupLeavesNoSetSoTheSameMinuteCanTryAgain)
{
    createPersonDatabase(source + "/KUSAK.FDB", fixtures::embeddedParams(), {"Ali"});
    writeFile(source + "/Z.FDB", "bu bir veritabani degil");
    // A failed run without overwrite leaves no set folder, so the same minute can run again
    // without TargetExists.
    EXPECT_THROW(RunBackup(job()), BackupError);
    EXPECT_TRUE(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    // fileNames gives an empty list for a folder that does not exist too, so this passes whether
    // or not the central folder was made.
    EXPECT_TRUE(fileNames(central).isEmpty());

    QFile::remove(source + "/Z.FDB");
    const BackupResult r = RunBackup(job());
    EXPECT_EQ(r.outcome, BackupOutcome::Done);
    // Names sort with BACKUP_ before KUSAK.
    EXPECT_EQ(fileNames(r.setFolder), QStringList({"BACKUP_20240305_0907.IBD", "KUSAK.IBK"}));
}

TEST_F(BackupSetsTest, SetsAndInfoFilesAreTheOwnersOnly)
{
    createPersonDatabase(source + "/KUSAK.FDB", fixtures::embeddedParams(), {"Ali"});
    // The umask is set to 022 around the run only. Files made with default modes would then get
    // 0755 or 0644, so the 0700 and 0600 checked below must come from RunBackup itself.
    const mode_t old = ::umask(022);
    const BackupResult r = RunBackup(job());
    ::umask(old);
    ASSERT_EQ(r.outcome, BackupOutcome::Done);
    // Keeps all permission bits, including setuid, setgid and sticky, or returns -1 when stat
    // fails, so a missing path fails every comparison.
    auto mode = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    EXPECT_EQ(mode(r.setFolder), 0700);
    EXPECT_EQ(mode(r.setFolder + "/KUSAK.IBK"), 0600);
    EXPECT_EQ(mode(r.infoFile), 0600);
    EXPECT_EQ(mode(central), 0700);
    EXPECT_EQ(mode(r.centralInfoFile), 0600);
}

TEST_F(BackupSetsTest, ListingSkipsDeletedSetsAndStopsAtAShortInfoFile)
{
    QDir().mkpath(central);
    QDir().mkpath(root + "/s1");
    QDir().mkpath(root + "/s4");
    // Builds a valid five-line info text whose set line points at the named folder under the root.
    auto lines = [&](const QString& set) {
        return ("Manuel Yedekleme\r\n05.03.2024\r\n09:07:00\r\n" + source + "\r\n" + root + "/" + set + "\r\n")
            .toUtf8();
    };
    // Files 1 and 4 point at existing folders, file 2 at a folder that does not exist, and file 3
    // has only three lines.
    writeFile(central + "/BACKUP_1.IBD", lines("s1"));
    writeFile(central + "/BACKUP_2.IBD", lines("silindi"));
    writeFile(central + "/BACKUP_3.IBD", "Manuel Yedekleme\r\n05.03.2024\r\n09:07:00\r\n");
    writeFile(central + "/BACKUP_4.IBD", lines("s4"));

    // Only set 1 is listed: file 2 is skipped because its folder is missing, and the listing stops
    // at file 3, so the valid file 4 is never reached. The error names file 3.
    SetListing listing = ListBackupSets(central);
    ASSERT_EQ(listing.sets.size(), 1);
    EXPECT_EQ(listing.sets[0].setFolder, root + "/s1");
    EXPECT_EQ(listing.sets[0].infoFile, central + "/BACKUP_1.IBD");
    EXPECT_TRUE(
        listing.error.startsWith(QString::fromUtf8("Yedekleme dosyaları incelenirken hatayla karşılaşıldı...\r\n")))
        << listing.error.toStdString();
    EXPECT_TRUE(listing.error.contains("BACKUP_3.IBD")) << listing.error.toStdString();

    // With the short file gone there is no error and sets 1 and 4 are listed, in file-name order.
    QFile::remove(central + "/BACKUP_3.IBD");
    listing = ListBackupSets(central);
    EXPECT_TRUE(listing.error.isEmpty());
    ASSERT_EQ(listing.sets.size(), 2);
    EXPECT_EQ(listing.sets[1].setFolder, root + "/s4");
}

TEST_F(BackupSetsTest, InfoFilesThatAreMissingShortOrGarbageAreRefused)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        bool exists;
    };
    // The cases are a missing file, an empty one, four lines instead of five, and binary bytes.
    // Each must throw a BackupError whose text contains the path.
    const Case cases[] = {
        {"eksik", {}, false},
        {"bos", "", true},
        {"dort_satir", "a\r\nb\r\nc\r\nd\r\n", true},
        {"ikili", QByteArray("\x00\x01\xff\xfe\x00", 5), true},
    };
    for (const Case& c : cases) {
        const QString path = home.path() + c.name + ".IBD";
        // The "eksik" case is never written, so it covers a file that does not exist.
        if (c.exists)
            writeFile(path, c.bytes);
        // try/catch rather than EXPECT_THROW, so the error text can be inspected.
        try {
            ReadBackupInfo(path);
            ADD_FAILURE() << c.name << " was read";
        } catch (const BackupError& e) {
            EXPECT_TRUE(e.text().contains(path)) << c.name << ": " << e.text().toStdString();
        }
    }
    // An older installation's file: Windows-1254, Unix line ends.
    writeFile(home.path() + "eski.IBD",
              QByteArray("Otomatik Yedekleme\n1.02.2020\n10:00\n/veri/\xdd\xfe\xf0\n/yedek\n"));
    // The file has LF endings, a single-digit day, a time without seconds and a non-UTF-8 source
    // line. It still reads, with that line decoded as Windows-1254 and the kind text mapped to
    // kAutomaticKind.
    const BackupInfo old = ReadBackupInfo(home.path() + "eski.IBD");
    EXPECT_EQ(old.kind, kAutomaticKind);
    EXPECT_EQ(old.sourceFolder, QString::fromUtf8("/veri/İşğ"));
    EXPECT_EQ(old.setFolder, "/yedek");
}

TEST_F(BackupSetsTest, RestoreGoesIntoTheFolderTheInfoFileNames)
{
    createPersonDatabase(source + "/KUSAK.FDB", fixtures::embeddedParams(), {"Ali", "Veli"});
    const BackupResult r = RunBackup(job());
    ASSERT_EQ(r.outcome, BackupOutcome::Done);
    // The program's own data folder holds another database, which a restore leaves alone.
    QDir().mkpath(home.path() + "Data");
    createPersonDatabase(home.path() + "Data/KUSAK.FDB", fixtures::embeddedParams(), {"Başka"});
    // Person 2 is deleted, so the restore has to bring Veli back.
    testenv::executeStatements(source + "/KUSAK.FDB", fixtures::embeddedParams(),
                               {"DELETE FROM KISI WHERE BLKISIKODU = 2"});
    ASSERT_EQ(personNames(source + "/KUSAK.FDB"), "Ali");

    // The central folder holds exactly the one set this test made.
    const SetListing listing = ListBackupSets(central);
    ASSERT_EQ(listing.sets.size(), 1);
    QStringList progress;
    // The restore request gives the source folder, the set folder, the database extension and an
    // empty account. Each backup goes back to the source folder under its base name with that
    // extension.
    const RestoreResult restored = RestoreSet({listing.sets[0].sourceFolder, listing.sets[0].setFolder, "FDB", {}},
                                              [&](const QString& line) { progress << line; });
    EXPECT_EQ(restored.outcome, RestoreOutcome::Done);
    EXPECT_EQ(restored.databases, QStringList({source + "/KUSAK.FDB"}));
    EXPECT_EQ(personNames(source + "/KUSAK.FDB"), "Ali,Veli");
    EXPECT_EQ(personNames(home.path() + "Data/KUSAK.FDB"), QString::fromUtf8("Başka"));
    EXPECT_EQ(progress.first(), QString::fromUtf8("Geri Yükleme işlemi başlatılıyor ..."));
    EXPECT_EQ(progress.last(), QString::fromUtf8("Geri Yükleme işlemi tamamlandı..."));
    EXPECT_FALSE(progress.join('\n').contains("going home"));
    // Only the restored database remains in the source folder, with no side files.
    EXPECT_EQ(fileNames(source), QStringList({"KUSAK.FDB"}));

    // With the central copies gone the set still restores through its own info file.
    QDir(central).removeRecursively();
    testenv::executeStatements(source + "/KUSAK.FDB", fixtures::embeddedParams(), {"DELETE FROM KISI"});
    EXPECT_EQ(InfoFileOfSet(r.setFolder), r.infoFile);
    EXPECT_EQ(RestoreFromInfoFile(InfoFileOfSet(r.setFolder), {}).outcome, RestoreOutcome::Done);
    EXPECT_EQ(personNames(source + "/KUSAK.FDB"), "Ali,Veli");

    try {
        // A missing info file throws BackupError with a fixed text rather than returning an
        // outcome.
        RestoreFromInfoFile(home.path() + "yok.IBD", {});
        ADD_FAILURE() << "a missing info file restored";
    } catch (const BackupError& e) {
        EXPECT_EQ(e.text(), QString::fromUtf8("Geri Yükleme için Hedef bilgi dosyası bulunamadı..."));
    }
    // A set folder without backups returns NoBackupFile instead of throwing.
    QDir().mkpath(root + "/bos");
    EXPECT_EQ(RestoreSet({source, root + "/bos", "FDB", {}}).outcome, RestoreOutcome::NoBackupFile);
}

TEST_F(BackupSetsTest, SetsNamedWithoutLeadingZerosStillListAndRestore)
{
    // 1 November 01:24 and 11 January 12:04 of the same year: once the same stamp, now two sets.
    createPersonDatabase(source + "/KUSAK.FDB", fixtures::embeddedParams(), {"Ali"});
    // Two runs with different clocks, with Veli added between them, so each restore shows which
    // set it used.
    BackupJob first = job();
    first.now = [] { return QDateTime(QDate(2026, 11, 1), QTime(1, 24)); };
    const BackupResult november = RunBackup(first);
    ASSERT_EQ(november.outcome, BackupOutcome::Done);
    testenv::executeStatements(
        source + "/KUSAK.FDB", fixtures::embeddedParams(),
        {"INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, CINSIYET) VALUES (2, 'KS2', 'Veli', '0')"});
    BackupJob second = job();
    second.now = [] { return QDateTime(QDate(2026, 1, 11), QTime(12, 4)); };
    const BackupResult january = RunBackup(second);
    ASSERT_EQ(january.outcome, BackupOutcome::Done);
    // The zero-padded stamps keep the two moments in two distinct folders.
    EXPECT_EQ(november.setFolder, root + "/20261101_0124");
    EXPECT_EQ(january.setFolder, root + "/20260111_1204");

    // The November set as an older version named it: folder, info files and the folder line.
    const QString oldSet = root + "/2026111_124";
    // The November set is renamed to the unpadded stamp. Its padded info files are removed and
    // replaced, in both the set and the central folder, by ones that point at the new folder name.
    ASSERT_TRUE(QDir().rename(november.setFolder, oldSet));
    const QByteArray oldInfo =
        ("Manuel Yedekleme\r\n01.11.2026\r\n01:24:00\r\n" + source + "\r\n" + oldSet + "\r\n").toUtf8();
    ASSERT_TRUE(QFile::remove(oldSet + "/BACKUP_20261101_0124.IBD"));
    ASSERT_TRUE(QFile::remove(november.centralInfoFile));
    writeFile(oldSet + "/BACKUP_2026111_124.IBD", oldInfo);
    writeFile(central + "/BACKUP_2026111_124.IBD", oldInfo);

    // Both sets list without error. Their order is not checked, so the folders are sorted before
    // comparing.
    const SetListing listing = ListBackupSets(central);
    EXPECT_TRUE(listing.error.isEmpty()) << listing.error.toStdString();
    QStringList folders;
    for (const BackupInfo& set : listing.sets)
        folders << set.setFolder;
    folders.sort();
    EXPECT_EQ(folders, QStringList({january.setFolder, oldSet}));

    // InfoFileOfSet finds the info file named after the folder's own unpadded stamp.
    EXPECT_EQ(InfoFileOfSet(oldSet), oldSet + "/BACKUP_2026111_124.IBD");
    // The November set gives Ali alone, and the January set gives Ali and Veli.
    EXPECT_EQ(RestoreFromInfoFile(InfoFileOfSet(oldSet), {}).outcome, RestoreOutcome::Done);
    EXPECT_EQ(personNames(source + "/KUSAK.FDB"), "Ali");
    EXPECT_EQ(RestoreFromInfoFile(january.infoFile, {}).outcome, RestoreOutcome::Done);
    EXPECT_EQ(personNames(source + "/KUSAK.FDB"), "Ali,Veli");
}

TEST_F(BackupSetsTest, BrokenBackupLeavesTheDatabaseAsItWas)
{
    createPersonDatabase(source + "/KUSAK.FDB", fixtures::embeddedParams(), {"Ali", "Veli", "Ayşe"});
    ASSERT_EQ(RunBackup(job()).outcome, BackupOutcome::Done);
    QFile good(root + "/20240305_0907/KUSAK.IBK");
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray backupBytes = good.readAll();
    // More than 1000 bytes, so the half-file and 200-byte cases are real truncations.
    ASSERT_GT(backupBytes.size(), 1000);

    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // 64 KiB of bytes made by the formula, each below 251; for example, i = 0 gives 13 and i = 1
    // gives 151.
    QByteArray garbage(64 * 1024, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 7919 + 13) % 251);
    const Case cases[] = {
        {"yarim", backupBytes.left(backupBytes.size() / 2)},
        {"basi", backupBytes.left(200)},
        {"cop", garbage},
        {"bos", QByteArray()},
    };
    for (const Case& c : cases) {
        // Taken for each case: reading the database rewrites its header.
        const QByteArray before = fileHash(source + "/KUSAK.FDB");
        // Each case gets its own set folder under the root, named after the case.
        const QString set = root + "/" + c.name;
        QDir().mkpath(set);
        writeFile(set + "/KUSAK.IBK", c.bytes);
        // Every case must throw, with a text that starts with the restore-problem line and a CRLF.
        try {
            RestoreSet({source, set, "FDB", {}});
            ADD_FAILURE() << c.name << ": a broken backup was restored";
        } catch (const BackupError& e) {
            EXPECT_TRUE(e.text().startsWith(QString::fromUtf8("Geri Yüklemede bir sorun ile karşılaşıldı...\r\n")))
                << c.name << ": " << e.text().toStdString();
        }
        // The database's bytes and persons are unchanged, and no side file is left beside it.
        EXPECT_EQ(fileHash(source + "/KUSAK.FDB"), before) << c.name;
        EXPECT_EQ(personNames(source + "/KUSAK.FDB"), QString::fromUtf8("Ali,Veli,Ayşe")) << c.name;
        EXPECT_EQ(fileNames(source), QStringList({"KUSAK.FDB"})) << c.name;
    }

    // The first broken file stops the set: the database after it is not touched either.
    createPersonDatabase(source + "/Z.FDB", fixtures::embeddedParams(), {"Zeki"});
    // In this set KUSAK.IBK is garbage and Z.IBK is a good backup of KUSAK's data. The throw at
    // KUSAK leaves Z.FDB with Zeki, so Z.IBK was never restored; it would have given Ali, Veli and
    // Ayşe.
    const QString set = root + "/karisik";
    QDir().mkpath(set);
    writeFile(set + "/KUSAK.IBK", garbage);
    writeFile(set + "/Z.IBK", backupBytes);
    EXPECT_THROW(RestoreSet({source, set, "FDB", {}}), BackupError);
    EXPECT_EQ(personNames(source + "/Z.FDB"), "Zeki");
}

TEST(BackupServer, SetAndRestoreThroughTheLocalServer)
{
    // Skipped when no local server answers.
    if (!testenv::serverAvailable())
        GTEST_SKIP() << "no server on 127.0.0.1:3050";
    const ServerFamily family("bk");
    const QString& source = family.source;
    const QStringList& params = family.params;
    BackupJob job = family.job();
    // The central copies are kept inside the family's scratch folder.
    job.infoFolder = family.base + "/BACKUPINF";
    QStringList progress;
    const BackupResult r = RunBackup(job, [&](const QString& line) { progress << line; });
    ASSERT_EQ(r.outcome, BackupOutcome::Done) << r.message.toStdString();
    EXPECT_GT(QFileInfo(r.setFolder + "/KUSAK.IBK").size(), 0);
    EXPECT_GT(progress.size(), 2);

    // Person 1 is deleted through the server, so the restore has something to bring back.
    testenv::executeStatements("127.0.0.1:" + source + "/KUSAK.FDB", params, {"DELETE FROM KISI WHERE BLKISIKODU = 1"});
    // Restoring with the job's account goes through the server as well.
    const RestoreResult restored = RestoreFromInfoFile(r.infoFile, job.account);
    EXPECT_EQ(restored.outcome, RestoreOutcome::Done);
    EXPECT_EQ(personNames("127.0.0.1:" + source + "/KUSAK.FDB", params), "Ali,Veli");
    EXPECT_EQ(fileNames(source), QStringList({"KUSAK.FDB"}));

    // A broken backup through the server keeps the database too.
    writeFile(r.setFolder + "/KUSAK.IBK", QByteArray(5000, 'x'));
    // 5000 'x' bytes as a backup make the server restore throw, while the database keeps both
    // names and gains no side files.
    EXPECT_THROW(RestoreFromInfoFile(r.infoFile, job.account), BackupError);
    EXPECT_EQ(personNames("127.0.0.1:" + source + "/KUSAK.FDB", params), "Ali,Veli");
    EXPECT_EQ(fileNames(source), QStringList({"KUSAK.FDB"}));
}

namespace {

// A workstation that stays attached to the database while it is restored.
struct Session {
    // Opens the connection on construction. The destructor forces it closed even if the restore
    // already ended it.
    Session(const QString& name, const QStringList& params)
    {
        db.setDatabaseName(name);
        db.setParams(params);
        db.open();
    }
    ~Session() { db.forceClose(); }
    // Adds a person and commits; throws fb::Error when the connection is gone.
    void addPerson(int key, const QString& name)
    {
        // Each person gets its own committed transaction, so it is visible to other connections.
        fb::Transaction tr(db);
        tr.start();
        db.executeImmediate(tr, QStringLiteral("INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, CINSIYET) "
                                               "VALUES (%1, 'KS%1', '%2', '0')")
                                    .arg(key)
                                    .arg(name));
        tr.commit();
    }
    fb::Database db;
};

// The other session is named and the database stays; with consent the session is ended, the
// file replaced and every later connection sees the restored database only.
void restoreWithAnotherSession(const QString& source, const QString& prefix, const QStringList& params,
                               const ServiceAccount& account, const BackupResult& set)
{
    // The database path without prefix; this is the form the in-use error reports.
    const QString database = source + "/KUSAK.FDB";
    // A leftover half file beside the database. Both the refused and the accepted restore must end
    // with only KUSAK.FDB in the folder.
    writeFile(database + ".yeni", "bir önceki geri yüklemeden kalan yarım dosya");
    Session other(prefix + database, params);
    other.addPerson(3, "Sonra");
    // Without consent the restore throws DatabaseInUse, naming one busy database with one
    // attachment: this session, as SYSDBA, from this process. The text includes DescribeAttachment
    // and the path with native separators.
    try {
        RestoreFromInfoFile(set.infoFile, account);
        FAIL() << "restored over a database another session uses";
    } catch (const DatabaseInUse& e) {
        ASSERT_EQ(e.busy().size(), 1);
        EXPECT_EQ(e.busy()[0].database, database);
        ASSERT_EQ(e.busy()[0].attachments.size(), 1);
        const Attachment& a = e.busy()[0].attachments[0];
        EXPECT_EQ(a.user, "SYSDBA");
        EXPECT_EQ(a.pid, qint64(::getpid()));
        EXPECT_TRUE(e.text().contains(DescribeAttachment(a))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QDir::toNativeSeparators(database))) << e.text().toStdString();
        // The address is checked only through the server, when the account has a host.
        if (!account.host.isEmpty()) {
            EXPECT_TRUE(a.address.startsWith("127.0.0.1")) << a.address.toStdString();
        }
    }
    // After the refusal nothing was replaced, and the session still works: person 4 is added.
    EXPECT_EQ(fileNames(source), QStringList({"KUSAK.FDB"}));
    other.addPerson(4, "Daha");
    EXPECT_EQ(personNames(prefix + database, params), "Ali,Veli,Sonra,Daha");

    // The last argument true gives consent. The restore ends the session, and the database holds
    // only the backup's Ali and Veli, so Sonra and Daha are gone.
    const RestoreResult r = RestoreFromInfoFile(set.infoFile, account, "FDB", {}, true);
    EXPECT_EQ(r.outcome, RestoreOutcome::Done);
    EXPECT_EQ(personNames(prefix + database, params), "Ali,Veli");
    // The ended session's connection now fails.
    EXPECT_THROW(other.addPerson(5, "Kayip"), fb::Error);
    other.db.forceClose();
    // Closing the dead session writes nothing back into the restored database.
    EXPECT_EQ(personNames(prefix + database, params), "Ali,Veli");
    // A new connection writes into the restored database.
    testenv::executeStatements(
        prefix + database, params,
        {"INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, CINSIYET) VALUES (6, 'KS6', 'Yeni', '0')"});
    EXPECT_EQ(personNames(prefix + database, params), "Ali,Veli,Yeni");
    EXPECT_EQ(fileNames(source), QStringList({"KUSAK.FDB"}));
    // No other attachments remain on the database.
    EXPECT_TRUE(OtherAttachments(database, account).isEmpty());
}

} // namespace

TEST_F(BackupSetsTest, RestoreOverADatabaseInUseOnlyWhenTheSessionsMayBeEnded)
{
    createPersonDatabase(source + "/KUSAK.FDB", fixtures::embeddedParams(), {"Ali", "Veli"});
    const BackupResult set = RunBackup(job());
    ASSERT_EQ(set.outcome, BackupOutcome::Done);
    // The embedded case uses an account with an empty host and password.
    restoreWithAnotherSession(source, QString(), fixtures::embeddedParams(), ServiceAccount{"", "SYSDBA", ""}, set);
}

TEST(BackupServer, RestoreOverADatabaseAnotherWorkstationUses)
{
    if (!testenv::serverAvailable())
        GTEST_SKIP() << "no server on 127.0.0.1:3050";
    const ServerFamily family("rs");
    const BackupJob job = family.job();
    const BackupResult set = RunBackup(job);
    ASSERT_EQ(set.outcome, BackupOutcome::Done);
    // The same steps through the server, using the job's account and the host prefix on
    // connections.
    restoreWithAnotherSession(family.source, "127.0.0.1:", family.params, job.account, set);
}

TEST(BackupServer, AFolderTheServerCannotReachIsExplained)
{
    if (!testenv::serverAvailable())
        GTEST_SKIP() << "no server on 127.0.0.1:3050";
    TempHome home; // a private folder (0700): the server's user cannot pass through it
    ::chmod(QFile::encodeName(home.path()).constData(), 0700);
    // The job uses the server account but folders inside the 0700 home. The error must name the
    // server's user and the home's absolute path.
    BackupJob job;
    job.sourceFolder = home.path() + "Data";
    job.backupRoot = home.path() + "Yedek";
    job.account = {"127.0.0.1", "SYSDBA", testenv::adminPassword()};
    try {
        RunBackup(job);
        FAIL() << "the backup ran into a folder the server cannot reach";
    } catch (const BackupError& e) {
        EXPECT_TRUE(e.text().contains(QString::fromUtf8("firebird kullanıcısı"))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QDir(home.path()).absolutePath())) << e.text().toStdString();
    }
}

TEST(AutoBackup, DueRule)
{
    const QDate today(2024, 3, 15);
    struct Case {
        const char* what;
        AutoBackupState state;
        bool due;
    };
    // Case by case, the first two flags must both be true to be due, and a third flag of false is
    // always due. Otherwise the last date plus the kind's interval decides, due once that many
    // days have passed: 14.03 is one day, and 14.02 is 30 days in leap 2024.
    const Case cases[] = {
        {"switched off", {false, true, true, "01.01.2000", "0"}, false},
        {"switched off, first start", {false, true, false, "", "0"}, false},
        {"user login", {true, false, false, "", "0"}, false},
        {"user login, long ago", {true, false, true, "01.01.2000", "2"}, false},
        {"first start", {true, true, false, "", "1"}, true},
        {"daily, today", {true, true, true, "15.03.2024", "0"}, false},
        {"daily, yesterday", {true, true, true, "14.03.2024", "0"}, true},
        {"weekly, six days", {true, true, true, "09.03.2024", "1"}, false},
        {"weekly, seven days", {true, true, true, "08.03.2024", "1"}, true},
        {"monthly, 29 days", {true, true, true, "15.02.2024", "2"}, false},
        {"monthly, 30 days", {true, true, true, "14.02.2024", "2"}, true},
        {"unknown kind is daily", {true, true, true, "14.03.2024", "haftada bir"}, true},
        {"empty kind is daily", {true, true, true, "15.03.2024", ""}, false},
        {"never backed up", {true, true, true, "0", "2"}, true},
        {"no date", {true, true, true, "dün", "1"}, true},
        {"ISO date", {true, true, true, "2024-03-10", "1"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutoBackupDue(c.state, today), c.due) << c.what;
    // "0" and text that does not parse fall back to 31.12.1899, so any interval has passed.
    // Single-digit d.M.yyyy and ISO dates parse.
    EXPECT_EQ(LastAutoBackupDate("0"), QDate(1899, 12, 31));
    EXPECT_EQ(LastAutoBackupDate("5.3.2024"), QDate(2024, 3, 5));
    // "0" gives 1 day, "1" gives 7, "2" gives 30, and any other kind gives 1.
    EXPECT_EQ(AutoBackupIntervalDays("0"), 1);
    EXPECT_EQ(AutoBackupIntervalDays("1"), 7);
    EXPECT_EQ(AutoBackupIntervalDays("2"), 30);
    EXPECT_EQ(AutoBackupIntervalDays("3"), 1);
}
