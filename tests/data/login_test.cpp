#include "data/Connection.h"
#include "data/DataModule.h"
#include "core/IniFile.h"
#include "login/NetworkSettingsDialog.h"
#include "login/LoginDialog.h"
#include "login/InstallHelpDialog.h"
#include "data/LoginState.h"
#include "data/Schema.h"
#include "core/AppPaths.h"
#include "core/Routines.h"
#include "data/MainWindowLink.h"
#include "SchemaFixtures.h"
#include "ModalDialogs.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Stands in for the main window and records each MainWindowLink call in public fields, so tests
// can check counts and the values passed. Counters only grow, so a value of 1 means exactly one
// call during the test.
class FakeMainWindow : public MainWindowLink {
public:
    QString status;
    int adminVisible = -1; // -1: never set
    int firstNodeSelected = 0;
    int speedBarRebuilt = 0;
    QString speedBarFileAtRebuild;
    int closed = 0;
    bool firstDone = false;

    void setStatusLabel(const QString& text) override { status = text; }
    // Stores 1 or 0, so a test can tell "hidden" apart from the -1 that means the call never came.
    void setAdminItemsVisible(bool visible) override { adminVisible = visible ? 1 : 0; }
    void selectFirstNavigationNode() override { ++firstNodeSelected; }
    // Copies Login().speedBarIniFile at the moment of the call. A test can then check that the
    // login chose the per-user file before asking for the rebuild, and not only afterwards.
    void rebuildSpeedBar() override
    {
        ++speedBarRebuilt;
        speedBarFileAtRebuild = Login().speedBarIniFile;
    }
    // Tests set firstDone to check that the automatic login stops once the main window's first
    // activation is over.
    bool firstActivationDone() const override { return firstDone; }
    void closeMainWindow() override { ++closed; }
    // Does nothing here; the login tests only need the call to exist.
    void runDatabaseMaintenance() override {}
};

using testenv::waitUntil;

// Types text the way a keyboard delivers it, one key event per character.
void typeText(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        // Only ASCII characters get a key code: the upper-cased letter, since Qt's letter keys are
        // upper case. Others, such as 'ç', go out as Key_unknown and carry the character only in
        // the event text. For example "a" is sent as Qt::Key_A with text "a".
        const Qt::Key key = c.unicode() < 0x80 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        // Press and release are sent as separate events with the character as text, so any key
        // filter on the field sees what a real keyboard would give it.
        QTest::sendKeyEvent(QTest::Press, w, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, key, QString(c), Qt::NoModifier);
    }
}

// Runs the activation the shown form queued for itself (no window manager activates it), and
// only that: the automatic login's timer, if it started, has not fired yet. What the form does
// next is then in the timer's state, with no waiting on the clock.
void runQueuedActivation(LoginDialog& form) { QCoreApplication::sendPostedEvents(&form, QEvent::MetaCall); }

// Administrator parameters for the server. The password comes from the test environment, and
// lc_ctype matches the character set the program itself uses (see the params checked in the first
// test).
QStringList adminParams() { return {"user_name=SYSDBA", "password=" + testenv::adminPassword(), "lc_ctype=WIN1254"}; }

void execute(const QString& database, const QStringList& params, const QStringList& statements,
             bool ignoreErrors = false)
{
    testenv::executeStatements(database, params, statements, ignoreErrors);
}

// The program's shared settings store in memory. Writes reach the disk only after save(), which
// savedValue reads independently.
IniFile& ayar() { return FSAyar(); }

// Without immutableFlag, it switches a path's mode between 0555 and 0755; a folder without write
// permission lets no entry inside it be renamed. With the flag, it sets or clears the filesystem
// immutable attribute instead. It returns false if any step fails, so the caller can skip the
// test.
bool setUnrenamable(const QByteArray& path, bool immutableFlag, bool on)
{
    if (!immutableFlag)
        return ::chmod(path.constData(), on ? 0555 : 0755) == 0;
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0)
        return false;
    int flags = 0;
    // The current flags are read first so that only the immutable bit changes and every other
    // attribute keeps its value.
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

// What is in Ayar.Ini on disk (not the store in memory).
QString savedValue(const QString& key)
{
    // A fresh IniFile reads the file from disk. "<missing>" as the default tells an absent key
    // apart from one saved empty, as in the APWD check of the client login test.
    IniFile file(IniDir() + "Ayar.Ini");
    return file.readString(kAyarSection, key, "<missing>");
}

// Stores the connection settings in the shared store and saves them at once, so a LoginDialog
// built afterwards reads them from disk as well as from memory.
void writeSettings(const ConnectionSettings& s)
{
    s.store(ayar());
    ASSERT_TRUE(ayar().save());
}

