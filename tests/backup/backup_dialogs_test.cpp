// The backup, restore and automatic backup windows on real databases with the embedded engine's
// services, and the record file that decides when the automatic backup is due.
#include "SchemaFixtures.h"
#include "ModalDialogs.h"
#include "TestSupport.h"

#include "backup/BackupProgress.h"
#include "backup/RestoreDialog.h"
#include "backup/BackupComponent.h"
#include "backup/BackupDialog.h"
#include "backup/AutoBackupDialog.h"
#include "data/BackupSets.h"
#include "data/Schema.h"
#include "fb/Firebird.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace backup;

namespace {

// Converts UTF-8 literals so that expected texts with Turkish letters compare equal to label and
// message text.
QString u(const char* s) { return QString::fromUtf8(s); }

// Makes the folder and an empty database, then inserts one KISI row per name with code i+1. For
// example, {"Kaya", "Kerem"} gives rows 1/KS1/Kaya and 2/KS2/Kerem. Names are pasted into the SQL
// as they are.
void createPersons(const QString& path, const QStringList& names)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    createEmptyDatabase(path, fixtures::embeddedParams());
    QStringList rows;
    for (int i = 0; i < names.size(); ++i)
        rows << QStringLiteral("INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, CINSIYET) VALUES (%1, 'KS%1', '%2', '0')")
                    .arg(i + 1)
                    .arg(names[i]);
    testenv::executeStatements(path, fixtures::embeddedParams(), rows);
}

// Returns the AD values joined by ',' in BLKISIKODU order, so a compare tells which rows a restore
// left. An empty table compares as "", as the reset test expects.
QString names(const QString& path)
{
    return testenv::queryValue(path, fixtures::embeddedParams(),
                               "SELECT LIST(AD, ',') FROM (SELECT AD FROM KISI ORDER BY BLKISIKODU)")
        .toString();
}

// A failed open ends only this helper through the fatal assertion, and the calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Sorted by name without "." and "..", so two listings can be compared to find the set folder a
// backup made.
QStringList subfolders(const QString& folder)
{
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// Each test gets its own temporary home: Data is the source, Yedek is the target, and
// Data/BACKUPINF is the central folder of info files. Messages the windows show land in
// dialogs.messages, and answers queued in dialogs.answers are handed out in order.
class BackupDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        source = home.path() + "Data";
        component.KaynakDizin = source;
        component.HedefDizin = home.path() + "Yedek";
        component.YedekBilgiDizini = home.path() + "Data/BACKUPINF";
        component.Caption = "MERVATON Tavrion";
        // The default extension is "GDB", as the parameter test shows, so without this the .FDB
        // databases made here would not be backed up.
        component.DBUzanti = "FDB";
        // account() reads the user and password from these entries.
        component.Params = QStringList{"user_name=SYSDBA", "password=parola"};
    }

    // Backs the source folder up with the backup window; the set folder made.
    QString backUp()
    {
        // The folders present before the run are kept so the new set can be told apart by
        // difference.
        const QStringList before = subfolders(component.HedefDizin);
        BackupDialog dialog(component);
        dialog.show();
        // Overwriting is on, so a second backup within the same stamp does not stop at an existing
        // folder.
        dialog.CheckUzerineYaz->setChecked(true);
        dialog.Yedekle();
        EXPECT_EQ(dialog.PanelIslem->LabelDurum->text(), u("Yedekleme işlemi tamamlandı..."));
        for (const QString& name : subfolders(component.HedefDizin))
            if (!before.contains(name))
                return component.HedefDizin + "/" + name;
        // When no new folder appeared, because the stamp folder was overwritten, the last one by
        // name is taken, or an empty string when there was none.
        return before.isEmpty() ? QString() : component.HedefDizin + "/" + before.last();
    }

    // Declared first, so it exists before the other members and SetUp build paths from it.
    TempHome home;
    FakeDialogService dialogs;
    BackupComponent component;
    QString source;
};

} // namespace

// The password keeps everything after its first '=', entries with other keys are ignored, and the
// host comes from ServiceHost.
TEST(BackupComponent, AccountComesFromTheParams)
{
    BackupComponent c;
    EXPECT_EQ(c.DBUzanti, "GDB");
    c.Params = QStringList{"user_name=SYSDBA", "password=gizli=1", "lc_ctype=WIN1254"};
    c.ServiceHost = "127.0.0.1";
    const ServiceAccount a = c.account();
    EXPECT_EQ(a.user, "SYSDBA");
    EXPECT_EQ(a.password, "gizli=1");
    EXPECT_EQ(a.host, "127.0.0.1");
}

