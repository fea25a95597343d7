// The database maintenance dialog on real files: both questions must be answered yes, every
// ticked file is brought through a backup and a restore and still holds its persons, an unticked
// one is left alone, and the closing messages name the log.
#include "TestSupport.h"
#include "MainWindowFixture.h"

#include "backup/MaintenanceDialog.h"
#include "core/AppPaths.h"
#include "data/LoginRights.h"
#include "controls/FlatButton.h"
#include "data/Schema.h"
#include "FamilyGenerator.h"
#include "SchemaFixtures.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QUrl>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Builds a QString from UTF-8, for the Turkish texts compared below.
QString u(const char* s) { return QString::fromUtf8(s); }

void makeDatabase(const QString& path, int persons)
{
    // The parent folder is made first, so paths in subfolders such as Eski/ work.
    QDir().mkpath(QFileInfo(path).absolutePath());
    createEmptyDatabase(path, fixtures::embeddedParams());
    fb::Database db;
    db.setDatabaseName(path);
    db.setParams(fixtures::embeddedParams());
    db.open();
    fb::Transaction tr(db);
    GenerateFamily(db, tr, persons, 5);
    tr.commit();
    db.close();
}

// Counts KISI rows. The cursor is closed before the commit and the connection is closed
// afterwards.
int persons(const QString& path)
{
    fb::Database db;
    db.setDatabaseName(path);
    db.setParams(fixtures::embeddedParams());
    db.open();
    fb::Transaction tr(db);
    tr.start();
    fb::Statement st(db, tr);
    st.prepare("SELECT COUNT(*) FROM KISI");
    st.execute();
    st.fetch();
    const int n = st.value(0).toInt();
    st.closeCursor();
    tr.commit();
    db.close();
    return n;
}

// Gives an empty array for a file that cannot be opened.
QByteArray bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test has KUSAK.FDB with 120 persons in Data and ESKI.GDB with 30 in Data/Eski. The
// maintenance helper is given no database connection.
class MaintenanceDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = home.path() + "Data/";
        makeDatabase(root + "KUSAK.FDB", 120);
        makeDatabase(root + "Eski/ESKI.GDB", 30);
        util.setDatabase(nullptr);
    }
    TempHome home;
    // It is never handed to the dialog, yet its queued answers and recorded messages drive and
    // check these tests.
    FakeDialogService dialogs;
    DatabaseMaintenance util;
    QString root;
};

TEST_F(MaintenanceDialogTest, BothQuestionsThenEveryTickedFile)
{
    const QString log = root + "DBRepair.Log";
    // The list from the data folder holds both files. ESKI.GDB comes first and is ticked.
    MaintenanceDialog dialog(util, DatabaseMaintenance::maintenanceList(root), log);
    dialog.show();
    ASSERT_EQ(dialog.databaseFileList->count(), 2);
    EXPECT_EQ(dialog.databaseFileList->item(0)->text(), root + "Eski/ESKI.GDB");
    EXPECT_EQ(dialog.databaseFileList->item(0)->checkState(), Qt::Checked);
    // The shown dialog renders to a non-null image.
    EXPECT_FALSE(dialog.grab().toImage().isNull());

    // A no at either question: nothing happens.
    const QByteArray before = bytes(root + "KUSAK.FDB");
    // Yes then no: both questions are asked, the first captioned Soru. No file changes and no log
    // is written.
    dialogs.answers = {MbYes, MbNo};
    dialog.Start();
    EXPECT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].caption, u("Soru"));
    EXPECT_EQ(bytes(root + "KUSAK.FDB"), before);
    EXPECT_FALSE(QFileInfo::exists(log));

    // The old file unticked; the run does the other one only.
    const QByteArray old = bytes(root + "Eski/ESKI.GDB");
    // Item 0, ESKI.GDB, is unticked, so only KUSAK.FDB goes through the run.
    dialog.databaseFileList->item(0)->setCheckState(Qt::Unchecked);
    dialogs.messages.clear();
    dialogs.answers = {MbYes, MbYes};
    dialog.Start();
    EXPECT_EQ(bytes(root + "Eski/ESKI.GDB"), old);
    // After the backup and the restore, all 120 persons are still there.
    EXPECT_EQ(persons(root + "KUSAK.FDB"), 120);
    EXPECT_EQ(dialog.LabelDB->text(), root + "KUSAK.FDB");
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Splits on LF with an optional CR, so either line end passes. Empty parts, such as the one
    // after the last line end, are dropped.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(lines, QStringList({root + "KUSAK.FDB", u("Yedekleniyor : OK..."), u("Geri Yükleniyor : OK...")}));
    // Complete: only the summary, captioned "Bilgi", naming the log.
    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[2].caption, u("Bilgi"));
    EXPECT_TRUE(dialogs.messages[2].text.contains(log));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The finished file's tick is cleared, while a failed file keeps its tick, as the next test
    // shows.
    EXPECT_EQ(dialog.databaseFileList->item(1)->checkState(), Qt::Unchecked);
}