// Members are built in declaration order: the temporary home, the dialog fake and the main window
// exist before the data module, which is destroyed first.
class LoginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Login() is process-wide state. Resetting it here and in TearDown keeps flags such as
        // loginMayClose, restoreMode and autoLoginStarted from leaking between tests.
        Login() = LoginState{};
        // Routes the login's main-window calls to the fake. It is unregistered in TearDown before
        // the fake is destroyed.
        setMainWindow(&main);
    }
    void TearDown() override
    {
        // The datasets let go of their cursors before the module closes the connection.
        ForceCloseLoginConnection(dm);
        setMainWindow(nullptr);
        Login() = LoginState{};
    }

    TempHome home;
    FakeDialogService dialogs;
    FakeMainWindow main;
    DataModule dm;
};

// ---------------------------------------------------------------- server workstation

TEST_F(LoginTest, ServerModeOnAFreshInstallationCreatesTheDatabaseAndLogsInAsYetkili)
{
    // A fresh temporary home has no settings, so the form comes up as the server workstation: the
    // user is fixed to Yetkili and only the password can be typed.
    LoginDialog form;
    form.show();
    EXPECT_TRUE(Login().loginFormOpen);
    EXPECT_EQ(LoginDialog::current(), &form);
    EXPECT_EQ(form.windowTitle(), "Kullanıcı giriş");
    EXPECT_EQ(form.EditUser->text(), "Yetkili");
    EXPECT_FALSE(form.EditUser->isEnabled());
    EXPECT_EQ(form.focusWidget(), form.EditPass);
    EXPECT_EQ(form.minimumSize(), form.maximumSize()); // fixed size
    testenv::saveShot(&form, "login.png");

    form.EditPass->setText("parola1");
    // login() runs synchronously. When it returns, the database file exists, the connection is
    // open and the form is closed as accepted.
    form.login();

    const QString file = home.path() + "Data/KUSAK.FDB";
    EXPECT_TRUE(QFileInfo(file).isFile());
    ASSERT_TRUE(dm.connected());
    EXPECT_EQ(dm.DB_KUSAK.databaseName(), file);
    // The typed password becomes the SYSDBA password in the connection parameters.
    EXPECT_EQ(dm.DB_KUSAK.params(), (QStringList{"user_name=SYSDBA", "password=parola1", "lc_ctype=WIN1254"}));
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(Login().loginFormOpen);

    // The settings row with its defaults and this program's version.
    EXPECT_EQ(dm.Ayar_Ds.value("PROG_SURUM").toString(), "s1.02.08");
    // A settings row created on a fresh database carries these default values; the version read
    // back over a second connection proves it was committed.
    EXPECT_EQ(dm.Ayar_Ds.value("SEMA_ES_GENISLIK").toInt(), 120);
    EXPECT_TRUE(dm.Kullanici_Ds.active());
    EXPECT_EQ(testenv::queryValue(file, fixtures::embeddedParams(), "SELECT PROG_SURUM FROM AYAR").toString(),
              "s1.02.08");

    const LoginState& l = Login();
    EXPECT_EQ(l.currentUser, "Yetkili");
    EXPECT_EQ(l.currentPassword, "parola1");
    EXPECT_EQ(l.currentUserFirstName, "Yetkili");
    EXPECT_EQ(l.currentUserSurname, "");
    EXPECT_TRUE(l.serverMode);
    EXPECT_FALSE(l.throughLocalServer);
    EXPECT_TRUE(l.loginMayClose);
    // The speed bar file name holds the upper-cased user name; the fake saw the same path while
    // rebuilding.
    EXPECT_EQ(l.speedBarIniFile, IniDir() + "Speed_YETKILI.Ini");

    EXPECT_EQ(main.status, "Sunucu - Yetkili");
    EXPECT_EQ(main.adminVisible, 1);
    EXPECT_EQ(main.firstNodeSelected, 1);
    EXPECT_EQ(main.speedBarRebuilt, 1);
    EXPECT_EQ(main.speedBarFileAtRebuild, IniDir() + "Speed_YETKILI.Ini");

    EXPECT_EQ(savedValue("USERNAME"), "Yetkili");
    // The remember check box was not ticked, so USERPWD stays empty. The administrator password is
    // kept only in APWD, in scrambled form, and ScrambleText with false turns it back into
    // "parola1".
    EXPECT_EQ(savedValue("PWDHAT"), "False");
    EXPECT_EQ(savedValue("USERPWD"), "");
    EXPECT_NE(savedValue("APWD"), "parola1");
    EXPECT_EQ(ScrambleText(savedValue("APWD"), false), "parola1");
    EXPECT_TRUE(dialogs.messages.empty());
}