TEST_F(BackupDialogs, BackupWindowRunsTheServicesWithCloseDisabledUntilTheEnd)
{
    createPersons(source + "/A.FDB", {"Ali"});
    createPersons(source + "/KUSAK.FDB", {"Kaya", "Kerem"});
    BackupDialog dialog(component);
    dialog.show();
    EXPECT_EQ(dialog.EditKaynak->text(), source);
    EXPECT_EQ(dialog.EditHedef->text(), component.HedefDizin);
    EXPECT_FALSE(dialog.EditBilgiDizin->isVisible());
    EXPECT_EQ(dialog.inputProgressPages->currentWidget(), dialog.PanelGiris);

    // What the window shows while the service works: pending events run between its lines.
    QStringList seen;
    // Both flags start true and are ANDed on each tick, so a single tick seeing Close enabled or
    // the waiting text hidden fails the check.
    bool closeEnabledDuringRun = true;
    bool waitingTextDuringRun = true;
    // A zero interval fires whenever events are processed, so it samples the window only at the
    // points where the run lets pending events through.
    auto* watch = new QTimer(&dialog);
    watch->setInterval(0);
    QObject::connect(watch, &QTimer::timeout, &dialog, [&] {
        // Ticks before or after the run are skipped, so the finished state does not spoil the
        // flags.
        if (!dialog.running())
            return;
        closeEnabledDuringRun = closeEnabledDuringRun && dialog.BtnKapat->isEnabled();
        waitingTextDuringRun = waitingTextDuringRun && dialog.PanelIslem->LabelBekle->isVisible();
        // Each status text is recorded once, when it differs from the last one. More than three
        // entries means the label changed at least four times during the run.
        if (seen.isEmpty() || seen.last() != dialog.PanelIslem->LabelDurum->text())
            seen << dialog.PanelIslem->LabelDurum->text();
    });
    watch->start();
    dialog.Yedekle();
    watch->stop();
    EXPECT_FALSE(closeEnabledDuringRun);
    EXPECT_TRUE(waitingTextDuringRun);
    EXPECT_EQ(dialog.PanelIslem->LabelBekle->text(), u("Yedekleme yapılıyor. Lütfen bekleyiniz..."));
    // The run is over: nothing says it still goes on.
    EXPECT_FALSE(dialog.PanelIslem->LabelBekle->isVisible());
    EXPECT_GT(seen.size(), 3) << seen.join("\n").toStdString();
    EXPECT_TRUE(dialog.BtnKapat->isEnabled());
    EXPECT_TRUE(dialog.BtnGeri->isEnabled());
    EXPECT_FALSE(dialog.PanelIslem->busyProgressBar->isVisible());
    EXPECT_EQ(dialog.PanelIslem->LabelDurum->text(), u("Yedekleme işlemi tamamlandı..."));
    testenv::saveShot(&dialog, "tavrion-yedekleme.png");

    // Each database's backup lands in the one new set folder under its own base name with the .IBK
    // extension, so A.FDB becomes A.IBK.
    const QStringList sets = subfolders(component.HedefDizin);
    ASSERT_EQ(sets.size(), 1);
    const QString set = component.HedefDizin + "/" + sets[0];
    EXPECT_TRUE(QFile::exists(set + "/A.IBK"));
    EXPECT_TRUE(QFile::exists(set + "/KUSAK.IBK"));
    // The set holds its info file, and a copy with the same file name sits in the central folder
    // that the restore window lists.
    const QString info = InfoFileOfSet(set);
    ASSERT_FALSE(info.isEmpty());
    EXPECT_EQ(ReadBackupInfo(info).kind, kManualKind);
    EXPECT_TRUE(QFile::exists(component.YedekBilgiDizini + "/" + QFileInfo(info).fileName()));

    // "Geri" goes back to the input; the same stamp again stops unless overwriting. Both this
    // minute's and the next minute's folder exist, so the clock cannot slip past the check.
    QTest::mouseClick(dialog.BtnGeri, Qt::LeftButton);
    EXPECT_EQ(dialog.inputProgressPages->currentWidget(), dialog.PanelGiris);
    // Stamp folders for this minute and the next both exist, so whichever minute Yedekle reads,
    // its target is already there.
    const QDateTime now = QDateTime::currentDateTime();
    for (const QDateTime& t : {now, now.addSecs(60)})
        QDir().mkpath(component.HedefDizin + "/" + BackupStamp(t.date(), t.time()));
    // With overwriting off, the run stops at the existing folder and the buttons and waiting text
    // come back as after a finished run.
    dialog.CheckUzerineYaz->setChecked(false);
    dialog.Yedekle();
    EXPECT_EQ(dialog.PanelIslem->LabelDurum->text(), u("Hedef Dizin Mevcut..."));
    EXPECT_TRUE(dialog.BtnKapat->isEnabled());
    EXPECT_FALSE(dialog.PanelIslem->LabelBekle->isVisible());
}

