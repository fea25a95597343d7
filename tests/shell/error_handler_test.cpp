// The application-wide error handler, fed with errors provoked for real through the Firebird
// layer: the embedded engine and the local server on 127.0.0.1.
#include "data/LoginState.h"
#include "fb/Firebird.h"
#include "core/AppPaths.h"
#include "shell/Application.h"
#include "shell/ErrorHandler.h"
#include "core/SilentAbort.h"
#include "TestSupport.h"

#include "core/FrontEnd.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QLocale>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>
#include <ostream>

// Readable failures; internal linkage keeps it out of the other test files' way.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// This is the expected text for an unreachable server. The server name comes from
// Login().serverName ("SRV-1" from SetUp), not from the host in the error, as the cleared-name
// case below shows.
const QString kNetworkText = QStringLiteral(
    "Problem  :\r\n   \"SRV-1\" adlı/IP adresli sunucu bilgisayar\r\n   ile bağlantı kurulamadı...\r\n\r\n"
    "Çözüm  :\r\n   Ağ komşularından \"SRV-1\" adlı/IP adresli bilgisayarı gördüğünden\r\n"
    "   emin olduktan sonra yeniden deneyiniz.\r\n\r\n"
    "   NOT : Eğer herhangi bir güvenlik duvarı programı kullanıyorsanız, \r\n         3050 numaralı portu açmanız "
    "gerekir.");
// This text is expected both for the update-conflict deadlock and for the lock time-out thrown
// through an event handler.
const QString kDeadlockText = QStringLiteral(
    "Problem  :\r\n   İşlem yapmaya çalıştığınız kayıt başka bir\r\n   kullanıcı tarafından kullanılmaktadır.\r\n\r\n"
    "Çözüm  :\r\n   Diğer kullanıcı işlemini bitirdikten sonra yeniden deneyiniz...\r\n\r\n"
    "   NOT : Düzenleme işlemine başlamadan önce mutlaka, \r\n         \"Kaydı Yenile (Refresh)\" butonuna basınız...");
const QString kPasswordText = QStringLiteral("Problem  :\r\n   Geçersiz kullanıcı adı veya parolası...\r\n\r\n"
                                             "Çözüm  :\r\n   Kullanıcı adını ve parolasını yeniden giriniz..\r\n\r\n"
                                             "   NOT : Programı istemci olarak kullanıyorsanız, sunucu bilgisayara\r\n"
                                             "         kullanıcı hesabınızın kaydedildiğinden emin olunuz...");
// One text covers "connection shutdown", "Error writing data to the connection" and "connection
// lost to database".
const QString kLostText = QStringLiteral("Veritabanı ile bağlantı kurulamadı!..");
// This first line of permission and user-name messages joins the first name and surname set in
// SetUp with a space.
const QString kNameLine = QStringLiteral("Kullanıcı Adı   : Ayşe Yılmaz\r\n");

// The path is quoted exactly as given. Server paths therefore appear without their host prefix,
// and Windows paths keep their backslashes.
QString fileText(const QString& path)
{
    return QStringLiteral("Problem  :\r\n   \"") + path
           + QStringLiteral("\"\r\n   Veri tabanı dosyasına bağlanılamadı...\r\n\r\n"
                            "Çözüm  :\r\n   Yolun doğruluğunu kontrol edip yeniden deneyiniz..");
}

// The field appears three times and the table once. When a constraint cannot be resolved, both are
// empty and the quotes stay, which gives uniqueText("", "").
QString uniqueText(const QString& table, const QString& field)
{
    return QStringLiteral("Problem  :\r\n   Bu \"") + field
           + QStringLiteral("\" daha önceden kaydedilmiş...\r\n   Veri Tablosu : ") + table
           + QStringLiteral("\r\n   Veri Alanı  : ") + field + QStringLiteral("\r\n\r\nÇözüm  :\r\n   \"") + field
           + QStringLiteral("\" veri alanını değiştirerek yeniden kaydediniz...");
}

// These are the parameters for local files opened through the embedded engine. lc_ctype selects
// the WIN1254 connection character set, the same as in adminParams.
QStringList embeddedParams() { return {"user_name=SYSDBA", "password=x", "lc_ctype=WIN1254"}; }
// The server password comes from the test environment rather than the source.
QStringList adminParams() { return {"user_name=SYSDBA", "password=" + testenv::adminPassword(), "lc_ctype=WIN1254"}; }

// The text of the fb::Error that work throws.
QString errorOf(const std::function<void()>& work)
{
    // Any exception other than fb::Error propagates to the test unchanged.
    try {
        work();
    } catch (const fb::Error& e) {
        return e.text();
    }
    // A call that throws nothing records a non-fatal failure. The empty text it returns then fails
    // the caller's startsWith assertion.
    ADD_FAILURE() << "no database error";
    return {};
}