// A lower-case .gdb left from an older installation is renamed, not replaced. The kept PERSONEL
// row proves that the renamed file is the one opened.
TEST_F(LoginTest, ServerModeOpensARenamedGdbInsteadOfCreatingANewDatabase)
{
    // In lower case, as copied over from a Windows installation.
    const QString gdb = DataDir() + "kusak.gdb";
    QDir().mkpath(DataDir());
    createEmptyDatabase(gdb, fixtures::embeddedParams());
    execute(gdb, fixtures::embeddedParams(),
            {"INSERT INTO PERSONEL (BLPERKODU, USERNAME, ADI) VALUES (7, 'ESKI', 'Eski kayıt')"});

    LoginDialog form;
    form.show();
    form.EditPass->setText("x");
    form.login();
    ASSERT_TRUE(dm.connected());
    EXPECT_FALSE(QFile::exists(gdb));
    EXPECT_TRUE(dialogs.anyTextContains("olarak Değiştirilecektir"));
    // Only the extension changes; the lower-case stem "kusak" stays.
    EXPECT_EQ(dm.DB_KUSAK.databaseName(), DataDir() + "kusak.FDB");
    EXPECT_FALSE(QFile::exists(DataDir() + "KUSAK.FDB")); // no second, empty database
    EXPECT_TRUE(dm.Kullanici_Ds.locate("USERNAME", "ESKI"));
    EXPECT_EQ(dm.Kullanici_Ds.value("ADI").toString(), "Eski kayıt");
}

TEST_F(LoginTest, UnrenamableGdbWithoutADatabaseEndsTheProgram)
{
    const QString gdb = DataDir() + "KUSAK.GDB";
    IniDir();
    QFile f(gdb);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old database");
    f.close();
    {
        // Root ignores folder permissions; the immutable flag stops even root's rename.
        const bool root = ::geteuid() == 0;
        // As root, the file itself gets the immutable flag. Otherwise the Data folder loses its
        // write permission, which stops any rename inside it.
        const QByteArray target = QFile::encodeName(root ? gdb : DataDir());
        if (!setUnrenamable(target, root, true))
            GTEST_SKIP() << "cannot make a file unrenamable here";
        LoginDialog form;
        form.show();
        form.EditPass->setText("x");
        form.login();
        // Undone right after the login so the temporary home can be removed at teardown, whatever
        // the checks below find.
        setUnrenamable(target, root, false);
        EXPECT_FALSE(form.isVisible());
        EXPECT_NE(form.result(), QDialog::Accepted);
    }
    // When the rename fails, the program is asked to close exactly once, and nothing stays
    // connected.
    EXPECT_EQ(main.closed, 1);
    EXPECT_FALSE(dm.connected());
    // No empty database in place of the one that could not be renamed.
    EXPECT_FALSE(QFile::exists(DataDir() + "KUSAK.FDB"));
    EXPECT_TRUE(QFile::exists(gdb));
    EXPECT_TRUE(dialogs.anyTextContains("Dikkat : Bazı database dosyalarının uzantıları değiştirilemedi."));
}

// A database on a read-only medium: root is stopped by the immutable flag, anyone else by the
// file's mode. The session reads a private read-only copy; a change is refused by the engine and
// the original stays byte for byte.
TEST_F(LoginTest, ADatabaseThatCannotBeWrittenOpensReadOnlyAndSaysSo)
{
    {
        // The first login creates the database. The row added next gives the read-only copy
        // something to show.
        LoginDialog form;
        form.show();
        form.EditPass->setText("x");
        form.login();
        ASSERT_TRUE(dm.connected());
    }
    testenv::executeStatements(DataDir() + "KUSAK.FDB", fixtures::embeddedParams(),
                               {"INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD) VALUES (1, 'K1', 'Ayşe')"});
    // The connection is closed before the original's bytes are read and the file is locked, so
    // nothing writes to it afterwards.
    ForceCloseLoginConnection(dm);
    const QString file = DataDir() + "KUSAK.FDB";
    QFile original(file);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();
    const bool root = ::geteuid() == 0;
    const QByteArray target = QFile::encodeName(file);
    // As root, the file gets the immutable flag; otherwise mode 0444 removes every write
    // permission.
    const bool locked = root ? setUnrenamable(target, true, true) : ::chmod(target.constData(), 0444) == 0;
    if (!locked)
        GTEST_SKIP() << "cannot make the database file unwritable here";
    QString refusal;
    {
        LoginDialog form;
        form.show();
        form.EditPass->setText("x");
        form.login();
        // The update is tried only when a connection was made. The engine's refusal text is kept
        // in refusal, so an update that went through leaves refusal empty and the check below
        // fails.
        if (dm.connected()) {
            fb::Transaction tr(dm.DB_KUSAK);
            try {
                fb::Statement st(dm.DB_KUSAK, tr);
                st.prepare("UPDATE KISI SET AD = 'Değişti'");
                st.execute();
                tr.commit();
            } catch (const fb::Error& e) {
                refusal = e.text();
            }
        }
    }
    // Unlocked before any ASSERT can leave the test, so the temporary home stays removable.
    const bool rootUnlocked = root ? setUnrenamable(target, true, false) : ::chmod(target.constData(), 0644) == 0;
    EXPECT_TRUE(rootUnlocked);
    ASSERT_TRUE(dm.connected());
    EXPECT_TRUE(Login().readOnlyCopy);
    EXPECT_EQ(Login().readOnlyOriginal, file);
    // The session runs on a copy, not on the original path, and the copy still holds the row added
    // before the lock.
    EXPECT_NE(dm.DB_KUSAK.databaseName(), file);
    EXPECT_TRUE(dialogs.anyTextContains("Veritabanı dosyasına yazılamıyor (salt okunur ortam)"));
    EXPECT_TRUE(dm.Ayar_Ds.active());
    EXPECT_EQ(
        testenv::queryValue(dm.DB_KUSAK.databaseName(), fixtures::embeddedParams(), "SELECT AD FROM KISI").toString(),
        "Ayşe");
    EXPECT_TRUE(refusal.contains("read-only database")) << refusal.toStdString();
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // The original file is unchanged byte for byte.
    EXPECT_TRUE(original.readAll() == before);
}