TEST_F(BackupDialogs, NoDatabaseAndAnUnwritableTargetAreShownInTheLabel)
{
    // The source folder exists but holds no database, and no central .IBD file is written for a
    // run that found nothing.
    QDir().mkpath(source);
    BackupDialog dialog(component);
    dialog.show();
    dialog.Yedekle();
    EXPECT_EQ(dialog.PanelIslem->LabelDurum->text(), u("Yedeklenecek dosya bulunamadı..."));
    EXPECT_FALSE(dialog.PanelIslem->LabelBekle->isVisible());
    EXPECT_TRUE(QDir(component.YedekBilgiDizini).entryList({"*.IBD"}, QDir::Files).isEmpty());

    // A target below a file cannot be made: the reason stays in the label, the buttons come back.
    createPersons(source + "/KUSAK.FDB", {"Kaya"});
    // A plain file named "dosya" makes the folder below it impossible to create.
    writeFile(home.path() + "dosya", "x");
    dialog.EditHedef->setText(home.path() + "dosya/Yedek");
    dialog.Yedekle();
    EXPECT_TRUE(dialog.PanelIslem->LabelDurum->text().contains(u("oluşturulamadı")))
        << dialog.PanelIslem->LabelDurum->text().toStdString();
    EXPECT_TRUE(dialog.BtnKapat->isEnabled());
    EXPECT_TRUE(dialog.BtnGeri->isEnabled());
    EXPECT_FALSE(dialog.PanelIslem->LabelBekle->isVisible());
}