QString serverDbName(const QString& file) { return "127.0.0.1:" + testenv::serverScratchDir() + "/" + file; }

// A fresh database through the server with the statements given, committed.
std::unique_ptr<fb::Database> createServerDb(const QString& file, const QStringList& ddl)
{
    auto db = std::make_unique<fb::Database>();
    db->setDatabaseName(serverDbName(file));
    db->setParams(adminParams());
    db->create();
    // A single transaction object is reused after each commit. Committing each statement makes a
    // created table usable by the next statement, as the INSERT after CREATE TABLE needs.
    fb::Transaction tr(*db);
    for (const QString& sql : ddl) {
        db->executeImmediate(tr, sql);
        tr.commit();
    }
    // The database is returned still attached. Callers either close it at once or keep it as an
    // admin connection.
    return db;
}

// Each test gets a fresh temporary home, so Hata.Ini starts absent. It also gets a dialog fake and
// a handler whose hooks only record.
class ErrorHandlerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Login() is shared state. The whole of it is copied here so TearDown restores it even
        // after a test changes loginFormOpen or clears serverName.
        m_savedLogin = Login();
        Login().currentUserFirstName = QStringLiteral("Ayşe");
        Login().currentUserSurname = QStringLiteral("Yılmaz");
        Login().serverName = QStringLiteral("SRV-1");
        Login().loginFormOpen = false;
        handler.setHooks(recordingHooks());
    }
    void TearDown() override { Login() = m_savedLogin; }

    // Each hook notes its name and how many messages had been shown when it ran.
    ErrorHandlerHooks recordingHooks()
    {
        // Each recorder appends "name@count". For example, "closeConnection@0" ran before any
        // message and "showNetworkSettings@1" ran after the single message.
        auto note = [this](const char* name) {
            return [this, name] { calls << QStringLiteral("%1@%2").arg(name).arg(dialogs.messages.size()); };
        };
        return {note("hidePleaseWait"),      note("closeConnection"),  note("forceCloseConnection"),
                note("showNetworkSettings"), note("rerunLoginOnShow"), note("closeMainWindow")};
    }

    QStringList logLines() const
    {
        // A missing log file yields an empty list, which the silent-abort test relies on.
        QFile f(IniDir() + "Hata.Ini");
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // The file ends with a newline, so splitting leaves an empty last element, which is
        // dropped. Lines are read as UTF-8, and a kept CR would stay at the end of a line.
        QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    // Handles message and checks what every error leaves behind: one more log line, the
    // please-wait window hidden first, at most one message shown.
    void handle(const QString& message, long code = 0)
    {
        const qsizetype before = logLines().size();
        // Stamps are taken before and after the call, so an entry written just as the minute turns
        // still matches one of them.
        const QString stampBefore =
            QLocale(QLocale::Turkish, QLocale::Turkey).toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
        handler.handle(message, code);
        const QString stampAfter =
            QLocale(QLocale::Turkish, QLocale::Turkey).toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
        const QStringList lines = logLines();
        // Every handled error adds exactly one line. The 800-entry test calls the handler directly
        // because trimming breaks this count.
        ASSERT_EQ(lines.size(), before + 1);
        QString entry = message;
        // CR LF is replaced first so that it becomes one space, not two. For example, "a\r\nb"
        // gives "a b", and lone CR or LF each become a space.
        entry.replace("\r\n", " ").replace('\r', ' ').replace('\n', ' ');
        EXPECT_TRUE(lines.last() == stampBefore + " - " + entry || lines.last() == stampAfter + " - " + entry)
            << qPrintable(lines.last());
        ASSERT_FALSE(calls.isEmpty());
        // hidePleaseWait must run first and before any message ("@0"). It is then removed, so each
        // test compares only the hooks that follow.
        EXPECT_EQ(calls.first(), "hidePleaseWait@0");
        calls.removeFirst();
        // An error may show no message at all, as refused reading does while the login form is
        // closed.
        EXPECT_LE(dialogs.messages.size(), size_t(1));
    }

    void expectShown(const QString& text)
    {
        ASSERT_EQ(dialogs.messages.size(), size_t(1));
        EXPECT_EQ(dialogs.messages[0].text, text);
        // The caption is the application title plus " - Bilgi", the same rule ShowInfo follows.
        EXPECT_EQ(dialogs.messages[0].caption, ApplicationTitle() + " - Bilgi");
        EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Information);
        EXPECT_EQ(dialogs.messages[0].buttons, int(MbOk));
    }

    // Members are constructed in declaration order, so home and dialogs exist before handler and
    // are destroyed after it.
    TempHome home;
    FakeDialogService dialogs;
    ErrorHandler handler;
    QStringList calls;