TEST_F(LoginTest, RestoreModeIsOpenToTheAdministratorOnly)
{
    // Set before any form is shown, so both logins below run in restore mode.
    Login().restoreMode = true;
    {
        // Server workstation: the user is always Yetkili.
        LoginDialog form;
        form.show();
        form.EditPass->setText("x");
        form.login();
        EXPECT_TRUE(dm.connected());
        CloseLoginConnection(dm);
    }
    EXPECT_TRUE(dialogs.messages.empty());

    // With the first setting false the workstation is a client, so the user field can be edited.
    writeSettings({false, "127.0.0.1", "/nowhere", "TCP/IP", false});
    LoginDialog form;
    form.show();
    typeText(form.EditUser, "ali");
    form.EditPass->setText("x");
    // A user other than Yetkili is refused in restore mode with exactly one message, and no
    // connection is made.
    form.login();
    EXPECT_FALSE(dm.connected());
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.lastText(), "Geri Yükleme sadece Yetkili Durumunda yapılabilir...");
}

// Both close() and Escape are ignored while loginMayClose is false. Once it is set, the form hides
// without asking the main window to close.
TEST_F(LoginTest, WindowCloseIsRefusedUntilTheLoginMayClose)
{
    LoginDialog form;
    form.show();
    form.close();
    EXPECT_TRUE(form.isVisible());
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    Login().loginMayClose = true;
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(main.closed, 0);
}

TEST_F(LoginTest, VazgecEndsTheProgram)
{
    LoginDialog form;
    form.show();
    form.EditPass->setText("x");
    form.login();
    ASSERT_TRUE(dm.connected());
    // The first login set this to true; clearing it makes the second form behave like a fresh
    // start.
    Login().loginMayClose = false;
    LoginDialog again;
    again.show();
    // Cancel disconnects and allows the form to close. It asks the main window to close once and
    // rejects the dialog.
    again.cancelButton->click();
    EXPECT_FALSE(dm.connected());
    EXPECT_TRUE(Login().loginMayClose);
    EXPECT_EQ(main.closed, 1);
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(again.result(), QDialog::Rejected);
}

TEST_F(LoginTest, KeysOfTheFields)
{
    writeSettings({false, "127.0.0.1", "/nowhere", "TCP/IP", false});
    LoginDialog form;
    form.show();
    EXPECT_TRUE(form.EditUser->isEnabled());
    EXPECT_EQ(form.focusWidget(), form.EditUser);

    struct Case {
        QString typed;
        QString expected;
    };
    // The user field upper-cases letters, maps Turkish letters to ASCII, keeps digits and
    // underscore, drops everything else and stops at 16 characters. The 19 letters "a".."s" keep
    // only "A".."P", and "a b@c" becomes "ABC".
    const Case cases[] = {
        {"ç", "C"},
        {"-", ""},
        {".", ""},
        {"ali_1", "ALI_1"},
        {"şğıüöİ", "SGIUOI"},
        {"a b@c", "ABC"},
        {"abcdefghijklmnopqrs", "ABCDEFGHIJKLMNOP"},
    };
    for (const Case& c : cases) {
        form.EditUser->clear();
        typeText(form.EditUser, c.typed);
        EXPECT_EQ(form.EditUser->text(), c.expected) << c.typed.toStdString();
    }
    form.EditUser->clear();
    typeText(form.EditUser, "ab");
    // Backspace gets through the filter: "AB" becomes "A".
    QTest::keyClick(form.EditUser, Qt::Key_Backspace);
    EXPECT_EQ(form.EditUser->text(), "A");

    // Return in the user field moves focus to the password field instead of logging in.
    QTest::keyClick(form.EditUser, Qt::Key_Return);
    EXPECT_EQ(form.focusWidget(), form.EditPass);

    // Spaces are dropped from the password; letters keep their case.
    typeText(form.EditPass, "g i z l i");
    EXPECT_EQ(form.EditPass->text(), "gizli");
    EXPECT_EQ(form.EditPass->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form.EditPass->maxLength(), 16);
}

