// The maintenance run on real database files through the embedded engine's services.
#include "data/DatabaseMaintenance.h"
#include "data/Schema.h"
#include "fb/Firebird.h"
#include "FamilyGenerator.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Attachment parameters that every helper here opens files with. serviceParams later narrows them
// to the user name and password for the maintenance services.
QStringList embeddedParams() { return {"user_name=SYSDBA", "password=x", "lc_ctype=WIN1254"}; }

// A successful database adds three lines to the log: its path, then this line, then RestoreOk.
const QString BackupOk = "Yedekleniyor : OK...";
const QString RestoreOk = "Geri Yükleniyor : OK...";

// What a database holds: the number of persons and a digest of every person's row.
struct Contents {
    // The number of rows read from KISI, counted one by one while hashing.
    qint64 persons = 0;
    QString digest;
    // Read from the monitoring table. It stays 0 when that query returns no row.
    qint64 pageSize = 0;
    // pageSize is left out of equality, so a file the restore rebuilt with another page size still
    // equals its earlier contents; the tests check the page size separately.
    bool operator==(const Contents& o) const { return persons == o.persons && digest == o.digest; }
};

// Attaches to the file, hashes every person row in key order, then reads the page size in the same
// transaction. It commits and closes before returning, so the file is not held open when a
// maintenance run later replaces it.
Contents readContents(const QString& path)
{
    fb::Database db;
    db.setDatabaseName(path);
    db.setParams(embeddedParams());
    db.open();
    fb::Transaction tr(db);
    fb::Statement st(db, tr);
    // The ORDER BY on the key makes the digest depend on the rows alone, not on where they sit in
    // the file, which a restore may change.
    st.prepare("SELECT BLKISIKODU, AD, SOYAD, BABA_KOD, ANNE_KOD, ES_KOD, CINSIYET FROM KISI ORDER BY BLKISIKODU");
    st.execute();
    Contents c;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    while (st.fetch()) {
        ++c.persons;
        // Each column goes in as text followed by '|', so column boundaries count: "AB" then ""
        // and "A" then "B" give different digests.
        for (int i = 0; i < st.columnCount(); ++i)
            hash.addData(st.value(i).toString().toUtf8() + '|');
    }
    // The first cursor is closed before a second statement runs in the same transaction.
    st.closeCursor();
    fb::Statement ps(db, tr);
    ps.prepare("SELECT MON$PAGE_SIZE FROM MON$DATABASE");
    ps.execute();
    if (ps.fetch())
        c.pageSize = ps.value(0).toLongLong();
    ps.closeCursor();
    // Committing and closing before the digest is taken leaves no attachment behind for the next
    // caller.
    tr.commit();
    db.close();
    c.digest = QString::fromLatin1(hash.result().toHex());
    return c;
}

// Creates any missing parent folders and an empty database file, then fills it with GenerateFamily
// for the given count and seed, all committed in one transaction.
void makePersonDatabase(const QString& path, int persons, quint32 seed)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    createEmptyDatabase(path, embeddedParams());
    fb::Database db;
    db.setDatabaseName(path);
    db.setParams(embeddedParams());
    db.open();
    fb::Transaction tr(db);
    GenerateFamily(db, tr, persons, seed);
    tr.commit();
    db.close();
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    // An unreadable or missing file gives an empty array, so such a file compares equal to an
    // empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList logFileLines(const QString& path)
{
    // Empty parts are skipped, so the trailing newline does not add an empty last line.
    return QString::fromUtf8(fileBytes(path)).split('\n', Qt::SkipEmptyParts);
}