TEST_F(BackupDialogs, RestoreWindowListsTheSetsAndRestoresTheChosenOne)
{
    createPersons(source + "/KUSAK.FDB", {"Kaya", "Kerem"});
    const QString set = backUp();
    ASSERT_FALSE(set.isEmpty());
    // The database changes after the backup; the restore brings the backed-up rows back.
    testenv::executeStatements(
        source + "/KUSAK.FDB", fixtures::embeddedParams(),
        {"INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, CINSIYET) VALUES (9, 'KS9', 'Yeni', '1')"});
    // A central copy whose set is gone is not listed.
    writeFile(component.YedekBilgiDizini + "/BACKUP_1999_00.IBD", "Manuel Yedekleme\r\n01.01.1999\r\n00:00:00\r\n"
                                                                      + source.toUtf8() + "\r\n" + home.path().toUtf8()
                                                                      + "silindi\r\n");

    fb::Database open;
    open.setDatabaseName(source + "/KUSAK.FDB");
    open.setParams(fixtures::embeddedParams());
    open.open();
    // The open connection is passed to the window as one it may close. The next step shows it is
    // dropped even when no set is chosen.
    RestoreDialog dialog(component, {&open});
    dialog.show();
    EXPECT_EQ(dialog.restoreTabs->currentWidget(), dialog.TabOtomatik);
    ASSERT_EQ(dialog.backupSetList->topLevelItemCount(), 1);
    QTreeWidgetItem* row = dialog.backupSetList->topLevelItem(0);
    EXPECT_EQ(row->text(0), kManualKind);
    EXPECT_EQ(row->text(3), source);
    EXPECT_EQ(row->text(4), set);
    EXPECT_TRUE(dialogs.messages.empty());

    // Nothing chosen: the connection is dropped all the same, then the message.
    dialog.GeriYukleListeden();
    EXPECT_FALSE(open.connected());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, u("Geri Yükleme için yedeklemelerden birini seçmelisiniz..."));
    EXPECT_EQ(names(source + "/KUSAK.FDB"), "Kaya,Kerem,Yeni");

    // Both current and selected are set, so the window finds the chosen row either way.
    dialog.backupSetList->setCurrentItem(row);
    row->setSelected(true);
    // The question comes first and names the set's date and the database it replaces; "Hayır"
    // leaves everything as it was.
    dialogs.answers = {MbNo};
    dialog.GeriYukleListeden();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    const MessageRequest& question = dialogs.messages[1];
    EXPECT_EQ(question.caption, u("Soru"));
    EXPECT_EQ(question.icon, MsgIcon::Question);
    EXPECT_EQ(question.buttons, MbYes | MbNo);
    EXPECT_EQ(question.defaultButton, MbNo);
    // The date and time come from columns 1 and 2 of the row, and the databases to replace are
    // named in native separators.
    EXPECT_EQ(question.text, RestoreQuestion(row->text(1), row->text(2), {source + "/KUSAK.FDB"}));
    EXPECT_TRUE(question.text.contains(row->text(1) + " " + row->text(2)));
    EXPECT_TRUE(question.text.contains(QDir::toNativeSeparators(source + "/KUSAK.FDB")));
    EXPECT_TRUE(dialog.restoreTabs->isVisible());
    EXPECT_EQ(names(source + "/KUSAK.FDB"), "Kaya,Kerem,Yeni");

    dialogs.answers = {MbYes};
    dialog.GeriYukleListeden();
    // The restore adds one more message after the answered question.
    EXPECT_EQ(dialogs.messages.size(), 3u);
    EXPECT_FALSE(dialog.restoreTabs->isVisible());
    EXPECT_EQ(dialog.PanelIslem->LabelBekle->text(), u("Geri Yükleme yapılıyor. Lütfen bekleyiniz..."));
    EXPECT_FALSE(dialog.PanelIslem->LabelBekle->isVisible());
    EXPECT_TRUE(dialog.BtnKapat->isEnabled());
    EXPECT_EQ(dialog.PanelIslem->LabelDurum->text(), u("Geri Yükleme işlemi tamamlandı..."));
    // The row added after the backup is gone, so the database was replaced by the backed-up copy.
    EXPECT_EQ(names(source + "/KUSAK.FDB"), "Kaya,Kerem");
    testenv::saveShot(&dialog, "tavrion-geri-yukleme.png");
    QTest::mouseClick(dialog.BtnKapat, Qt::LeftButton);
    // Closing after a finished restore accepts the dialog.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(BackupDialogs, RestoreOverADatabaseInUseAsksBeforeEndingTheSessions)
{
    createPersons(source + "/KUSAK.FDB", {"Kaya", "Kerem"});
    backUp();
    testenv::executeStatements(
        source + "/KUSAK.FDB", fixtures::embeddedParams(),
        {"INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, CINSIYET) VALUES (9, 'KS9', 'Yeni', '1')"});
    // A connection the window does not own (another window, another program's session).
    fb::Database other;
    other.setDatabaseName(source + "/KUSAK.FDB");
    other.setParams(fixtures::embeddedParams());
    other.open();
    // Runs a write through the other session in its own transaction. It returns false on any
    // fb::Error, so it tells whether that session still works.
    auto stillServes = [&] {
        try {
            fb::Transaction tr(other);
            tr.start();
            other.executeImmediate(tr, "UPDATE KISI SET LAKAP = 'x' WHERE BLKISIKODU = 9");
            tr.commit();
            return true;
        } catch (const fb::Error&) {
            return false;
        }
    };

    // No owned connections are passed, so the only attachment is the other session.
    RestoreDialog dialog(component, {});
    dialog.show();
    ASSERT_EQ(dialog.backupSetList->topLevelItemCount(), 1);
    QTreeWidgetItem* row = dialog.backupSetList->topLevelItem(0);
    dialog.backupSetList->setCurrentItem(row);
    row->setSelected(true);
    // The arguments are the source folder, the chosen set folder, the extension and the account.
    // One database with live attachments is expected.
    const QList<BusyDatabase> busy = BusyRestoreTargets({source, row->text(4), "FDB", component.account()});
    ASSERT_EQ(busy.size(), 1);
    // The first answer accepts the restore question and the second refuses ending the sessions, so
    // nothing changes and the other session keeps working.
    dialogs.answers = {MbYes, MbNo};
    dialog.GeriYukleListeden();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    const MessageRequest& question = dialogs.messages[1];
    EXPECT_EQ(question.text, EndSessionsQuestion(busy));
    EXPECT_TRUE(question.text.contains(QDir::toNativeSeparators(source + "/KUSAK.FDB")));
    EXPECT_TRUE(question.text.contains(DescribeAttachment(busy[0].attachments[0]))) << question.text.toStdString();
    EXPECT_EQ(question.defaultButton, MbNo);
    EXPECT_TRUE(dialog.restoreTabs->isVisible());
    EXPECT_EQ(names(source + "/KUSAK.FDB"), "Kaya,Kerem,Yeni");
    EXPECT_TRUE(stillServes());

    // Agreeing to both runs the restore, the other session's next write fails, and closing it
    // afterwards leaves the restored rows as they are.
    dialogs.answers = {MbYes, MbYes};
    dialog.GeriYukleListeden();
    EXPECT_EQ(dialogs.messages.size(), 4u);
    EXPECT_EQ(dialog.PanelIslem->LabelDurum->text(), u("Geri Yükleme işlemi tamamlandı..."));
    EXPECT_EQ(names(source + "/KUSAK.FDB"), "Kaya,Kerem");
    EXPECT_FALSE(stillServes());
    other.forceClose();
    EXPECT_EQ(names(source + "/KUSAK.FDB"), "Kaya,Kerem");
}

