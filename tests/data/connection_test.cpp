/*
 * These tests check the startup connection steps. They cover renaming .GDB database files to .FDB
 * in the data folder, building database names for client and server, storing connection settings
 * in an ini file, comparing the program version with the one in the settings row, and the network
 * settings dialog. Each test gets its own TempHome, so DataDir() and IniDir() resolve inside a
 * fresh temporary folder. FakeDialogService collects the messages shown and supplies scripted
 * answers. UrlRecorder captures the files handed to the desktop, and Unrenamable forces a rename
 * to fail. SurumKontrolDb and NetworkSettingsTest set up a real database or a registered main
 * window before each test and undo it after.
 */
#include "data/Connection.h"
#include "data/DataModule.h"
#include "core/IniFile.h"
#include "login/NetworkSettingsDialog.h"
#include "data/LoginState.h"
#include "data/Schema.h"
#include "data/SettingsRecord.h"
#include "core/AppPaths.h"
#include "data/MainWindowLink.h"
#include "SchemaFixtures.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Missing parent folders are made first so nested paths such as sub/DEEP.GDB can be written.
// ASSERT_TRUE inside this void helper ends only the helper, not the calling test.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// Returns the marker "<missing>" instead of an empty array when the file cannot be opened. This
// lets a comparison tell a missing file from an empty one.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// This is the information text expected before any rename. It is compared exactly, including the
// \r\n break.
const QString kRenameMessage =
    QStringLiteral("Veri Tabanı Dosyalarınızın uzantıları \".FDB\" olarak Değiştirilecektir !\r\n"
                   "Yedekleme Servisi v.b. programlar kullanıyorsanız dosya yollarını kontrol ediniz..");
// This is the text expected as the second message when at least one file keeps its old name.
const QString kFailedMessage =
    QStringLiteral("Dikkat : Bazı database dosyalarının uzantıları değiştirilemedi. Lütfen kontrol ediniz.");

// Records what ShellOpen hands to the desktop.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Registering for the "file" scheme routes QDesktopServices::openUrl to open() instead of a
    // desktop program. The destructor removes the handler so nothing calls this object after it is
    // gone.
    UrlRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList opened;
public slots:
    // The slot is found by the name "open" given to setUrlHandler. It stores local paths, so tests
    // compare file paths rather than URLs.
    void open(const QUrl& url) { opened << url.toLocalFile(); }
};

// Makes one file impossible to rename for as long as it lives: a read-only folder for an
// ordinary user, the immutable flag for root (who ignores permissions).
class Unrenamable {
public:
    // A rename needs write permission on the folder, not on the file, so the folder is kept
    // alongside the file.
    explicit Unrenamable(const QString& file) : m_file(file), m_dir(QFileInfo(file).absolutePath())
    {
        // For a non-root user, removing write permission from the folder (0555) blocks renaming
        // any entry in it. m_chmod tells the destructor to give the folder back 0755.
        if (::geteuid() != 0) {
            m_ok = ::chmod(QFile::encodeName(m_dir).constData(), 0555) == 0;
            m_chmod = m_ok;
            return;
        }
        // Root ignores mode bits, so the file itself gets the immutable attribute instead.
        m_ok = setImmutable(true);
    }
    // Undoes whichever lock took effect. Without this, the temporary folder could not be cleaned
    // up.
    ~Unrenamable()
    {
        if (m_chmod)
            ::chmod(QFile::encodeName(m_dir).constData(), 0755);
        else if (m_ok)
            setImmutable(false);
    }
    // False when no lock could be applied. The caller then skips the test instead of expecting a
    // failed rename.
    bool ok() const { return m_ok; }

private:
    // Reads the file's attribute flags and sets or clears only FS_IMMUTABLE_FL, keeping the other
    // bits. The descriptor is closed on every path after a successful open. It returns false if
    // the open or either ioctl fails.
    bool setImmutable(bool on)
    {
        const int fd = ::open(QFile::encodeName(m_file).constData(), O_RDONLY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }
    QString m_file, m_dir;
    bool m_ok = false, m_chmod = false;
};

} // namespace