// Files a run must not leave behind: backups and restored copies.
QStringList leftovers(const QString& root)
{
    QStringList out;
    // These patterns are the names backupFileFor and restoredFileFor produce (.FBK, .GBK and the
    // path with "2" appended). The search goes into subfolders because the tests place databases
    // there too.
    QDirIterator it(root, {"*.FBK", "*.GBK", "*.FDB2", "*.GDB2"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    return out;
}

} // namespace

TEST(MaintenanceFiles, ListBackupNamesAndServiceAccount)
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/Data/";
    // Two database names in upper case, one in lower case inside a subfolder, plus a text file and
    // a backup, which the list must leave out.
    for (const char* name : {"KUSAK.FDB", "Eski/ESKI.GDB", "Eski/kucuk.fdb", "notlar.txt", "KUSAK.FBK"}) {
        QDir().mkpath(QFileInfo(root + QString(name)).absolutePath());
        QFile f(root + QString(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QStringList listed;
    for (const MaintenanceEntry& e : DatabaseMaintenance::maintenanceList(root)) {
        EXPECT_TRUE(e.ticked);
        listed << e.path;
    }
    // The listed paths come back sorted, and under Eski "ESKI.GDB" sorts before "kucuk.fdb"
    // because upper-case letters have lower code values.
    QStringList expected{root + "Eski/ESKI.GDB", root + "Eski/kucuk.fdb", root + "KUSAK.FDB"};
    expected.sort();
    EXPECT_EQ(listed, expected);

    // A ready list is taken as given, in its order.
    const QList<MaintenanceEntry> given = DatabaseMaintenance::maintenanceList(root, {"/b/Z.FDB", "/a/A.GDB"});
    // A list passed in is kept in the caller's order, not sorted and not checked on disk.
    ASSERT_EQ(given.size(), 2);
    EXPECT_EQ(given[0].path, "/b/Z.FDB");
    EXPECT_EQ(given[1].path, "/a/A.GDB");

    // Rules the table pins down: only the last extension is replaced, keeping the base name's
    // case; a .fdb in any case gets .FBK and anything else gets .GBK; a dot in a folder name is
    // not an extension, so "/d/a.b/VERI" just gains ".GBK".
    const struct {
        const char* database;
        const char* backup;
    } names[] = {
        {"/d/KUSAK.FDB", "/d/KUSAK.FBK"}, {"/d/kusak.fdb", "/d/kusak.FBK"},   {"/d/Kusak.Fdb", "/d/Kusak.FBK"},
        {"/d/ESKI.GDB", "/d/ESKI.GBK"},   {"/d/a.b/VERI", "/d/a.b/VERI.GBK"}, {"/d/x.y.gdb", "/d/x.y.GBK"},
    };
    for (const auto& n : names)
        EXPECT_EQ(DatabaseMaintenance::backupFileFor(n.database), n.backup) << n.database;
    // The restored copy is the database path with "2" appended.
    EXPECT_EQ(DatabaseMaintenance::restoredFileFor("/d/KUSAK.FDB"), "/d/KUSAK.FDB2");

    // Only the user_name and password entries survive, and the match ignores case, so
    // "PASSWORD=gizli" is kept while the character set and role are dropped.
    EXPECT_EQ(DatabaseMaintenance::serviceParams(
                  {"user_name=SYSDBA", "lc_ctype=WIN1254", "PASSWORD=gizli", "sql_role_name=R"}),
              QStringList({"user_name=SYSDBA", "PASSWORD=gizli"}));
}

TEST(MaintenanceRun, CleanRunRebuildsEveryTickedFileAndKeepsEveryPerson)
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/Data/";
    const QString main = root + "KUSAK.FDB";
    const QString old = root + "Eski/ESKI.GDB";
    // Placed in its own folder and unticked below; its bytes are kept so the test can show the run
    // never touched it.
    const QString skipped = root + "Yedek/ATLA.FDB";
    makePersonDatabase(main, 400, 7);
    makePersonDatabase(old, 60, 11);
    makePersonDatabase(skipped, 20, 13);
    const Contents mainBefore = readContents(main);
    const Contents oldBefore = readContents(old);
    // Confirms the generator made the requested number of persons before anything is compared.
    ASSERT_EQ(mainBefore.persons, 400);
    ASSERT_EQ(oldBefore.persons, 60);
    const QByteArray skippedBytes = fileBytes(skipped);

    // The log file is given two old lines first; the exact comparison of its lines at the end
    // shows the run replaces the file rather than appending to it.
    const QString logFile = root + "DBRepair.Log";
    {
        QFile stale(logFile);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("eski bir bakımın kaydı\nikinci satır\n");
    }

    DatabaseMaintenance util;
    QList<MaintenanceEntry> entries = DatabaseMaintenance::maintenanceList(root);
    ASSERT_EQ(entries.size(), 3);
    // Only the skipped file is unticked; the other two stay ticked as maintenanceList returned
    // them.
    for (MaintenanceEntry& e : entries)
        if (e.path == skipped)
            e.ticked = false;

    QStringList shown, status, logged;
    // database gets each entry's path, status gets the services' progress text, and logLine
    // mirrors every line added to the result's log.
    MaintenanceCallbacks cb;
    cb.database = [&](const QString& p) { shown << p; };
    cb.status = [&](const QString& line) { status << line; };
    cb.logLine = [&](const QString& line) { logged << line; };
    const MaintenanceResult r =
        util.runMaintenance(entries, logFile, DatabaseMaintenance::serviceParams(embeddedParams()), {}, cb);

    // The old file comes first because the list is sorted and "Eski/…" sorts before "KUSAK.FDB";
    // the unticked file adds nothing to the log.
    const QStringList expectedLog{old, BackupOk, RestoreOk, main, BackupOk, RestoreOk};
    EXPECT_EQ(r.log, expectedLog);
    EXPECT_EQ(logged, expectedLog);
    EXPECT_EQ(logFileLines(logFile), expectedLog);
    EXPECT_TRUE(r.logSaveError.isEmpty());
    EXPECT_TRUE(r.complete);
    EXPECT_TRUE(r.warningText().isEmpty());
    // The summary joins its two sentences with "\r\n" and quotes the log path.
    EXPECT_EQ(r.summaryText(logFile),
              "Veritabanı bakımı işlemi tamamlandı.\r\nBakım log dosyası \"" + logFile + "\" olarak kaydedildi.");
    // An entry that finished both steps is unticked; the skipped one was already false.
    for (const MaintenanceEntry& e : entries)
        EXPECT_FALSE(e.ticked) << e.path.toStdString();

    // Every entry passed the "Veritabanı" label; the restore's verbose output reached "Durum".
    EXPECT_EQ(shown, (QStringList{old, main, skipped})); // sorted paths
    // More than five status lines shows the restore's verbose output was passed on, not just one
    // line per step.
    EXPECT_GT(status.size(), 5);
    EXPECT_TRUE(status.contains("Yedek dosyası kapatılıyor...")) << status.join('\n').toStdString();
    // No status line containing "going home" reaches the callback.
    for (const QString& line : status)
        EXPECT_FALSE(line.contains("going home"));

    // The files were rebuilt by the restore (its page size) and hold every person.
    const Contents mainAfter = readContents(main);
    const Contents oldAfter = readContents(old);
    EXPECT_EQ(mainAfter, mainBefore);
    EXPECT_EQ(oldAfter, oldBefore);
    EXPECT_EQ(mainAfter.pageSize, 4096);
    EXPECT_EQ(oldAfter.pageSize, 4096);
    // The unticked file is byte-for-byte what it was before the run.
    EXPECT_EQ(fileBytes(skipped), skippedBytes);
    // No backup or restored copy is left anywhere below root, subfolders included.
    EXPECT_EQ(leftovers(root), QStringList());
}

TEST(MaintenanceRun, FailingFilesAreLoggedLeftInPlaceAndTheRunGoesOn)
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/Data/";
    QDir().mkpath(root);
    const QString notDb = root + "A_NOTLAR.FDB";
    const QString missing = root + "B_YOK.FDB";
    const QString old = root + "C_ESKI.GDB";
    const QString good = root + "D_KUSAK.FDB";
    {
        QFile f(notDb);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // About 6 KB of text, more than one 4096-byte page, so it fails on its content and not on
        // its length.
        f.write(QByteArray("Bu dosya bir veritabanı değil.\n").repeated(200));
    }
    {
        // A header of structure 11.2, as an older server writes it.
        QByteArray page(4096, '\0');
        // The same layout writeHeader in the structure test produces for 11.2: byte 0 marks a
        // header page, bytes 16–17 give 4096, bytes 18–19 hold 0x8000|11 low byte first, and byte
        // 62 holds the minor 2.
        page[0] = 1;
        page[17] = 0x10;
        page[18] = 11;
        page[19] = char(0x80);
        page[62] = 2;
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(page);
    }
    makePersonDatabase(good, 50, 3);
    const Contents goodBefore = readContents(good);
    const QByteArray notDbBytes = fileBytes(notDb);
    const QByteArray oldBytes = fileBytes(old);

    DatabaseMaintenance util;
    // An explicit list, so the run also meets a path that does not exist.
    QList<MaintenanceEntry> entries = DatabaseMaintenance::maintenanceList(root, {notDb, missing, old, good});
    const QString logFile = root + "DBRepair.Log";
    const MaintenanceResult r =
        util.runMaintenance(entries, logFile, DatabaseMaintenance::serviceParams(embeddedParams()));

    // Each failing file logs its path and then exactly one "Yedekleniyor : " line with the reason,
    // and the run moves on to the next entry.
    const struct {
        QString path;
        QString message;
    } failures[] = {
        {notDb, "Yedekleniyor : Dosya bir Firebird veritabanı değil: " + notDb},
        {missing, "Yedekleniyor : Veritabanı dosyası bulunamadı: " + missing},
        {old, "Yedekleniyor : " + structureOpenMessage({11, 2})},
    };
    QStringList expectedLog;
    for (const auto& f : failures)
        expectedLog << f.path << f.message;
    // The good file, last in the list, still completes after three failures.
    expectedLog << good << BackupOk << RestoreOk;
    EXPECT_EQ(r.log, expectedLog);
    EXPECT_EQ(logFileLines(logFile), expectedLog);
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(r.warningText(),
              "Dikkat : Bazı veritabanlarının bakımı tamamlanamadı.\r\nLütfen yetkili satıcınızla irtibat kurunuz.");

    // Failing entries stay ticked, so a second run would try them again; only the good one is
    // unticked.
    ASSERT_EQ(entries.size(), 4);
    EXPECT_TRUE(entries[0].ticked);
    EXPECT_TRUE(entries[1].ticked);
    EXPECT_TRUE(entries[2].ticked);
    EXPECT_FALSE(entries[3].ticked);

    // The failing files are untouched, nothing of their steps is left, the good one is done.
    EXPECT_EQ(fileBytes(notDb), notDbBytes);
    // The run does not create the missing file.
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(fileBytes(old), oldBytes);
    EXPECT_EQ(leftovers(root), QStringList());
    EXPECT_EQ(readContents(good), goodBefore);
}

TEST(MaintenanceRun, ServiceFailureIsLoggedWithTheEnginesTextAndTheFileKept)
{
    // A header that passes the structure check but whose pages are garbage: the backup service
    // itself fails, and its text goes to the log.
    QTemporaryDir dir;
    const QString root = dir.path() + "/";
    const QString broken = root + "BOZUK.FDB";
    // Four pages of filler with the first page zeroed. The header written below has major 12 and
    // no minor byte, so it reads as 12.0, the one structure the VersionsTable case lets open, and
    // the failure has to come from the backup service.
    QByteArray pages(4096 * 4, '\x5a');
    pages.fill('\0', 4096);
    pages[0] = 1;
    pages[17] = 0x10;
    pages[18] = 12;
    pages[19] = char(0x80);
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pages);
    }
    DatabaseMaintenance util;
    // Only BOZUK.FDB is in the folder when the list is built; the log file does not exist yet.
    QList<MaintenanceEntry> entries = DatabaseMaintenance::maintenanceList(root);
    ASSERT_EQ(entries.size(), 1);
    const MaintenanceResult r =
        util.runMaintenance(entries, root + "DBRepair.Log", DatabaseMaintenance::serviceParams(embeddedParams()));
    // Two lines, the path and one backup error, show that no restore was attempted after the
    // failed backup.
    ASSERT_EQ(r.log.size(), 2) << r.log.join('\n').toStdString();
    EXPECT_EQ(r.log[0], broken);
    EXPECT_TRUE(r.log[1].startsWith("Yedekleniyor : ")) << r.log[1].toStdString();
    // Text follows the prefix, and it is the engine's own message rather than a fixed one.
    EXPECT_GT(r.log[1].size(), QString("Yedekleniyor : ").size());
    EXPECT_TRUE(entries[0].ticked);
    // The broken file is left exactly as written.
    EXPECT_EQ(fileBytes(broken), pages);
    EXPECT_EQ(leftovers(root), QStringList());
}

