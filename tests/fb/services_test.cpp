/*
 * Drives fb::Service against the local server and the embedded engine: backing up and restoring
 * databases with their verbose lines passed to a callback, carrying the server's own failure text
 * in fb::Error, and adding, changing, listing and deleting user accounts. Server tests name their
 * files with uniqueName inside the server's scratch folder and check results by opening the
 * databases through FbTestSupport's helpers. Account changes are confirmed by logging in with
 * canLogIn, and AccountGuard removes the test account however the test ends.
 */
#include "FbTestSupport.h"
#include "fb/Services.h"

#include <QFile>
#include <QFileInfo>

using namespace fbtest;

namespace {

// Each call builds a new service for the local server as SYSDBA; the tests make one per operation
// instead of keeping one.
fb::Service serverService(const QString& password = testenv::adminPassword())
{
    return fb::Service("127.0.0.1", "SYSDBA", password);
}

// Deletes the account at the end of the test, whatever happened in between.
struct AccountGuard {
    QString name;
    // fb::Error is swallowed so that a test which already deleted the account, or never created
    // it, does not fail during cleanup.
    ~AccountGuard()
    {
        try {
            serverService().deleteUser(name);
        } catch (const fb::Error&) {
            // already gone
        }
    }
};

// Matches userName exactly and returns the address of the entry inside the given list, or nullptr
// when no entry has that name.
const fb::UserInfo* findUser(const QList<fb::UserInfo>& users, const QString& name)
{
    for (const fb::UserInfo& u : users)
        if (u.userName == name)
            return &u;
    return nullptr;
}

// The opened database is dropped at once, so only whether the attach succeeds matters; a failure
// for any reason other than rejected credentials is also recorded as a test failure.
bool canLogIn(const QString& dbName, const QString& user, const QString& password)
{
    try {
        openDatabase(dbName, serverParams(user, password));
        return true;
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.text().contains("Your user name and password are not defined")) << e.text().toStdString();
        return false;
    }
}

} // namespace

TEST(FbService, BackupAndRestoreThroughServerDeliverVerboseLines)
{
    const QString dir = testenv::serverScratchDir() + "/";
    const QString stem = uniqueName("BR");
    const QString dbFile = dir + stem + ".fdb";
    const QString backupFile = dir + stem + ".IBK";
    const QString restoredFile = dir + stem + "_R.fdb";
    {
        // The database is created and filled through the server, then closed before the service
        // works on the file.
        auto db = createDatabase("127.0.0.1:" + dbFile, serverParams());
        run(*db, {"CREATE TABLE T (ID INTEGER, AD VARCHAR(20) CHARACTER SET WIN1254 COLLATE PXW_TURK)"});
        run(*db, {"INSERT INTO T VALUES (1, 'Çağrı')", "INSERT INTO T VALUES (2, 'Işık')"});
        db->close();
    }

    QStringList backupLines;
    // Each verbose line reaches the callback; the joined text must mention table T, and the backup
    // file must not be empty.
    serverService().backup(dbFile, backupFile, [&](const QString& line) { backupLines << line; });
    EXPECT_GT(backupLines.size(), 0);
    EXPECT_TRUE(backupLines.join('\n').contains("T")) << backupLines.join('\n').toStdString();
    EXPECT_GT(QFileInfo(backupFile).size(), 0);

    QStringList restoreLines;
    // The last argument asks for a page size of 4096, which MON$PAGE_SIZE confirms below, while
    // the Turkish values check that WIN1254 text survives the round trip.
    serverService().restore(
        backupFile, restoredFile, false, [&](const QString& line) { restoreLines << line; }, 4096);
    EXPECT_GT(restoreLines.size(), 0);

    auto restored = openDatabase("127.0.0.1:" + restoredFile, serverParams());
    EXPECT_EQ(scalar(*restored, "SELECT LIST(AD, ',') FROM (SELECT AD FROM T ORDER BY ID)").toString(), "Çağrı,Işık");
    EXPECT_EQ(scalar(*restored, "SELECT MON$PAGE_SIZE FROM MON$DATABASE").toLongLong(), 4096);
    restored->close();

    // Without replace an existing file is refused; with it the file is overwritten.
    EXPECT_THROW(serverService().restore(backupFile, restoredFile, false, {}), fb::Error);
    // Lines are counted only to show that the replacing restore really ran.
    int replaced = 0;
    serverService().restore(backupFile, restoredFile, true, [&](const QString&) { ++replaced; });
    EXPECT_GT(replaced, 0);
    // Reassigning the pointer destroys the first handle, already closed, and opens the overwritten
    // file.
    restored = openDatabase("127.0.0.1:" + restoredFile, serverParams());
    EXPECT_EQ(scalar(*restored, "SELECT COUNT(*) FROM T").toLongLong(), 2);
}