TEST_F(LoginTest, EnterInThePasswordOrOnTheCheckBoxLogsIn)
{
    for (int viaCheckBox = 0; viaCheckBox < 2; ++viaCheckBox) {
        // Closes the previous pass's connection so that each pass has to log in on its own.
        CloseLoginConnection(dm);
        LoginDialog form;
        form.show();
        typeText(form.EditPass, "abc");
        // Return on the remember check box logs in just as Return in the password field does.
        QTest::keyClick(viaCheckBox ? static_cast<QWidget*>(form.rememberPasswordCheckBox) : form.EditPass,
                        Qt::Key_Return);
        EXPECT_TRUE(dm.connected()) << viaCheckBox;
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
}

// ---------------------------------------------------------------- through the local server

// TAVRION_HOME in a folder the server's user may use; Data/ writable for it, as an
// installation that shares its database must have it.
class SharedHome {
public:
    SharedHome()
    {
        // The old value is kept so the destructor can put it back for later tests.
        m_old = qgetenv("TAVRION_HOME");
        // Eight hex digits of a fresh UUID keep separate runs from sharing a home folder.
        m_path = testenv::serverScratchDir() + "/home-" + QUuid::createUuid().toString(QUuid::Id128).left(8) + "/";
        QDir().mkpath(m_path + "Data/Ini");
        // The home folder and Data get mode 0777 so the server's own user can create the database
        // file there.
        for (const QString& d : {m_path, m_path + "Data/"})
            ::chmod(QFile::encodeName(d).constData(), 0777);
        qputenv("TAVRION_HOME", m_path.toLocal8Bit());
    }
    ~SharedHome() { qputenv("TAVRION_HOME", m_old); }
    QString path() const { return m_path; }

private:
    QByteArray m_old;
    QString m_path;
};

TEST_F(LoginTest, ServerModeThroughTheLocalServer)
{
    if (!testenv::serverAvailable())
        GTEST_SKIP() << "no server on 127.0.0.1:3050";
    SharedHome shared;
    // Server-mode settings with the last flag set, so the login goes through the local server
    // (throughLocalServer is checked below).
    writeSettings({true, "", "", "TCP/IP", true});
    const QString file = shared.path() + "Data/KUSAK.FDB";

    LoginDialog form;
    form.show();
    // A wrong administrator password creates nothing.
    form.EditPass->setText("yanlis");
    // login() does not catch the engine's error: it reaches the caller. No file is created and the
    // form stays open.
    try {
        form.login();
        ADD_FAILURE() << "a wrong password must fail";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.text().contains("Your user name and password are not defined")) << e.text().toStdString();
    }
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(dm.connected());

    form.EditPass->setText(testenv::adminPassword());
    form.login();
    ASSERT_TRUE(dm.connected());
    // The host prefix makes the engine connect through the server instead of opening the file
    // directly.
    EXPECT_EQ(dm.DB_KUSAK.databaseName(), "127.0.0.1:" + file);
    EXPECT_TRUE(Login().throughLocalServer);
    EXPECT_TRUE(QFileInfo(file).isFile());
    EXPECT_EQ(QFileInfo(file).owner(), "firebird"); // the server made it
    EXPECT_EQ(dm.Ayar_Ds.value("PROG_SURUM").toString(), "s1.02.08");
    EXPECT_EQ(main.status, "Sunucu - Yetkili");
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

// ---------------------------------------------------------------- client workstation

// A database on the server with one program user: a server account with rights on the tables
// and its PERSONEL row. The account is dropped again whatever happens.
class ClientLoginTest : public LoginTest {
protected:
    // Runs once for the suite. Without a server or an administrator password it returns before
    // setting ready, and SetUp then skips every test.
    static void SetUpTestSuite()
    {
        if (!testenv::serverAvailable() || testenv::adminPassword().isEmpty())
            return;
        folder = testenv::serverScratchDir() + "/client-" + QUuid::createUuid().toString(QUuid::Id128).left(8);
        QDir().mkpath(folder);
        ::chmod(QFile::encodeName(folder).constData(), 0777);
        database = "127.0.0.1:" + folder + "/KUSAK.FDB";
        // The pid taken modulo 100000 gives concurrent runs on one server different account names;
        // pid 1234567 gives TVLOGIN_34567.
        user = QStringLiteral("TVLOGIN_%1").arg(::getpid() % 100000);
        createEmptyDatabase(database, adminParams());
        // Removes an account left over from an earlier run before creating it again; errors are
        // ignored.
        dropUser();
        // The account gets rights on three tables only. The AYAR row holds the version this
        // program expects, and PERSONEL row 2 ties the account to "Ali Yılmaz", next to another
        // user.
        execute(
            database, adminParams(),
            {"CREATE USER " + user + " PASSWORD '" + password + "'",
             "GRANT SELECT, INSERT, UPDATE, DELETE ON AYAR TO " + user,
             "GRANT SELECT, INSERT, UPDATE, DELETE ON PERSONEL TO " + user,
             "GRANT SELECT, INSERT, UPDATE, DELETE ON KISI TO " + user,
             "INSERT INTO AYAR (BLAYARKODU, PROG_SURUM, SEMA_ES_GENISLIK) VALUES (1, 's1.02.08', 120)",
             "INSERT INTO PERSONEL (BLPERKODU, USERNAME, ADI, SOYADI) VALUES (1, 'BASKA', 'Başka', 'Kişi')",
             "INSERT INTO PERSONEL (BLPERKODU, USERNAME, ADI, SOYADI) VALUES (2, '" + user + "', 'Ali', 'Yılmaz')"});
        ready = true;
    }
    // database is set only once setup got that far, so a skipped suite drops nothing.
    static void TearDownTestSuite()
    {
        if (!database.isEmpty())
            dropUser();
    }
    static void dropUser()
    {
        // Errors are ignored and any exception is swallowed, so a missing account or an
        // unreachable server never fails the suite's teardown.
        try {
            execute(database, adminParams(), {"DROP USER " + user}, true);
        } catch (...) {}
    }

    void SetUp() override
    {
        LoginTest::SetUp();
        // The base SetUp runs first, so the login state is reset even when the test is then
        // skipped.
        if (!ready)
            GTEST_SKIP() << "no server on 127.0.0.1:3050";
        // Client mode, pointing at the suite's folder on 127.0.0.1.
        writeSettings({false, "127.0.0.1", folder, "TCP/IP", false});
    }

    // Static, so all tests of the suite share the one database and account.
    static inline QString folder, database, user;
    static inline const QString password = QStringLiteral("gizli1");
    static inline bool ready = false;
};

TEST_F(ClientLoginTest, UserLoginOverTcp)
{
    LoginDialog form;
    form.show();
    EXPECT_TRUE(form.EditUser->isEnabled());
    // Typed in lower case; the field's filter turns it into the account name.
    typeText(form.EditUser, user.toLower());
    EXPECT_EQ(form.EditUser->text(), user);
    typeText(form.EditPass, password);
    // Ticked so the password is stored for the next start.
    form.rememberPasswordCheckBox->setChecked(true);
    form.login();

    ASSERT_TRUE(dm.connected());
    EXPECT_EQ(dm.DB_KUSAK.databaseName(), "127.0.0.1:" + folder + "/KUSAK.FDB");
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const LoginState& l = Login();
    EXPECT_EQ(l.currentUser, user);
    EXPECT_EQ(l.currentUserFirstName, "Ali");
    EXPECT_EQ(l.currentUserSurname, "Yılmaz");
    EXPECT_FALSE(l.serverMode);
    EXPECT_EQ(l.serverName, "127.0.0.1");
    EXPECT_EQ(main.status, "İstemci - Ali Yılmaz");
    EXPECT_EQ(main.adminVisible, 0);
    // The speed bar file is named after the account, not after Yetkili.
    EXPECT_EQ(l.speedBarIniFile, IniDir() + "Speed_" + user + ".Ini");
    EXPECT_EQ(main.speedBarRebuilt, 1);

    EXPECT_EQ(savedValue("USERNAME"), user);
    EXPECT_EQ(savedValue("PWDHAT"), "True");
    // USERPWD holds only the scrambled form; ScrambleText with false gives the password back, and
    // the raw file never contains it in plain text.
    const QString stored = savedValue("USERPWD");
    EXPECT_FALSE(stored.contains(password));
    EXPECT_EQ(ScrambleText(stored, false), password);
    EXPECT_EQ(savedValue("APWD"), "<missing>"); // only an administrator login keeps it
    QFile raw(IniDir() + "Ayar.Ini");
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_FALSE(raw.readAll().contains(password.toUtf8()));
}

// A wrong password leaves everything as it was: the form stays open and may not close, and the
// speed bar is never rebuilt.
TEST_F(ClientLoginTest, WrongPasswordRaisesAndTheFormStays)
{
    LoginDialog form;
    form.show();
    typeText(form.EditUser, user);
    form.EditPass->setText("yanlis");
    try {
        form.login();
        ADD_FAILURE() << "a wrong password must fail";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.text().contains("Your user name and password are not defined")) << e.text().toStdString();
    }
    EXPECT_FALSE(dm.connected());
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(Login().loginFormOpen);
    EXPECT_FALSE(Login().loginMayClose);
    EXPECT_EQ(main.speedBarRebuilt, 0);
}