TEST(MaintenanceRun, RestoreFailureKeepsTheOriginalAndRemovesTheBackup)
{
    // A folder standing where the restored copy goes makes the restore step fail after a
    // successful backup.
    QTemporaryDir dir;
    const QString root = dir.path() + "/";
    const QString db = root + "KUSAK.FDB";
    makePersonDatabase(db, 30, 5);
    const Contents before = readContents(db);
    // The folder takes the restored copy's path, so the restore cannot create its output there.
    ASSERT_TRUE(QDir().mkpath(DatabaseMaintenance::restoredFileFor(db)));

    DatabaseMaintenance util;
    QList<MaintenanceEntry> entries = DatabaseMaintenance::maintenanceList(root, {db});
    const MaintenanceResult r =
        util.runMaintenance(entries, root + "DBRepair.Log", DatabaseMaintenance::serviceParams(embeddedParams()));
    // The log holds the path, the successful backup line, and then the restore error.
    ASSERT_EQ(r.log.size(), 3) << r.log.join('\n').toStdString();
    EXPECT_EQ(r.log[0], db);
    EXPECT_EQ(r.log[1], BackupOk);
    EXPECT_TRUE(r.log[2].startsWith("Geri Yükleniyor : ")) << r.log[2].toStdString();
    EXPECT_GT(r.log[2].size(), QString("Geri Yükleniyor : ").size());
    EXPECT_FALSE(r.complete);
    EXPECT_TRUE(entries[0].ticked);
    // The backup's attachment touches the header, so the original is compared by contents.
    EXPECT_FALSE(QFileInfo::exists(DatabaseMaintenance::backupFileFor(db)));
    // The persons survive unchanged even though the file itself may differ.
    EXPECT_EQ(readContents(db), before);
}