private:
    LoginState m_savedLogin;
};

// ---------------------------------------------------------------- connection errors

TEST_F(ErrorHandlerTest, WrongPasswordOnServer)
{
    // Without the local server this test fails rather than being skipped.
    ASSERT_TRUE(testenv::serverAvailable());
    // The database is created and closed, so the later attach reaches the password check.
    createServerDb("pwd.fdb", {})->close();
    fb::Database db;
    db.setDatabaseName(serverDbName("pwd.fdb"));
    db.setParams({"user_name=SYSDBA", "password=wrong-one", "lc_ctype=WIN1254"});
    const QString msg = errorOf([&] { db.open(); });
    ASSERT_TRUE(msg.startsWith("Your user name and password are not defined")) << qPrintable(msg);
    Login().loginFormOpen = true;
    handle(msg);
    expectShown(kPasswordText);
    // With the login form open, a wrong password shows its text and runs no hook beyond
    // hidePleaseWait.
    EXPECT_TRUE(calls.isEmpty()) << qPrintable(calls.join(','));
}

TEST_F(ErrorHandlerTest, UnreachableServer)
{
    fb::Database db;
    // The host/port:path form points at port 3999 instead of the default.
    db.setDatabaseName("127.0.0.1/3999:/x.fdb");
    db.setParams(adminParams());
    const QString msg = errorOf([&] { db.open(); });
    ASSERT_TRUE(msg.startsWith("Unable to complete network request to host \"127.0.0.1\".")) << qPrintable(msg);

    // At login: message, close, network settings, then the login's on-show steps again.
    Login().loginFormOpen = true;
    handle(msg);
    expectShown(kNetworkText);
    // Every hook here runs after the message. The login's on-show steps come last.
    EXPECT_EQ(calls, QStringList({"closeConnection@1", "showNetworkSettings@1", "rerunLoginOnShow@1"}));

    // While working: the program ends.
    Login().loginFormOpen = false;
    // With serverName cleared, the shown text quotes an empty name even though the error names
    // 127.0.0.1.
    Login().serverName.clear();
    dialogs.messages.clear();
    calls.clear();
    handle(msg);
    ASSERT_EQ(dialogs.messages.size(), size_t(1));
    EXPECT_TRUE(dialogs.lastText().startsWith("Problem  :\r\n   \"\" adlı/IP adresli sunucu bilgisayar\r\n"));
    // Outside the login form, an unreachable server force-closes the connection and then closes
    // the main window.
    EXPECT_EQ(calls, QStringList({"forceCloseConnection@1", "closeMainWindow@1"}));
}

TEST_F(ErrorHandlerTest, MissingDatabaseFile)
{
    ASSERT_TRUE(testenv::serverAvailable());
    const QString serverPath = testenv::serverScratchDir() + "/yok.fdb";
    // The embedded path runs through a folder that does not exist and whose name contains a space
    // and a non-ASCII letter.
    const QString embeddedPath = home.path() + "Data/yok klasör/KUSAK.FDB";
    struct Case {
        QString name;
        QString path;
        QStringList params;
    };
    for (const Case& c : {Case{"127.0.0.1:" + serverPath, serverPath, adminParams()},
                          Case{embeddedPath, embeddedPath, embeddedParams()}}) {
        SCOPED_TRACE(qPrintable(c.name));
        fb::Database db;
        db.setDatabaseName(c.name);
        db.setParams(c.params);
        const QString msg = errorOf([&] { db.open(); });
        ASSERT_TRUE(msg.startsWith("I/O error during \"open\" operation for file \"" + c.path + "\"\n"))
            << qPrintable(msg);
        // Without a code, HataMesajBul recognises the file failure from the wording alone.
        EXPECT_EQ(HataMesajBul(msg), fileText(c.path));
        dialogs.messages.clear();
        calls.clear();
        handle(msg);
        expectShown(fileText(c.path));
        // Closed before the message, network settings after it.
        EXPECT_EQ(calls, QStringList({"closeConnection@0", "showNetworkSettings@1"}));
    }
}