TEST_F(BackupDialogs, ShortInfoFileStopsTheListingWithAWarning)
{
    createPersons(source + "/KUSAK.FDB", {"Kaya"});
    backUp();
    // This info file has only kind and date. The listing still shows the real set and reports one
    // "Dikkat" warning.
    writeFile(component.YedekBilgiDizini + "/BACKUP_9999_99.IBD", "Manuel Yedekleme\r\n01.01.2024\r\n");
    RestoreDialog dialog(component, {});
    dialog.show();
    EXPECT_EQ(dialog.backupSetList->topLevelItemCount(), 1);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, u("Dikkat"));
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(u("Yedekleme dosyaları incelenirken hatayla karşılaşıldı...\r\n")));
}

TEST_F(BackupDialogs, ResetKeepsTheSetsForTheManualPage)
{
    createPersons(source + "/KUSAK.FDB", {"Kaya", "Kerem"});
    const QString set = backUp();
    testenv::executeStatements(source + "/KUSAK.FDB", fixtures::embeddedParams(), {"DELETE FROM KISI"});

    RestoreDialog dialog(component, {});
    dialog.show();
    ASSERT_EQ(dialog.backupSetList->topLevelItemCount(), 1);
    // "Hayır" keeps the list. "Evet" empties it and deletes every central .IBD file, while the set
    // folder itself stays.
    dialogs.answers = {MbNo};
    dialog.BilgileriSifirla();
    EXPECT_EQ(dialog.backupSetList->topLevelItemCount(), 1);
    dialogs.answers = {MbYes};
    dialog.BilgileriSifirla();
    EXPECT_EQ(dialogs.messages.back().text, u("Tüm Yedekleme bilgilerini silmek istediğinizden emin misiniz?"));
    EXPECT_EQ(dialog.backupSetList->topLevelItemCount(), 0);
    EXPECT_TRUE(QDir(component.YedekBilgiDizini).entryList({"*.IBD"}, QDir::Files).isEmpty());
    // Nothing left to delete: told so, not asked.
    dialogs.messages.clear();
    dialog.BilgileriSifirla();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(u("Silinecek yedekleme bilgisi yok:")));
    EXPECT_NE(dialogs.messages[0].caption, u("Soru"));
    dialogs.messages.clear();
    dialog.GeriYukleListeden();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, u("Geri Yüklenecek Yedekleme bulunamadı..."));

    // The manual page: a missing file is refused; the set's own info file is shown and restored.
    dialog.restoreTabs->setCurrentWidget(dialog.TabManuel);
    // A missing info file leaves the labels empty and the restore refused.
    dialog.EditBilgiDosyasi->setText(set + "/YOK.IBD");
    dialog.BilgiDosyasiGoster();
    EXPECT_EQ(dialog.LabelTip->text(), "");
    dialog.GeriYukleDosyadan();
    EXPECT_EQ(dialogs.messages.back().text, u("Geri Yükleme için Hedef bilgi dosyası bulunamadı..."));
    // The queued file is what the chooser behind BtnDosyaSec returns. Choosing it fills the edit
    // and the labels from the set's own info file.
    dialogs.files = {InfoFileOfSet(set)};
    dialog.findChild<QToolButton*>("BtnDosyaSec")->click();
    EXPECT_EQ(dialog.EditBilgiDosyasi->text(), InfoFileOfSet(set));
    EXPECT_EQ(dialog.LabelTip->text(), kManualKind);
    EXPECT_EQ(dialog.LabelKaynak->text(), source);
    EXPECT_EQ(dialog.LabelHedef->text(), set);
    dialogs.answers = {MbNo};
    dialog.GeriYukleDosyadan();
    // The question uses the date and time labels of the manual page. "Hayır" leaves the emptied
    // table as it is.
    EXPECT_EQ(dialogs.lastText(),
              RestoreQuestion(dialog.LabelTarih->text(), dialog.LabelSaat->text(), {source + "/KUSAK.FDB"}));
    EXPECT_EQ(names(source + "/KUSAK.FDB"), "");
    dialogs.answers = {MbYes};
    dialog.GeriYukleDosyadan();
    EXPECT_EQ(dialog.PanelIslem->LabelDurum->text(), u("Geri Yükleme işlemi tamamlandı..."));
    EXPECT_EQ(names(source + "/KUSAK.FDB"), "Kaya,Kerem");
}