// A data folder that already holds only the .FDB file needs no rename. The program goes on and no
// message appears.
TEST(ResolveDatabaseFile, NothingToRenameShowsNothing)
{
    TempHome home;
    FakeDialogService dialogs;
    writeFile(DataDir() + "KUSAK.FDB", "db");
    EXPECT_EQ(ResolveDatabaseFile(), ResolveResult::Continue);
    EXPECT_TRUE(dialogs.messages.empty());
}

// The extension match ignores case and only the suffix changes, keeping the base name's letters:
// kusak.gdb becomes kusak.FDB. Other files such as notes.txt stay as they are. Each case has its
// own TempHome so files from one case never reach the next.
TEST(ResolveDatabaseFile, RenamesEveryOldFileAfterTellingTheUser)
{
    struct Case {
        QStringList files;
        QStringList expected; // file names in Data/ afterwards
    };
    const Case cases[] = {
        {{"KUSAK.GDB"}, {"KUSAK.FDB"}},
        {{"OLD.GDB"}, {"OLD.FDB"}},
        {{"A.GDB", "B.GDB", "kusak.gdb", "notes.txt"}, {"A.FDB", "B.FDB", "kusak.FDB", "notes.txt"}},
    };
    for (const Case& c : cases) {
        TempHome home;
        FakeDialogService dialogs;
        UrlRecorder urls;
        for (const QString& f : c.files)
            writeFile(DataDir() + f, f.toUtf8());
        // Only files directly in Data/ are renamed.
        writeFile(DataDir() + "sub/DEEP.GDB", "deep");

        EXPECT_EQ(ResolveDatabaseFile(), ResolveResult::Continue) << c.files.join(',').toStdString();
        // Exactly one information message is shown, however many files are renamed.
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, kRenameMessage);
        EXPECT_EQ(dialogs.messages[0].caption, "Bilgi");
        EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Information);
        // QDir::Files lists only files, so the sub folder is not in the list. Both lists are
        // sorted so the comparison does not depend on directory order.
        QStringList names = QDir(DataDir()).entryList(QDir::Files, QDir::Name);
        QStringList expected = c.expected;
        names.sort();
        expected.sort();
        EXPECT_EQ(names, expected);
        // The contents travel with the name.
        for (int i = 0; i < c.files.size(); ++i) {
            // completeBaseName of "A.GDB" is "A", so the renamed file is read back as A.FDB. Files
            // without a GDB ending are skipped.
            if (c.files[i].endsWith("GDB", Qt::CaseInsensitive)) {
                EXPECT_EQ(readFile(DataDir() + QFileInfo(c.files[i]).completeBaseName() + ".FDB"), c.files[i].toUtf8());
            }
        }
        EXPECT_TRUE(QFile::exists(DataDir() + "sub/DEEP.GDB"));
        // After a full success, no list of leftover files is written and nothing is opened.
        EXPECT_FALSE(QFile::exists(IniDir() + "FDBMessage.Ini"));
        EXPECT_TRUE(urls.opened.isEmpty());
    }
}