TEST(FbService, BackupEmbeddedWithoutServer)
{
    TempHome home;
    const QString dbFile = home.path() + "E.fdb";
    auto db = createDatabase(dbFile, embeddedParams());
    run(*db, {"CREATE TABLE T (ID INTEGER)"});
    run(*db, {"INSERT INTO T VALUES (7)"});
    db->close();

    int lines = 0;
    // An empty host sends the service to the embedded engine, with the same SYSDBA and x login as
    // embeddedParams and with paths in the test's own home folder instead of the server's scratch
    // folder.
    fb::Service("", "SYSDBA", "x").backup(dbFile, home.path() + "E.IBK", [&](const QString&) { ++lines; });
    EXPECT_GT(lines, 0);
    fb::Service("", "SYSDBA", "x").restore(home.path() + "E.IBK", home.path() + "E2.fdb", false, {});
    auto restored = openDatabase(home.path() + "E2.fdb", embeddedParams());
    EXPECT_EQ(scalar(*restored, "SELECT ID FROM T").toLongLong(), 7);
}

TEST(FbService, FailuresCarryTheServersText)
{
    const QString dir = testenv::serverScratchDir() + "/";
    // Each failure must carry the server's text naming the missing file or the rejected login,
    // which shows that fb::Error passes the server's message through.
    try {
        serverService().backup(dir + "missing.fdb", dir + "missing.IBK", {});
        FAIL() << "backup of a missing database succeeded";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.text().contains("missing.fdb")) << e.text().toStdString();
    }
    try {
        serverService("wrong-password").users();
        FAIL() << "service attached with a wrong password";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.text().contains("Your user name and password are not defined")) << e.text().toStdString();
    }
    try {
        serverService().restore(dir + "missing.IBK", dir + "never.fdb", false, {});
        FAIL() << "restore of a missing backup succeeded";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.text().contains("missing.IBK")) << e.text().toStdString();
    }
    // The failed restore must leave no target file behind.
    EXPECT_FALSE(QFile::exists(dir + "never.fdb"));
}

TEST(FbService, AccountIsAddedChangedListedAndDeleted)
{
    const QString name = uniqueName("TVT_");
    // The guard is created before anything can fail, so the account is deleted even when an ASSERT
    // ends the test early.
    AccountGuard guard{name};
    const QString dbName = serverDatabaseName("USR");
    // A database is needed only so that canLogIn has something to attach to; the handle is closed
    // at once.
    createDatabase(dbName, serverParams())->close();

    // The fields are name, password, first, middle and last name, as the modify call below shows
    // by setting the middle name.
    serverService().addUser({name, "ilk_sifre", "Çağla", "", "Öztürk"});
    const QList<fb::UserInfo> listed = serverService().users();
    const fb::UserInfo* u = findUser(listed, name);
    ASSERT_NE(u, nullptr) << "new account is not listed";
    EXPECT_EQ(u->firstName, "Çağla");
    EXPECT_EQ(u->lastName, "Öztürk");
    // The listed entry carries no password, and SYSDBA must appear too, so the list holds the
    // server's other accounts as well.
    EXPECT_TRUE(u->password.isEmpty());
    EXPECT_NE(findUser(listed, "SYSDBA"), nullptr);
    // The lower-case form of the name is also found, so userExists does not depend on letter case.
    EXPECT_TRUE(serverService().userExists(name.toLower()));
    EXPECT_TRUE(canLogIn(dbName, name, "ilk_sifre"));

    // Adding a name that already exists is refused.
    EXPECT_THROW(serverService().addUser({name, "baska", "", "", ""}), fb::Error);

    serverService().modifyUser({name, "yeni_sifre", "", "Can", ""});
    EXPECT_TRUE(canLogIn(dbName, name, "yeni_sifre"));
    EXPECT_FALSE(canLogIn(dbName, name, "ilk_sifre"));
    u = findUser(serverService().users(), name);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->firstName, "Çağla"); // empty parts stay as they were
    EXPECT_EQ(u->middleName, "Can");

    serverService().deleteUser(name);
    EXPECT_EQ(findUser(serverService().users(), name), nullptr);
    EXPECT_FALSE(serverService().userExists(name));
    EXPECT_FALSE(canLogIn(dbName, name, "yeni_sifre"));
    // Deleting an account that no longer exists throws, which is why AccountGuard catches
    // fb::Error.
    EXPECT_THROW(serverService().deleteUser(name), fb::Error);
}