// The four cases fail for different reasons, yet the test expects one engine code for all of them.
// It checks that the code alone leads to the file explanation.
TEST_F(ErrorHandlerTest, EveryFileFailureOfTheEngineGetsTheExplanation)
{
    // Files the engine cannot use for other reasons than a missing file: its error code says so.
    const QString dir = home.path() + "Data/";
    // mkpath creates a directory named like a database file.
    QDir().mkpath(dir + "klasor.fdb");
    // Opening with WriteOnly creates the zero-length file. The temporary QFile closes at the end
    // of the statement.
    QFile(dir + "bos.fdb").open(QIODevice::WriteOnly);
    {
        fb::Database db;
        db.setDatabaseName(dir + "tam.fdb");
        db.setParams(embeddedParams());
        db.create();
        db.close();
        QFile full(dir + "tam.fdb");
        ASSERT_TRUE(full.open(QIODevice::ReadOnly));
        QFile cut(dir + "kesik.fdb");
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
        // Only the first 5000 bytes of a valid database are copied. Both files close at the end of
        // the block, so the truncated copy is complete on disk before it is opened.
        cut.write(full.read(5000));
    }
    struct Case {
        const char* label;
        QString path;
        bool create;
    };
    for (const Case& c :
         {Case{"zero-length file", dir + "bos.fdb", false}, Case{"truncated file", dir + "kesik.fdb", false},
          Case{"a folder in its place", dir + "klasor.fdb", false},
          Case{"created in a missing folder", dir + "yok/yeni.fdb", true}}) {
        SCOPED_TRACE(c.label);
        fb::Database db;
        db.setDatabaseName(c.path);
        db.setParams(embeddedParams());
        long code = 0;
        QString msg;
        try {
            // The missing-folder case needs create, the others need open. If no error occurs,
            // continue skips the checks that need msg and code.
            c.create ? db.create() : db.open();
            ADD_FAILURE() << "no error";
            continue;
        } catch (const fb::Error& e) {
            code = e.gdsCode();
            msg = e.text();
        }
        EXPECT_EQ(code, 335544344) << qPrintable(msg);
        EXPECT_EQ(HataMesajBul(msg, code), fileText(c.path)) << qPrintable(msg);
        dialogs.messages.clear();
        calls.clear();
        handle(msg, code);
        expectShown(fileText(c.path));
        EXPECT_EQ(calls, QStringList({"closeConnection@0", "showNetworkSettings@1"}));
    }
    // Wording alone still tells it where a server gives no code, for any operation.
    const QString read = "I/O error during \"read\" operation for file \"/x/K.FDB\"\n-File size is less than expected";
    EXPECT_EQ(HataMesajBul(read), fileText("/x/K.FDB"));
}