TEST(ResolveDatabaseFile, ExistingFdbIsNeverReplacedByAnOldGdb)
{
    TempHome home;
    FakeDialogService dialogs;
    UrlRecorder urls;
    QByteArray current;
    // char(i * 7) wraps around and gives varied bytes, so even a partial overwrite of KUSAK.FDB
    // would show in the comparison.
    for (int i = 0; i < 4096; ++i)
        current += char(i * 7);
    writeFile(DataDir() + "KUSAK.FDB", current);
    writeFile(DataDir() + "KUSAK.GDB", "old database");
    writeFile(DataDir() + "OLD.GDB", "other");
    // The expectations below show that a name clash is judged without regard to case: kusak.gdb
    // stays because KUSAK.FDB already exists.
    writeFile(DataDir() + "kusak.gdb", "older still"); // would become kusak.FDB beside KUSAK.FDB

    // The database the login opens is there: the program goes on, but the user learns of the
    // file left behind.
    EXPECT_EQ(ResolveDatabaseFile(), ResolveResult::Continue);
    EXPECT_EQ(readFile(DataDir() + "KUSAK.FDB"), current);
    EXPECT_EQ(readFile(DataDir() + "KUSAK.GDB"), "old database");
    // OLD.GDB is still renamed even though other files fail, so one failure does not stop the
    // rest.
    EXPECT_EQ(readFile(DataDir() + "OLD.FDB"), "other");
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text, kRenameMessage);
    EXPECT_EQ(dialogs.messages[1].text, kFailedMessage);
    EXPECT_EQ(dialogs.messages[1].caption, "Bilgi");
    // The list of files left behind is written here. It holds one native-separator path per line,
    // each ending in "\n", and is then opened for the user.
    const QString list = IniDir() + "FDBMessage.Ini";
    EXPECT_EQ(readFile(DataDir() + "kusak.gdb"), "older still");
    EXPECT_EQ(QDir(DataDir()).entryList({"*.FDB"}, QDir::Files, QDir::Name), (QStringList{"KUSAK.FDB", "OLD.FDB"}));
    EXPECT_EQ(readFile(list), (QDir::toNativeSeparators(DataDir() + "KUSAK.GDB") + "\n"
                               + QDir::toNativeSeparators(DataDir() + "kusak.gdb") + "\n")
                                  .toUtf8());
    EXPECT_EQ(urls.opened, QStringList{list});
}

// When a rename really fails and no current database exists, the result is EndProgram. The failure
// list is still written and opened.
TEST(ResolveDatabaseFile, FileThatCannotBeRenamedEndsTheProgram)
{
    TempHome home;
    FakeDialogService dialogs;
    UrlRecorder urls;
    writeFile(DataDir() + "KUSAK.GDB", "kusak");
    IniDir(); // the list goes here; it must exist before Data/ may become read-only
    {
        // The lock lives only in this block, so the folder is writable again, or the attribute
        // cleared, before the checks and before TempHome removes the folder. GTEST_SKIP returns
        // from the test body, and the lock's destructor still runs.
        Unrenamable lock(DataDir() + "KUSAK.GDB");
        if (!lock.ok())
            GTEST_SKIP() << "cannot make a file unrenamable here";
        EXPECT_EQ(ResolveDatabaseFile(), ResolveResult::EndProgram);
    }
    EXPECT_EQ(readFile(DataDir() + "KUSAK.GDB"), "kusak");
    EXPECT_FALSE(QFile::exists(DataDir() + "KUSAK.FDB"));
    EXPECT_EQ(readFile(IniDir() + "FDBMessage.Ini"),
              (QDir::toNativeSeparators(DataDir() + "KUSAK.GDB") + "\n").toUtf8());
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text, kFailedMessage);
    EXPECT_EQ(urls.opened, QStringList{IniDir() + "FDBMessage.Ini"});
}

TEST(ConnectionNames, ClientDatabaseNamePerProtocol)
{
    struct Case {
        const char* server;
        const char* folder;
        const char* protocol;
        const char* expected; // nullptr: the name stays as it was
    };
    const Case cases[] = {
        {"srv", "D:\\Data", "TCP/IP", "srv:D:\\Data\\KUSAK.FDB"},
        {"srv", "D:\\Data\\", "TCP/IP", "srv:D:\\Data\\KUSAK.FDB"},
        {"10.0.0.5", "/var/lib/tavrion", "TCP/IP", "10.0.0.5:/var/lib/tavrion/KUSAK.FDB"},
        {"10.0.0.5", "/var/lib/tavrion/", "TCP/IP", "10.0.0.5:/var/lib/tavrion/KUSAK.FDB"},
        {"srv", "C:\\MERVATON\\TAVRION1\\DATA\\", "TCP/IP", "srv:C:\\MERVATON\\TAVRION1\\DATA\\KUSAK.FDB"},
        {"srv", "D:\\Data", "NetBEUI", "\\\\srv\\D:\\Data\\KUSAK.FDB"},
        {"srv", "/data/", "NetBEUI", "\\\\srv\\/data/KUSAK.FDB"},
        {"srv", "D:\\Data", "SPX", "srv@D:\\Data\\KUSAK.FDB"},
        {"srv", "/data", "SPX", "srv@/data/KUSAK.FDB"},
        {"srv", "C:", "TCP/IP", "srv:C:\\KUSAK.FDB"},
        {"srv", "D:\\Data", "IPX", nullptr},
        {"srv", "D:\\Data", "tcp/ip", nullptr},
        {"srv", "D:\\Data", "", nullptr},
    };
    for (const Case& c : cases) {
        const auto name = ComposeClientDatabaseName(c.server, c.folder, c.protocol);
        // A null expectation means no value is allowed. continue skips the name comparison.
        if (!c.expected) {
            EXPECT_FALSE(name.has_value()) << c.protocol;
            continue;
        }
        ASSERT_TRUE(name.has_value()) << c.protocol;
        EXPECT_EQ(*name, QString::fromUtf8(c.expected)) << c.folder << " " << c.protocol;
    }
}