TEST_F(ClientLoginTest, ServerAccountWithoutAProgramUserLogsInWithTheServersRights)
{
    // A second account with no PERSONEL row; any leftover from an earlier run is dropped first.
    const QString other = user + "X";
    execute(database, adminParams(), {"DROP USER " + other}, true);
    execute(database, adminParams(),
            {"CREATE USER " + other + " PASSWORD 'b'", "GRANT SELECT ON AYAR TO " + other,
             "GRANT SELECT ON PERSONEL TO " + other});
    // Its destructor drops the account even when an ASSERT leaves the test early.
    struct Drop {
        QString name;
        ~Drop() { execute(database, adminParams(), {"DROP USER " + name}, true); }
    } drop{other};

    LoginDialog form;
    form.show();
    typeText(form.EditUser, other);
    form.EditPass->setText("b");
    form.login();
    ASSERT_TRUE(dm.connected()) << dialogs.lastText().toStdString();
    EXPECT_FALSE(dialogs.anyTextContains("Hatalı Kullanıcı Adı")) << "a right password is not wrong";
    // With no PERSONEL row, the status shows the account name instead of a first name and surname.
    EXPECT_EQ(main.status, "İstemci - " + other);
    EXPECT_EQ(main.adminVisible, 0);
    EXPECT_EQ(Login().currentUser, other);
    // What it may do is the server's to say: it was granted no insert.
    try {
        fb::Transaction tr(dm.DB_KUSAK);
        // The account was granted SELECT only, so the engine refuses this insert.
        dm.DB_KUSAK.executeImmediate(tr, "INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD) VALUES (900, 'X900', 'X')");
        ADD_FAILURE() << "insert without a grant";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.text().contains("no permission for INSERT")) << e.text().toStdString();
    }
}