TEST_F(ErrorHandlerTest, ConnectionDroppedByServer)
{
    ASSERT_TRUE(testenv::serverAvailable());
    // admin stays attached to remove the victim's attachment.
    auto admin = createServerDb("drop.fdb", {"CREATE TABLE T (ID INTEGER)"});
    fb::Database victim;
    victim.setDatabaseName(serverDbName("drop.fdb"));
    victim.setParams(adminParams());
    victim.open();
    fb::Transaction vtr(victim);
    fb::Statement vq(victim, vtr);
    // CURRENT_CONNECTION gives the victim's attachment id. The cursor is closed so vq can be
    // prepared again.
    vq.prepare("SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
    vq.execute();
    ASSERT_TRUE(vq.fetch());
    const qint64 id = vq.value(0).toLongLong();
    vq.closeCursor();

    fb::Transaction atr(*admin);
    // Deleting the MON$ATTACHMENTS row ends that attachment on the server once the transaction
    // commits.
    admin->executeImmediate(atr, QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1").arg(id));
    atr.commit();

    // The first statement learns of the shutdown; once the server has closed the socket the
    // later ones fail to write.
    const QString first = errorOf([&] {
        vq.prepare("SELECT COUNT(*) FROM T");
        vq.execute();
    });
    EXPECT_TRUE(first.startsWith("connection shutdown")) << qPrintable(first);
    QString later;
    // The statement is repeated until the server has closed the socket, which the write-failure
    // wording shows.
    testenv::waitUntil([&] {
        later = errorOf([&] {
            vq.prepare("SELECT COUNT(*) FROM T");
            vq.execute();
        });
        return later.startsWith("Error writing data to the connection");
    });
    EXPECT_TRUE(later.startsWith("Error writing data to the connection")) << qPrintable(later);
    // Both wordings show the lost-connection text, then force-close and close the main window.
    for (const QString& msg : {first, later}) {
        SCOPED_TRACE(qPrintable(msg));
        dialogs.messages.clear();
        calls.clear();
        handle(msg);
        expectShown(kLostText);
        EXPECT_EQ(calls, QStringList({"forceCloseConnection@1", "closeMainWindow@1"}));
    }
    victim.forceClose();
}

// ---------------------------------------------------------------- data errors

TEST_F(ErrorHandlerTest, WriteConflictBetweenTwoConnections)
{
    const QString path = home.path() + "lock.fdb";
    fb::Database a;
    a.setDatabaseName(path);
    a.setParams(embeddedParams());
    a.create();
    fb::Transaction atr(a);
    // The table is committed before the insert, and the row is committed before the update.
    a.executeImmediate(atr, "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A VARCHAR(10))");
    atr.commit();
    a.executeImmediate(atr, "INSERT INTO T VALUES (1, 'x')");
    atr.commit();
    // atr is left uncommitted, so its update still holds row 1 when b tries to change it.
    a.executeImmediate(atr, "UPDATE T SET A = 'a' WHERE ID = 1");

    fb::Database b;
    b.setDatabaseName(path);
    b.setParams(embeddedParams());
    b.open();
    fb::Transaction btr(b);
    // b's update of the same row must fail, not block, for the test to finish, as the deadlock
    // wording asserts.
    const QString msg = errorOf([&] { b.executeImmediate(btr, "UPDATE T SET A = 'b' WHERE ID = 1"); });
    ASSERT_TRUE(msg.startsWith("deadlock\n-update conflicts with concurrent update")) << qPrintable(msg);
    handle(msg);
    expectShown(kDeadlockText);
    // A write conflict shows its text and runs no hook beyond hidePleaseWait.
    EXPECT_TRUE(calls.isEmpty());
}

// There are three kinds of unique violation: a system-named primary key, the USER_NAME_INDEX index
// and the named PK_ADRES constraint. Each table holds one row for a later insert to duplicate.
class UniqueKeyTest : public ErrorHandlerTest {
protected:
    void SetUp() override
    {
        ErrorHandlerTest::SetUp();
        db.setDatabaseName(home.path() + "uniq.fdb");
        db.setParams(embeddedParams());
        db.create();
        fb::Transaction tr(db);
        for (const char* sql : {"CREATE TABLE PERSONEL (BLPERKODU INTEGER NOT NULL PRIMARY KEY, USERNAME VARCHAR(20))",
                                "CREATE UNIQUE INDEX USER_NAME_INDEX ON PERSONEL (USERNAME)",
                                "CREATE TABLE ADRES (KOD INTEGER NOT NULL, CONSTRAINT PK_ADRES PRIMARY KEY (KOD))"}) {
            db.executeImmediate(tr, sql);
            tr.commit();
        }
        db.executeImmediate(tr, "INSERT INTO PERSONEL VALUES (1, 'ali')");
        db.executeImmediate(tr, "INSERT INTO ADRES VALUES (1)");
        tr.commit();
        // setDatabase gives the handler the connection it uses to resolve the constraint's table
        // and field.
        handler.setDatabase(&db);
    }

    QString insertError(const QString& sql)
    {
        // Each insert runs in its own transaction, which ends uncommitted when the method returns.
        fb::Transaction tr(db);
        return errorOf([&] { db.executeImmediate(tr, sql); });
    }

    fb::Database db;
};

TEST_F(UniqueKeyTest, DuplicateUserName)
{
    const QString msg = insertError("INSERT INTO PERSONEL VALUES (2, 'ali')");
    ASSERT_TRUE(msg.startsWith(
        "attempt to store duplicate value (visible to active transactions) in unique index \"USER_NAME_INDEX\""))
        << qPrintable(msg);
    handle(msg);
    // USER_NAME_INDEX gets the user-name message instead of the table and field text.
    expectShown(kNameLine + "Bilgi Mesajı    : Bu kullanıcı adı daha önce kaydedilmiş. Lütfen değiştiriniz.");
}

TEST_F(UniqueKeyTest, AutomaticallyNamedPrimaryKeyNamesTableAndField)
{
    const QString msg = insertError("INSERT INTO PERSONEL VALUES (1, 'veli')");
    // A primary key declared without a name gets a system name beginning with INTEG_. Only the
    // lookup can turn that into PERSONEL and BLPERKODU.
    ASSERT_TRUE(msg.startsWith("violation of PRIMARY or UNIQUE KEY constraint \"INTEG_")) << qPrintable(msg);
    const QString expected = uniqueText("PERSONEL", "BLPERKODU");

    // Over the connection's default transaction, and over one of its own when there is none.
    fb::Transaction defaultTr(db);
    db.setDefaultTransaction(&defaultTr);
    handle(msg);
    expectShown(expected);
    // The lookup ran over the connection's default transaction and left it active.
    EXPECT_TRUE(defaultTr.active());
    db.setDefaultTransaction(nullptr);
    // With no default transaction, UNIQUEMesajBul still resolves the names over a transaction of
    // its own.
    EXPECT_EQ(UNIQUEMesajBul(msg, &db), expected);

    // Not connected: no look-ups.
    db.close();
    // A closed connection and a null one both give empty names.
    EXPECT_EQ(UNIQUEMesajBul(msg, &db), uniqueText("", ""));
    EXPECT_EQ(UNIQUEMesajBul(msg, nullptr), uniqueText("", ""));
}

TEST_F(UniqueKeyTest, NamedConstraintAndHostileNames)
{
    const QString msg = insertError("INSERT INTO ADRES VALUES (1)");
    ASSERT_TRUE(msg.startsWith("violation of PRIMARY or UNIQUE KEY constraint \"PK_ADRES\" on table \"ADRES\""))
        << qPrintable(msg);
    EXPECT_EQ(UNIQUEMesajBul(msg, &db), uniqueText("ADRES", "KOD"));

    // A name from the message is data, never part of the statement.
    for (const QString& name : {QStringLiteral("X' OR '1'='1"), QStringLiteral("O'Brien"), QStringLiteral("Ω")}) {
        SCOPED_TRACE(qPrintable(name));
        // Each name, quote or non-ASCII letter included, matches no constraint. The lookup still
        // runs, and the names come back empty.
        EXPECT_EQ(UNIQUEMesajBul("violation of PRIMARY or UNIQUE KEY constraint \"" + name + "\" on table \"T\"", &db),
                  uniqueText("", ""));
    }
}

// ---------------------------------------------------------------- permissions

// A server account for one test, dropped again however the test ends.
class ServerUser {
public:
    // The name takes ten characters of a fresh UUID, so a user left behind by an earlier run does
    // not clash with this one.
    ServerUser() : name("ERRT_" + QUuid::createUuid().toString(QUuid::Id128).left(10).toUpper())
    {
        run("CREATE USER " + name + " PASSWORD 'pw12345'");
    }
    // The drop failure is caught because an exception leaving a destructor would terminate the
    // test run. It becomes a recorded failure instead.
    ~ServerUser()
    {
        try {
            run("DROP USER " + name);
        } catch (const fb::Error& e) {
            ADD_FAILURE() << "user not dropped: " << e.what();
        }
    }
    // Each call opens a new admin connection to perm.fdb, so that file must exist before a
    // ServerUser is built.
    void run(const QString& sql)
    {
        fb::Database db;
        db.setDatabaseName(serverDbName("perm.fdb"));
        db.setParams(adminParams());
        db.open();
        fb::Transaction tr(db);
        db.executeImmediate(tr, sql);
        tr.commit();
    }
    const QString name;
};

TEST_F(ErrorHandlerTest, RefusedWithoutGrants)
{
    ASSERT_TRUE(testenv::serverAvailable());
    createServerDb("perm.fdb", {"CREATE TABLE T (ID INTEGER, A VARCHAR(10))", "INSERT INTO T VALUES (1, 'a')",
                                "CREATE TABLE GIZLI (ID INTEGER)"})
        ->close();
    ServerUser user;
    // Only SELECT on T is granted. Writing to T and reading GIZLI are both refused.
    user.run("GRANT SELECT ON T TO " + user.name);
    fb::Database db;
    db.setDatabaseName(serverDbName("perm.fdb"));
    db.setParams({"user_name=" + user.name, "password=pw12345", "lc_ctype=WIN1254"});
    db.open();
    fb::Transaction tr(db);

    struct Case {
        const char* sql;
        const char* wording;
        QString shown;
    };
    const Case cases[] = {
        {"INSERT INTO T VALUES (2, 'b')", "no permission for INSERT access to TABLE T",
         kNameLine + "Bilgi Mesajı    : Kayıt eklemek için yetkiniz yok."},
        {"UPDATE T SET A = 'c'", "no permission for UPDATE access to TABLE T",
         kNameLine + "Bilgi Mesajı    : Kayıt düzenleme için yetkiniz yok."},
        {"DELETE FROM T", "no permission for DELETE access to TABLE T",
         kNameLine + "Bilgi Mesajı    : Kayıt silmek için yetkiniz yok."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const QString msg = errorOf([&] { db.executeImmediate(tr, c.sql); });
        ASSERT_TRUE(msg.contains(c.wording)) << qPrintable(msg);
        dialogs.messages.clear();
        handle(msg);
        expectShown(c.shown);
        // Refused writes run no hook beyond hidePleaseWait.
        EXPECT_TRUE(calls.isEmpty());
    }

    // Reading refused: explained only while the login form is open.
    const QString msg = errorOf([&] {
        fb::Statement q(db, tr);
        q.prepare("SELECT * FROM GIZLI");
        q.execute();
    });
    ASSERT_TRUE(msg.contains("no permission for SELECT access to TABLE GIZLI")) << qPrintable(msg);
    dialogs.messages.clear();
    handle(msg);
    // With the login form closed, refused reading is still logged, since handle checks for the
    // line, but nothing is shown.
    EXPECT_TRUE(dialogs.messages.empty());
    Login().loginFormOpen = true;
    handle(msg);
    // The same error with the login form open explains that the user may not use the program.
    expectShown("MERVATON Tavrion programını kullanmak için yetkiniz yok!..");
    db.close();
}

// ---------------------------------------------------------------- other rules and the log

TEST_F(ErrorHandlerTest, UnrecognisedErrorShowsItsOwnText)
{
    fb::Database db;
    db.setDatabaseName(home.path() + "x.fdb");
    db.setParams(embeddedParams());
    db.create();
    fb::Transaction tr(db);
    const QString msg = errorOf([&] {
        fb::Statement q(db, tr);
        // The misspelt keyword makes prepare fail with a multi-line engine message.
        q.prepare("SELEC 1 FROM RDB$DATABASE");
    });
    ASSERT_TRUE(msg.contains("\n")) << qPrintable(msg);
    handle(msg);
    // An unrecognised error is shown after the generic line, with its own line breaks kept. Only
    // the log entry is flattened.
    expectShown("Programda bir hatayla karşılaşıldı!..\r\n" + msg);
    EXPECT_TRUE(calls.isEmpty());
}

// The wordings of the older client components, which this platform cannot produce.
TEST_F(ErrorHandlerTest, OlderClientWordings)
{
    struct Case {
        QString message;
        bool loginOpen;
        QString shown;
        QStringList hooks;
    };
    const QString generic = QStringLiteral("Programda bir hatayla karşılaşıldı!..\r\n");
    const Case cases[] = {
        {"Could not convert variant of type (Null) into type (OleStr)",
         true,
         "Hatalı Kullanıcı Adı veya Parolası!.",
         {}},
        {"Could not convert variant of type (Null) into type (OleStr)",
         false,
         generic + "Could not convert variant of type (Null) into type (OleStr)",
         {}},
        {"Connection Failed.", false, "Aktif Bir İnternet Bağlantısı Bulunamadı...", {}},
        {"Connect timed out.", false, "Aktif Bir İnternet Bağlantısı Bulunamadı...", {}},
        {"Socket Error # 10061 Connection Failed.", false, generic + "Socket Error # 10061 Connection Failed.", {}},
        {"Unable to complete network request to host \"SRV-1\".\r\nFailed to locate host machine.",
         false,
         kNetworkText,
         {"forceCloseConnection@1", "closeMainWindow@1"}},
        {"connection lost to database", false, kLostText, {"forceCloseConnection@1", "closeMainWindow@1"}},
        {"I/O error for file \"C:\\Tavrion\\Data\\KUSAK.FDB\"\r\nError while trying to open file\r\nThe system cannot "
         "find the file specified.",
         false,
         fileText("C:\\Tavrion\\Data\\KUSAK.FDB"),
         {"closeConnection@0", "showNetworkSettings@1"}},
        {"Cannot insert into dataset. (No Insert Query)",
         false,
         kNameLine + "Bilgi Mesajı    : Kayıt eklemek için yetkiniz yok.",
         {}},
        {"Cannot update a read-only dataset",
         false,
         kNameLine + "Bilgi Mesajı    : Kayıt düzenleme için yetkiniz yok.",
         {}},
        {"Cannot modify a read-only dataset",
         false,
         kNameLine + "Bilgi Mesajı    : Kayıt düzenleme için yetkiniz yok.",
         {}},
        {"Cannot delete from dataset. (No Delete Query)",
         false,
         kNameLine + "Bilgi Mesajı    : Kayıt silmek için yetkiniz yok.",
         {}},
        {"no permission for read/select access to TABLE KISI",
         true,
         "MERVATON Tavrion programını kullanmak için yetkiniz yok!..",
         {}},
        // The first match decides: the user name index is named inside a key violation.
        {"violation of PRIMARY or UNIQUE KEY constraint \"USER_NAME_INDEX\" on table \"PERSONEL\"",
         false,
         kNameLine + "Bilgi Mesajı    : Bu kullanıcı adı daha önce kaydedilmiş. Lütfen değiştiriniz.",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.message));
        Login().loginFormOpen = c.loginOpen;
        dialogs.messages.clear();
        calls.clear();
        handle(c.message);
        expectShown(c.shown);
        EXPECT_EQ(calls, c.hooks);
    }
}

TEST_F(ErrorHandlerTest, LogKeepsTheLast751Entries)
{
    // 800 entries go straight to the handler, skipping the one-line-per-call check.
    for (int i = 1; i <= 800; ++i)
        handler.handle(QStringLiteral("hata %1").arg(i));
    const QStringList lines = logLines();
    // 751 lines remain, so 800 - 751 = 49 of the oldest are dropped and the first kept line is
    // "hata 50".
    ASSERT_EQ(lines.size(), 751);
    EXPECT_TRUE(lines.first().endsWith(" - hata 50"));
    EXPECT_TRUE(lines.last().endsWith(" - hata 800"));
}

TEST_F(ErrorHandlerTest, LogEntryIsOneLineAndOlderFileIsKept)
{
    // An installation's earlier log written in Windows-1254 with CR LF.
    QFile old(IniDir() + "Hata.Ini");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The earlier log holds Windows-1254 bytes ending in CR LF.
    old.write("01.02.2010 10:00:00 - eski \xFE\xDD\xF0\r\n");
    old.close();

    handle("deadlock\n-update conflicts with concurrent update\r\n-concurrent transaction number is 15");
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 2);
    // After one new entry, the older line reads back as UTF-8 with no trailing CR, so the handler
    // rewrote it.
    EXPECT_EQ(lines[0], QStringLiteral("01.02.2010 10:00:00 - eski şİğ"));
    EXPECT_TRUE(
        lines[1].endsWith(" - deadlock -update conflicts with concurrent update -concurrent transaction number is 15"));
}

TEST_F(ErrorHandlerTest, ReenablesTheWindowBelowThePleaseWaitWindow)
{
    QWidget main;
    main.setObjectName("AnaF");
    main.show();
    QWidget islem;
    islem.setObjectName("IslemF");
    islem.setWindowModality(Qt::ApplicationModal);
    islem.show();
    main.setEnabled(false);
    // main is disabled beneath the modal IslemF window, as during a long operation.
    ASSERT_EQ(QApplication::activeModalWidget(), &islem);

    // The please-wait window left on top: the one below it is enabled.
    handler.setHooks({});
    handler.handle("x");
    // With the window left on top, the one below it is enabled again.
    EXPECT_TRUE(main.isEnabled());

    // Hidden as it should be: the working window is the top one.
    main.setEnabled(false);
    ErrorHandlerHooks hooks;
    hooks.hidePleaseWait = [&] { islem.hide(); };
    handler.setHooks(hooks);
    handler.handle("y");
    EXPECT_FALSE(islem.isVisible());
    // After the hook hides IslemF, main is re-enabled once again.
    EXPECT_TRUE(main.isEnabled());
}

// ---------------------------------------------------------------- exceptions from event handlers

class Thrower : public QObject {
public:
    // action runs only for QEvent::User. Returning true marks that event as handled, and every
    // other event goes to QObject.
    std::function<void()> action;
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User) {
            action();
            return true;
        }
        return QObject::event(e);
    }
};