TEST(ConnectionNames, ServerTargetFollowsTheLocalServerSetting)
{
    TempHome home;
    EXPECT_EQ(ServerDatabaseName(false), home.path() + "Data/KUSAK.FDB");
    EXPECT_EQ(ServerDatabaseName(true), "127.0.0.1:" + home.path() + "Data/KUSAK.FDB");
    EXPECT_TRUE(QFileInfo(ServerDatabaseName(false)).isAbsolute());
    // A database copied from Windows in other letters is the same database.
    writeFile(DataDir() + "Kusak.fdb", "db");
    EXPECT_EQ(ServerDatabaseName(false), home.path() + "Data/Kusak.fdb");
    writeFile(DataDir() + "KUSAK.FDB", "db");
    EXPECT_EQ(ServerDatabaseName(true), "127.0.0.1:" + home.path() + "Data/KUSAK.FDB");
}

// Keys missing from the file give the defaults: server-client on, TCP/IP, no local server, and a
// non-empty server name and folder. store only fills the IniFile in memory; save writes it. A
// second IniFile reads the file from disk, so the round trip really goes through the file, where
// booleans are stored as "True" and "False".
TEST(ConnectionSettingsTest, MissingKeysGiveTheDefaultsAndValuesRoundTrip)
{
    TempHome home;
    IniFile ini(IniDir() + "Ayar.Ini");
    const ConnectionSettings d = ConnectionSettings::load(ini);
    EXPECT_TRUE(d.serverClient);
    EXPECT_EQ(d.iletisimPrt, "TCP/IP");
    EXPECT_FALSE(d.yerelSunucu);
    EXPECT_FALSE(d.serverAdi.isEmpty());
    EXPECT_FALSE(d.dbYolu.isEmpty());

    // The aggregate order is serverClient, server name, folder, protocol, local server, as the
    // checks on r below confirm.
    ConnectionSettings s{false, "srv", "D:\\Data\\", "SPX", true};
    s.store(ini);
    ASSERT_TRUE(ini.save());
    IniFile again(IniDir() + "Ayar.Ini");
    EXPECT_EQ(again.readString(kAyarSection, "ServerClient"), "False");
    EXPECT_EQ(again.readString(kAyarSection, "YerelSunucu"), "True");
    const ConnectionSettings r = ConnectionSettings::load(again);
    EXPECT_FALSE(r.serverClient);
    EXPECT_EQ(r.serverAdi, "srv");
    EXPECT_EQ(r.dbYolu, "D:\\Data\\");
    EXPECT_EQ(r.iletisimPrt, "SPX");
    EXPECT_TRUE(r.yerelSunucu);
}