TEST_F(ClientLoginTest, VersionMismatchRefusesAndLeavesNoConnection)
{
    // The server claims a newer version than the program's; Restore puts the value back when the
    // test ends.
    execute(database, adminParams(), {"UPDATE AYAR SET PROG_SURUM = 's1.02.09'"});
    struct Restore {
        ~Restore() { execute(database, adminParams(), {"UPDATE AYAR SET PROG_SURUM = 's1.02.08'"}, true); }
    } restore;
    LoginDialog form;
    form.show();
    typeText(form.EditUser, user);
    form.EditPass->setText(password);
    form.login();
    // The message names the server's version first and the program's version second.
    EXPECT_EQ(dialogs.lastText(), VersionMismatchMessage("s1.02.09", "s1.02.08"));
    EXPECT_FALSE(dm.connected());
    EXPECT_TRUE(form.isVisible());
    // The refusal leaves the stored version untouched.
    EXPECT_EQ(testenv::queryValue(database, adminParams(), "SELECT PROG_SURUM FROM AYAR").toString(), "s1.02.09");
}

TEST_F(ClientLoginTest, RememberedPasswordLogsInByItselfOncePerProgramStart)
{
    // User, remember flag and scrambled password are written straight to the settings and saved
    // before the form reads them.
    ayar().writeString(kAyarSection, kKeyUserName, user);
    ayar().writeBool(kAyarSection, kKeyPwdHat, true);
    ayar().writeString(kAyarSection, kKeyUserPwd, ScrambleText(password, true));
    ASSERT_TRUE(ayar().save());

    {
        LoginDialog form;
        form.show();
        EXPECT_EQ(form.EditUser->text(), user);
        EXPECT_TRUE(form.rememberPasswordCheckBox->isChecked());
        EXPECT_EQ(form.EditPass->text(), password);
        EXPECT_EQ(form.focusWidget(), form.EditPass);
        // Only the queued activation runs, so the timer has started but not fired: the form waits
        // 500 ms before logging in.
        runQueuedActivation(form);
        EXPECT_FALSE(dm.connected()); // the timer waits half a second
        EXPECT_TRUE(form.autoLoginTimer->isActive());
        EXPECT_EQ(form.autoLoginTimer->interval(), 500);
        // waitUntil runs the event loop until the timer fires and the login connects.
        EXPECT_TRUE(waitUntil([&] { return dm.connected(); }));
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(main.speedBarRebuilt, 1);
    }

    // Logout in the same run: the password is filled in but not submitted.
    CloseLoginConnection(dm);
    {
        LoginDialog form;
        form.show();
        EXPECT_EQ(form.EditPass->text(), password);
        runQueuedActivation(form);
        EXPECT_FALSE(form.autoLoginTimer->isActive());
        EXPECT_FALSE(dm.connected());
        EXPECT_TRUE(form.isVisible());
        // Showing the form again does not start it either.
        form.hide();
        form.show();
        runQueuedActivation(form);
        EXPECT_FALSE(form.autoLoginTimer->isActive());
        EXPECT_FALSE(dm.connected());
    }

    // Once the main window's first activation is over, never.
    Login().autoLoginStarted = false;
    main.firstDone = true;
    {
        LoginDialog form;
        form.show();
        runQueuedActivation(form);
        EXPECT_FALSE(form.autoLoginTimer->isActive());
        EXPECT_FALSE(Login().autoLoginStarted);
        EXPECT_FALSE(dm.connected());
    }
    // Of the forms in this test, only the first logged in.
    EXPECT_EQ(main.speedBarRebuilt, 1);
}