TEST_F(BackupDialogs, DamagedBackupIsReportedAndTheDatabaseStays)
{
    createPersons(source + "/KUSAK.FDB", {"Kaya", "Kerem"});
    const QString set = backUp();
    QFile backupFile(set + "/KUSAK.IBK");
    ASSERT_TRUE(backupFile.open(QIODevice::ReadWrite));
    // Cutting the backup file to a third of its size makes it unusable for a restore.
    backupFile.resize(backupFile.size() / 3);
    backupFile.close();
    testenv::executeStatements(
        source + "/KUSAK.FDB", fixtures::embeddedParams(),
        {"INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, CINSIYET) VALUES (9, 'KS9', 'Yeni', '1')"});

    RestoreDialog dialog(component, {});
    dialog.show();
    dialog.backupSetList->setCurrentItem(dialog.backupSetList->topLevelItem(0));
    // The waiting text is gone by the time the failure is told.
    bool waitingTextAtMessage = true;
    // Called as each message is shown, so it records whether the waiting text was still visible at
    // the warning. It is cleared afterwards so no later message touches these locals.
    dialogs.onMessage = [&](const MessageRequest& r) {
        if (r.caption == u("Dikkat"))
            waitingTextAtMessage = dialog.PanelIslem->LabelBekle->isVisible();
    };
    dialogs.answers = {MbYes};
    dialog.GeriYukleListeden();
    dialogs.onMessage = nullptr;
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].caption, u("Soru"));
    EXPECT_EQ(dialogs.messages[1].caption, u("Dikkat"));
    EXPECT_EQ(dialogs.messages[1].icon, MsgIcon::Warning);
    EXPECT_TRUE(dialogs.messages[1].text.startsWith(u("Geri Yüklemede bir sorun ile karşılaşıldı...\r\n")));
    EXPECT_FALSE(waitingTextAtMessage);
    EXPECT_TRUE(dialog.BtnKapat->isEnabled());
    EXPECT_EQ(names(source + "/KUSAK.FDB"), "Kaya,Kerem,Yeni");
    // No extra .FDB files are left beside the database after the failed restore.
    EXPECT_EQ(QDir(source).entryList({"*.FDB*"}, QDir::Files), QStringList({"KUSAK.FDB"}));
}