TEST_F(MaintenanceDialogTest, AFileThatIsNoDatabaseStaysTickedAndIsReported)
{
    const QString junk = root + "BOZUK.FDB";
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("bu bir veritabanı değil");
    }
    const QString log = root + "DBRepair.Log";
    // The junk file comes first in the list, and its bytes stay unchanged after the run.
    MaintenanceDialog dialog(util, DatabaseMaintenance::maintenanceList(root, {junk}), log);
    dialog.show();
    dialogs.answers = {MbYes, MbYes};
    dialog.Start();
    EXPECT_EQ(bytes(junk), QByteArray("bu bir veritabanı değil"));
    // Four messages: the two questions, the warning and the summary.
    EXPECT_EQ(dialog.databaseFileList->item(0)->checkState(), Qt::Checked);
    // The warning, then the summary.
    ASSERT_EQ(dialogs.messages.size(), 4u);
    EXPECT_TRUE(dialogs.messages[2].text.startsWith(u("Dikkat : Bazı veritabanlarının bakımı tamamlanamadı.")));
}

} // namespace

namespace {

// The dialogs, recording what would be handed to another program.
class OpeningDialogs : public FakeDialogService {
public:
    std::vector<QUrl> opened;
    // Records each URL and reports success without opening anything.
    bool openUrl(const QUrl& url) override
    {
        opened.push_back(url);
        return true;
    }
};

// Trimmed, to match what the log view shows.
QString logLines(const QString& path) { return QString::fromUtf8(bytes(path)).trimmed(); }

} // namespace