// ---------------------------------------------------------------- network settings and help

TEST_F(LoginTest, NetworkButtonShowsTheFieldsAgainAfterTheSettings)
{
    // Client mode with a saved user name, so the field shows ALI and can be edited.
    writeSettings({false, "srv", "/data", "TCP/IP", false});
    ayar().writeString(kAyarSection, kKeyUserName, "ALI");
    ASSERT_TRUE(ayar().save());
    LoginDialog form;
    form.show();
    EXPECT_EQ(form.EditUser->text(), "ALI");
    EXPECT_TRUE(form.EditUser->isEnabled());

    // The user turns this workstation into the server.
    testenv::onNextModal<NetworkSettingsDialog>([](NetworkSettingsDialog* settings) {
        EXPECT_EQ(settings, NetworkSettingsInstance);
        settings->clientModeCheckBox->setChecked(false);
        settings->okButton->click();
    });
    form.networkSettingsButton->click();
    EXPECT_EQ(NetworkSettingsInstance, nullptr);
    // After the settings dialog closes, the form reads the settings again and switches to the
    // fixed Yetkili user.
    EXPECT_EQ(form.EditUser->text(), "Yetkili");
    EXPECT_FALSE(form.EditUser->isEnabled());
    EXPECT_EQ(form.networkSettingsButton->toolTip(), "Ağ Ayarları");
}

TEST_F(LoginTest, ProgramKapatOnTheNetworkSettingsEndsTheProgram)
{
    writeSettings({true, "", "", "TCP/IP", false});
    LoginDialog form;
    form.show();
    testenv::onNextModal<NetworkSettingsDialog>([](NetworkSettingsDialog* settings) {
        EXPECT_EQ(settings, NetworkSettingsInstance);
        // The settings dialog's close-program button ends the whole program, not just that dialog.
        settings->closeProgramButton->click();
    });
    form.networkSettingsButton->click();
    EXPECT_EQ(NetworkSettingsInstance, nullptr);
    EXPECT_FALSE(form.isVisible()); // not left alone on an empty screen
    EXPECT_EQ(form.result(), int(QDialog::Rejected));
    EXPECT_GE(main.closed, 1);
    EXPECT_FALSE(dm.connected());
}

TEST_F(LoginTest, InstallationHelp)
{
    {
        // Without KURULUM.TXT, the help shows a read-only placeholder text.
        InstallHelpDialog help;
        EXPECT_EQ(help.LabelBaslik->text(), "MERVATON Tavrion Kurulum Yardımı");
        EXPECT_EQ(help.helpTextEdit->toPlainText(), "Yardım dosyası bulunamadı");
        EXPECT_TRUE(help.helpTextEdit->isReadOnly());
    }
    QFile f(ProgramDir() + "KURULUM.TXT");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Kurulum\r\n\xDE"
            "ifre"); // Windows-1254 "Şifre"
    f.close();
    InstallHelpDialog help;
    // The file is read as Windows-1254, and the CRLF line ending becomes a single newline.
    EXPECT_EQ(help.helpTextEdit->toPlainText(), "Kurulum\nŞifre");
    help.show();
    // Escape closes the help dialog.
    QTest::keyClick(&help, Qt::Key_Escape);
    EXPECT_FALSE(help.isVisible());
}

} // namespace