TEST_F(BackupDialogs, AutomaticBackupRunsByItselfAndClosesTwoSecondsLater)
{
    createPersons(source + "/KUSAK.FDB", {"Kaya"});
    // Once its run is over the window waits on its close timer, and that timer closes it.
    bool waitsWhenDone = false;
    bool closedByTimer = false;
    bool waitingTextWhenDone = true;
    testenv::when(
        [] {
            // The check looks for the active modal AutoBackupDialog that reports done().
            auto* d = testenv::activeModal<AutoBackupDialog>();
            return d && d->done();
        },
        [&] {
            auto* d = testenv::activeModal<AutoBackupDialog>();
            // The close timer must already run with kCloseDelayMs, which the failing case below
            // shows to be 2000.
            waitsWhenDone = d->closeTimer->isActive() && d->closeTimer->interval() == AutoBackupDialog::kCloseDelayMs;
            waitingTextWhenDone = d->PanelIslem->LabelBekle->isVisible();
            QObject::connect(d->closeTimer, &QTimer::timeout, [&closedByTimer] { closedByTimer = true; });
        });
    QElapsedTimer clock;
    clock.start();
    component.OtoYedek(); // modal: returns when the window closed itself
    const qint64 ms = clock.elapsed();
    // The modal call lasts at least the close delay, so the window did not close before its timer.
    EXPECT_GE(ms, AutoBackupDialog::kCloseDelayMs);
    EXPECT_TRUE(waitsWhenDone);
    EXPECT_TRUE(closedByTimer);
    EXPECT_FALSE(waitingTextWhenDone);
    const QStringList sets = subfolders(component.HedefDizin);
    ASSERT_EQ(sets.size(), 1);
    const QString info = InfoFileOfSet(component.HedefDizin + "/" + sets[0]);
    ASSERT_FALSE(info.isEmpty());
    EXPECT_EQ(ReadBackupInfo(info).kind, kAutomaticKind);
    EXPECT_TRUE(QFile::exists(component.HedefDizin + "/" + sets[0] + "/KUSAK.IBK"));

    // A failing run leaves its reason in the label and closes the same way.
    component.KaynakDizin = home.path() + "Yok";
    AutoBackupDialog dialog(component);
    dialog.show();
    dialog.Calistir();
    EXPECT_TRUE(dialog.done());
    EXPECT_EQ(dialog.PanelIslem->LabelDurum->text(), u("Yedeklenecek dosya bulunamadı..."));
    EXPECT_FALSE(dialog.PanelIslem->LabelBekle->isVisible());
    EXPECT_TRUE(dialog.closeTimer->isActive());
    EXPECT_EQ(dialog.closeTimer->interval(), 2000);
}

TEST(AutoBackupCheck, RecordFileDecidesAndIsWrittenAfterEveryRun)
{
    TempHome home;
    const QString record = home.path() + "Yedek.TVRN";
    QFile::remove(record);
    int runs = 0;
    QDateTime now(QDate(2024, 3, 15), QTime(8, 30, 0));
    AutoBackupCheck check;
    check.recordFile = record;
    check.runBackup = [&] { ++runs; };
    // The injected clock lets days pass without waiting, and runBackup only counts calls.
    check.now = [&] { return now; };

    // Switched off: nothing read or written.
    check.otoYedek = false;
    EXPECT_FALSE(RunAutoBackupCheck(check));
    EXPECT_FALSE(QFile::exists(record));

    // First start: the record is made and a backup runs at once; the record then holds the day.
    check.otoYedek = true;
    check.yedekTuru = "1";
    EXPECT_TRUE(RunAutoBackupCheck(check));
    EXPECT_EQ(runs, 1);
    AutoBackupRecord r = ReadAutoBackupRecord(record);
    EXPECT_EQ(r.date, "15.03.2024");
    EXPECT_EQ(r.time, "08:30:00");

    // Weekly: six days later nothing, seven days later a backup.
    now = now.addDays(6);
    // The record holds 15.03.2024 08:30. Six days later is 21.03, not yet due, while 22.03 is due
    // and becomes the new record.
    EXPECT_FALSE(RunAutoBackupCheck(check));
    now = now.addDays(1);
    EXPECT_TRUE(RunAutoBackupCheck(check));
    EXPECT_EQ(runs, 2);

    // Damaged records make the backup due; a readable one of today does not.
    struct Case {
        const char* what;
        QByteArray content;
        bool due;
    };
    // "today" matches the record date 22.03.2024 of the injected clock, so it is not due. The last
    // case shows that keys are read regardless of case and that LF line ends work.
    const Case cases[] = {
        {"garbage", QByteArray("\x01\x02\xff\xfe garbage", 14), true},
        {"truncated", "SonYedekTar", true},
        {"zero", "SonYedekTarihi=0\r\nSonYedekSaati=0\r\n", true},
        {"today", "SonYedekTarihi=22.03.2024\r\nSonYedekSaati=10:00:00\r\n", false},
        {"lower-case keys, Unix line ends", "sonyedektarihi=22.03.2024\nsonyedeksaati=10:00:00\n", false},
    };
    // Each case overwrites the record first, so a record written by an earlier due run does not
    // carry over.
    for (const Case& c : cases) {
        writeFile(record, c.content);
        EXPECT_EQ(RunAutoBackupCheck(check), c.due) << c.what;
    }
}