TEST(MaintenanceFromTheMenu, TheWindowShowsTheLastLogAndStaysOpenWithTheNewOne)
{
    TempHome home;
    OpeningDialogs dialogs;
    DatabaseMaintenance util;
    const QString root = home.path() + "Data/";
    makeDatabase(root + "KUSAK.FDB", 40);
    const QString junk = root + "BOZUK.FDB";
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("bu bir veritabanı değil");
    }
    const QString log = root + "DBRepair.Log";
    {
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // An earlier log with LF endings, which the window shows before the first run.
        f.write("/eski/KUSAK.FDB\nYedekleniyor : OK...\n");
    }
    struct Case {
        const char* what;
        bool keepOpen;
        QStringList files;
        bool complete;
    };
    const Case cases[] = {
        {"from the menu, a clean run", true, {root + "KUSAK.FDB"}, true},
        {"from the menu, a file that is no database", true, {junk}, false},
        // After a login that found an old file the window closes and the failure's log opens.
        {"after the structure check, a failure", false, {junk}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.messages.clear();
        dialogs.opened.clear();
        // Read per case, since each run rewrites the log that the next case then starts from.
        const QString before = logLines(log);
        MaintenanceDialog dialog(util, DatabaseMaintenance::maintenanceList(root, c.files), log);
        dialog.keepOpenAfterRun = c.keepOpen;
        dialog.show();
        EXPECT_EQ(dialog.logView->toPlainText(), before);
        dialogs.answers = {MbYes, MbYes};
        dialog.Start();
        EXPECT_TRUE(dialog.ran());
        // The new log is what the window shows and what the file holds.
        EXPECT_EQ(dialog.logView->toPlainText(), logLines(log));
        EXPECT_TRUE(dialog.logView->toPlainText().startsWith(c.files[0]));
        EXPECT_EQ(dialog.logView->toPlainText().contains(u("Geri Yükleniyor : OK...")), c.complete);
        // Kept open, the window stays visible and is not accepted. Otherwise it closes accepted,
        // and only a failed run opens one URL. The last message names the log in every case.
        EXPECT_EQ(dialog.isVisible(), c.keepOpen);
        EXPECT_EQ(dialog.result() == QDialog::Accepted, !c.keepOpen);
        EXPECT_EQ(dialogs.opened.size(), (!c.keepOpen && !c.complete) ? 1u : 0u);
        EXPECT_TRUE(dialogs.lastText().contains(log));
        testenv::saveShot(&dialog, "tavrion-bakim.png");
    }
    // The clean case left all 40 persons in KUSAK.FDB.
    EXPECT_EQ(persons(root + "KUSAK.FDB"), 40);
}

namespace {
class MaintenanceMenu : public MainWindowFixture<> {};
} // namespace

TEST_F(MaintenanceMenu, OnlyTheAdministratorRunsItAndTheDatabaseOpensAgainAfterwards)
{
    MainWindow w;
    logIn(w);
    // The menu item is looked up by its object name.
    QAction* item = w.menuItem("VeritabaniBakimi1");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), u("Veritabanı Bakımı"));
    EXPECT_TRUE(w.menuGroup("Yedek2")->menuAction()->isVisible());

    bool closedDuringRun = false;
    QStringList listed;
    QString shownLog;
    // Runs when the dialog opens modally. closedDuringRun records whether dm had lost its
    // connection while the dialog was up.
    testenv::onNextModal<MaintenanceDialog>([&](MaintenanceDialog* d) {
        closedDuringRun = !dm.connected();
        for (int i = 0; i < d->databaseFileList->count(); ++i)
            listed << d->databaseFileList->item(i)->text();
        dialogs.answers = {MbYes, MbYes};
        d->Start();
        shownLog = d->logView->toPlainText();
        EXPECT_TRUE(d->isVisible()); // stays with its log until closed
        // Rejected by hand, because after a menu run the window stays open.
        d->reject();
    });
    // Returns after the modal dialog closes, so the checks below see the state after the run.
    item->trigger();
    EXPECT_TRUE(closedDuringRun);
    EXPECT_EQ(listed, QStringList({DataDir() + "KUSAK.FDB"}));
    EXPECT_EQ(
        shownLog,
        QStringList({DataDir() + "KUSAK.FDB", u("Yedekleniyor : OK..."), u("Geri Yükleniyor : OK...")}).join('\n'));
    // The connection and the settings dataset are open again after the run.
    EXPECT_TRUE(dm.connected());
    EXPECT_TRUE(dm.Ayar_Ds.active());

    // A user login sees no such item; reached anyway, it is refused before any question.
    w.setAdminItemsVisible(false);
    EXPECT_FALSE(w.menuGroup("Yedek2")->menuAction()->isVisible());
    // With a user login, the direct call shows only the administrator-only message, opens no
    // dialog and leaves the connection as it was.
    Login().currentUser = "ALI";
    dialogs.messages.clear();
    bool opened = false;
    testenv::onNextModal<MaintenanceDialog>([&](MaintenanceDialog* d) {
        opened = true;
        d->reject();
    });
    w.runDatabaseMaintenance();
    EXPECT_FALSE(opened);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, kAdministratorOnlyMessage);
    EXPECT_TRUE(dm.connected());
}