TEST_F(ErrorHandlerTest, ApplicationReportsAllButSilentAborts)
{
    // install makes this fixture's handler the one that notifyReporting reports to.
    ErrorHandler::install(&handler);
    Thrower target;
    QEvent ev(QEvent::User);

    target.action = [] { Abort(); };
    // A silent abort makes notifyReporting return false and leaves no message, no log line and no
    // hook call.
    EXPECT_FALSE(TavrionApplication::notifyReporting(qApp, &target, &ev));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(logLines().isEmpty());
    EXPECT_TRUE(calls.isEmpty());

    target.action = [] { throw fb::Error("lock time-out on wait transaction\n-deadlock"); };
    TavrionApplication::notifyReporting(qApp, &target, &ev);
    // An fb::Error thrown inside an event goes through the same rules as a handled message.
    expectShown(kDeadlockText);
    EXPECT_EQ(logLines().size(), 1);

    target.action = [] { throw std::runtime_error("Dosya açılamadı"); };
    TavrionApplication::notifyReporting(qApp, &target, &ev);
    ASSERT_EQ(dialogs.messages.size(), size_t(2));
    // Any other std::exception shows the generic line followed by its what() text.
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Programda bir hatayla karşılaşıldı!..\r\nDosya açılamadı"));
    EXPECT_EQ(logLines().size(), 2);

    // Without an installed handler the error is still reported.
    ErrorHandler::install(nullptr);
    // With no handler installed, the runtime_error is still shown and logged, making the third
    // message and line.
    TavrionApplication::notifyReporting(qApp, &target, &ev);
    EXPECT_EQ(dialogs.messages.size(), size_t(3));
    EXPECT_EQ(logLines().size(), 3);
}

} // namespace