// Equal versions give an empty string. The displayed versions drop the leading "s". When the
// stored (server) version is lower, two remedies are offered: install the client's version on the
// server, or the server's version here. When it is higher, only installing the server's version
// here is offered.
TEST(SurumKontrolTest, MismatchMessagesNameTheVersionToInstall)
{
    EXPECT_EQ(VersionMismatchMessage("s1.02.08", "s1.02.08"), QString());
    // The server is older: install 1.02.08 on the server or 1.02.07 here.
    EXPECT_EQ(VersionMismatchMessage("s1.02.07", "s1.02.08"),
              QStringLiteral("Problem :\r\n    Sunucu-istemci sürüm uyuşmazlığı;\r\n"
                             "    Sunucu bilgisayarda kullanılan sürüm : 1.02.07\r\n"
                             "    İstemci bilgisayarda kullanılan sürüm : 1.02.08\r\n\r\n"
                             "Çözüm : \r\n"
                             "    Sunucu bilgisayara Tavrion 1.02.08 sürümünü yükleyiniz veya\r\n"
                             "    Bilgisayarınıza Tavrion 1.02.07 sürümünü yükleyiniz..."));
    // This workstation is older: install 1.02.09 here.
    EXPECT_EQ(VersionMismatchMessage("s1.02.09", "s1.02.08"),
              QStringLiteral("Problem :\r\n    Sunucu-istemci sürüm uyuşmazlığı;\r\n"
                             "    Sunucu bilgisayarda kullanılan sürüm : 1.02.09\r\n"
                             "    İstemci bilgisayarda kullanılan sürüm : 1.02.08\r\n\r\n"
                             "Çözüm : \r\n"
                             "    Bilgisayarınıza Tavrion 1.02.09 sürümünü yükleyiniz..."));
    // Ordinal comparison, character by character: "s1.10" sorts after "s1.02".
    EXPECT_TRUE(VersionMismatchMessage("s1.10.00", "s1.02.08")
                    .contains("Bilgisayarınıza Tavrion 1.10.00 sürümünü yükleyiniz..."));
}

class SurumKontrolDb : public ::testing::Test {
protected:
    // The order matters. The login state is reset so nothing from an earlier test leaks in. The
    // database file is created before DB_KUSAK opens it, and AyarVarsayilan(dm) runs on the open
    // module before any test touches Ayar_Ds.
    void SetUp() override
    {
        Login() = LoginState{};
        path = home.path() + "v.fdb";
        createEmptyDatabase(path, fixtures::embeddedParams());
        dm.DB_KUSAK.setDatabaseName(path);
        dm.DB_KUSAK.setParams(fixtures::embeddedParams());
        dm.DB_KUSAK.open();
        AyarVarsayilan(dm);
    }
    // Runs before the fixture's members are destroyed, so the database is closed before TempHome
    // removes its folder.
    void TearDown() override { ForceCloseLoginConnection(dm); }
    void setStored(const QVariant& version)
    {
        dm.Ayar_Ds.edit();
        dm.Ayar_Ds.setValue("PROG_SURUM", version);
        dm.Ayar_Ds.post();
    }
    // A separate connection and transaction read only what is committed, so this shows what really
    // reached the file rather than what dm holds in memory. "<no row>" tells an empty AYAR table
    // apart from an empty value.
    QString storedOnDisk()
    {
        fb::Database db;
        db.setDatabaseName(path);
        db.setParams(fixtures::embeddedParams());
        db.open();
        fb::Transaction tr(db);
        fb::Statement st(db, tr);
        st.prepare("SELECT PROG_SURUM FROM AYAR");
        st.execute();
        const QString v = st.fetch() ? st.value(0).toString() : QString("<no row>");
        tr.commit();
        db.close();
        return v;
    }

    // Members are built in declaration order and destroyed in reverse. home therefore exists
    // before path is formed in SetUp, and outlives dm.
    TempHome home;
    FakeDialogService dialogs;
    DataModule dm;
    QString path;
};

// The client's own version here is s1.02.08. A stored version that is lower or higher both make
// SurumKontrol return false with exactly one message, whose caption ends in " - Bilgi".
TEST_F(SurumKontrolDb, ClientRefusesEitherMismatchAndAcceptsEquality)
{
    for (const char* stored : {"s1.02.07", "s1.02.09"}) {
        setStored(QString(stored));
        dialogs.messages.clear();
        EXPECT_FALSE(SurumKontrol(dm, false)) << stored;
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, VersionMismatchMessage(stored, "s1.02.08"));
        EXPECT_TRUE(dialogs.messages[0].caption.endsWith(" - Bilgi"));
        EXPECT_EQ(storedOnDisk(), stored); // a client never changes the server's value
    }
    setStored(QString("s1.02.08"));
    dialogs.messages.clear();
    EXPECT_TRUE(SurumKontrol(dm, false));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(SurumKontrolDb, ServerWritesItsVersionIntoTheSettingsRow)
{
    // A server overwrites a null, lower or higher stored version with its own, returns true and
    // shows nothing.
    for (const QVariant& stored : {QVariant(), QVariant(QString("s1.02.07")), QVariant(QString("s1.02.09"))}) {
        setStored(stored);
        EXPECT_TRUE(SurumKontrol(dm, true));
        EXPECT_EQ(dm.Ayar_Ds.value("PROG_SURUM").toString(), "s1.02.08");
        EXPECT_EQ(storedOnDisk(), "s1.02.08"); // committed at once
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

// ---------------------------------------------------------------- network settings screen

namespace {

// This stub main window only counts closeMainWindow calls. Its other hooks do nothing, and
// firstActivationDone reports true.
class ClosingMainWindow : public MainWindowLink {
public:
    int closed = 0;
    void setStatusLabel(const QString&) override {}
    void setAdminItemsVisible(bool) override {}
    void selectFirstNavigationNode() override {}
    void rebuildSpeedBar() override {}
    bool firstActivationDone() const override { return true; }
    void closeMainWindow() override { ++closed; }
    void runDatabaseMaintenance() override {}
};

// What is in Ayar.Ini on disk (not the store in memory).
QString savedValue(const QString& key)
{
    // A fresh IniFile is opened so the value comes from disk. The default "<missing>" tells an
    // absent key from an empty one.
    IniFile file(IniDir() + "Ayar.Ini");
    return file.readString(kAyarSection, key, "<missing>");
}

void writeSettings(const ConnectionSettings& s)
{
    // Settings go through the shared FSAyar() store and must be saved, because a dialog that reads
    // the file would otherwise see nothing.
    s.store(FSAyar());
    ASSERT_TRUE(FSAyar().save());
}

class NetworkSettingsTest : public ::testing::Test {
protected:
    // The stub is registered for each test and cleared in TearDown, so no pointer to the destroyed
    // member remains.
    void SetUp() override { setMainWindow(&main); }
    void TearDown() override { setMainWindow(nullptr); }

    TempHome home;
    FakeDialogService dialogs;
    ClosingMainWindow main;
};

} // namespace

// With no settings file the form shows server mode: the client group is disabled, its fields take
// the button face colour, and the editable protocol combo holds three entries with TCP/IP chosen.
// Checking client mode enables the group, paints the fields white and disables the local-server
// box. A dialog created after settings are written loads them when shown.
TEST_F(NetworkSettingsTest, OnShowFollowsTheMode)
{
    NetworkSettingsDialog form;
    form.show();
    const QColor face = form.palette().color(QPalette::Active, QPalette::Button);
    EXPECT_EQ(form.LabelBaslik->text(), "Ağ Ayarları");
    EXPECT_FALSE(form.clientModeCheckBox->isChecked());
    EXPECT_FALSE(form.clientSettingsGroup->isEnabled());
    EXPECT_EQ(form.serverNameEdit->palette().color(QPalette::Base), face);
    EXPECT_EQ(form.protocolCombo->palette().color(QPalette::Base), face);
    EXPECT_TRUE(form.CheckBoxYerelSunucu->isEnabled());
    EXPECT_FALSE(form.CheckBoxYerelSunucu->isChecked());
    EXPECT_EQ(form.protocolCombo->currentText(), "TCP/IP");
    EXPECT_EQ(form.protocolCombo->count(), 3);
    EXPECT_TRUE(form.protocolCombo->isEditable());

    form.clientModeCheckBox->setChecked(true);
    EXPECT_TRUE(form.clientSettingsGroup->isEnabled());
    EXPECT_EQ(form.serverNameEdit->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(form.databaseFolderEdit->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_FALSE(form.CheckBoxYerelSunucu->isEnabled());

    writeSettings({false, "srv", "D:\\Data", "SPX", false});
    NetworkSettingsDialog client;
    client.show();
    EXPECT_TRUE(client.clientModeCheckBox->isChecked());
    EXPECT_TRUE(client.clientSettingsGroup->isEnabled());
    EXPECT_EQ(client.serverNameEdit->text(), "srv");
    EXPECT_EQ(client.databaseFolderEdit->text(), "D:\\Data");
    EXPECT_EQ(client.protocolCombo->currentText(), "SPX");
}

// Fields are checked in order: server name (spaces alone count as empty), then folder, then
// protocol. The first one that fails shows one message, save returns false, the form stays open
// and no file is written. A valid client entry closes the form and stores ServerClient as False.
TEST_F(NetworkSettingsTest, ChecksTheClientFieldsInOrder)
{
    struct Case {
        QString server, folder, protocol, message;
    };
    const Case cases[] = {
        {"", "", "", "Sunucu adını girmelisiniz"},
        {"  ", "D:\\Data", "TCP/IP", "Sunucu adını girmelisiniz"},
        {"srv", "", "", "Veritabanı yolunu girmelisiniz"},
        {"srv", "D:\\Data", "", "İletişim protokolü ismini girmelisiniz"},
    };
    for (const Case& c : cases) {
        NetworkSettingsDialog form;
        form.show();
        form.clientModeCheckBox->setChecked(true);
        form.serverNameEdit->setText(c.server);
        form.databaseFolderEdit->setText(c.folder);
        form.protocolCombo->setEditText(c.protocol);
        dialogs.messages.clear();
        EXPECT_FALSE(form.save());
        EXPECT_EQ(dialogs.lastText(), c.message);
        EXPECT_EQ(dialogs.messages.size(), 1u);
        EXPECT_TRUE(form.isVisible());
        EXPECT_FALSE(QFile::exists(IniDir() + "Ayar.Ini")) << "nothing saved";
    }

    NetworkSettingsDialog form;
    form.show();
    form.clientModeCheckBox->setChecked(true);
    form.serverNameEdit->setText("srv");
    form.databaseFolderEdit->setText("/data/");
    form.protocolCombo->setEditText("NetBEUI");
    EXPECT_TRUE(form.save());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(savedValue("ServerClient"), "False");
    EXPECT_EQ(savedValue("ServerAdi"), "srv");
    EXPECT_EQ(savedValue("DBYolu"), "/data/");
    EXPECT_EQ(savedValue("IletisimPrt"), "NetBEUI");
}

// In server mode the client fields are not checked. Their empty values are saved as empty strings
// and the dialog is accepted.
TEST_F(NetworkSettingsTest, WithTheBoxClearSavesEmptyServerFields)
{
    NetworkSettingsDialog form;
    form.show();
    form.serverNameEdit->clear();
    form.databaseFolderEdit->clear();
    form.protocolCombo->setEditText("");
    form.CheckBoxYerelSunucu->setChecked(true);
    EXPECT_TRUE(form.save());
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(savedValue("ServerClient"), "True");
    EXPECT_EQ(savedValue("ServerAdi"), "");
    EXPECT_EQ(savedValue("DBYolu"), "");
    EXPECT_EQ(savedValue("IletisimPrt"), "");
    EXPECT_EQ(savedValue("YerelSunucu"), "True");
}

// Close is refused while no settings file exists and succeeds once one is saved. The button that
// ends the program closes the registered main window exactly once and hides the dialog.
TEST_F(NetworkSettingsTest, CloseNeedsTheSettingsFile)
{
    NetworkSettingsDialog form;
    form.show();
    form.closeButton->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(dialogs.lastText(), "Ağ ayarlarını yapmalısınız...");
    writeSettings(ConnectionSettings{});
    form.closeButton->click();
    EXPECT_FALSE(form.isVisible());

    NetworkSettingsDialog other;
    other.show();
    other.closeProgramButton->click();
    EXPECT_EQ(main.closed, 1);
    EXPECT_FALSE(other.isVisible());
}

#include "connection_test.moc"
