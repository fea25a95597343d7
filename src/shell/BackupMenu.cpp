// The main window's backup, restore, automatic backup and maintenance handlers.
#include "shell/MainWindow.h"

#include "backup/MaintenanceDialog.h"
#include "core/AppPaths.h"
#include "core/IniFile.h"
#include "core/Messages.h"
#include "core/Routines.h"
#include "data/BackupSets.h"
#include "data/Connection.h"
#include "data/DataModule.h"
#include "data/LoginRights.h"
#include "data/LoginState.h"

#include <QApplication>
#include <QDir>

namespace {

// ProgramDir + "Data" without its separator.
QString sourceFolder() { return QDir::cleanPath(ProgramDir() + QStringLiteral("Data")); }

// The YEDEKDIZIN setting is trimmed, and a blank or whitespace-only value falls back to the
// default backup folder.
QString backupRoot()
{
    const QString folder = FSAyar().readString(kAyarSection, QStringLiteral("YEDEKDIZIN")).trimmed();
    return folder.isEmpty() ? backup::DefaultBackupFolder() : folder;
}

// The services reach the files the way the login reached the database.
QString serviceHost() { return Login().throughLocalServer ? QStringLiteral("127.0.0.1") : QString(); }

// The stored value is passed through ScrambleText with false before being used as the password.
QString savedAdminPassword() { return ScrambleText(FSAyar().readString(kAyarSection, kKeyAPwd), false); }

// Every field is overwritten on each call, and Params is cleared first so repeated backups do not
// pile up parameters. Manual backups pass the current login's password, while restore and
// automatic backup pass the saved admin password.
void fillBackupComponent(BackupComponent& c, const QString& caption, const QString& password)
{
    c.KaynakDizin = sourceFolder();
    c.HedefDizin = backupRoot();
    c.Caption = caption;
    c.YedekBilgiDizini = backup::DefaultInfoFolder();
    c.DBUzanti = QStringLiteral("FDB");
    c.Params.clear();
    c.Params << QStringLiteral("user_name=SYSDBA") << QStringLiteral("password=") + password;
    c.ServiceHost = serviceHost();
}

} // namespace

void MainWindow::YedeklemeClick()
{
    fillBackupComponent(databaseBackup, windowTitle(), Login().currentPassword);
    databaseBackup.Yedek(this);
}

// The connection is closed before the restore and a reconnect is always attempted afterwards. A
// failed reconnect is reported through the error handler.
void MainWindow::GeriYukleClick()
{
    // Told before the restore window asks anything: a user login never replaces the database.
    if (Login().currentUser != kAdminUser) {
        ShowInfo(kAdministratorOnlyMessage);
        return;
    }
    DataModule* dm = CurrentDataModule();
    if (!dm)
        return;
    dm->closeConnection();
    fillBackupComponent(databaseBackup, windowTitle(), savedAdminPassword());
    databaseBackup.GeriYukle({&dm->DB_KUSAK}, this);
    try {
        ReconnectAfterRestore(*dm);
    } catch (...) {
        ErrorHandler::current().handleCurrentException();
    }
}

// Uses the same close, run, reconnect sequence as the restore, but passes true as the last
// argument, unlike the repair started by the maintenance signal.
void MainWindow::runDatabaseMaintenance()
{
    // The menu item is the administrator's; a user who reached it some other way is told
    // before the maintenance window asks anything.
    if (Login().currentUser != kAdminUser) {
        ShowInfo(kAdministratorOnlyMessage);
        return;
    }
    DataModule* dm = CurrentDataModule();
    if (!dm)
        return;
    dm->closeConnection();
    RunMaintenance(databaseMaintenance, DataDir(), DataDir() + QStringLiteral("DBRepair.Log"), {}, this, serviceHost(),
                   true);
    try {
        ReconnectAfterRestore(*dm);
    } catch (...) {
        ErrorHandler::current().handleCurrentException();
    }
}

void MainWindow::YedekKontrol()
{
    backup::AutoBackupCheck check;
    check.recordFile = IniDir() + QStringLiteral("Yedek.TVRN");
    // Automatic backup is assumed on when the OTOYEDEK setting is absent.
    check.otoYedek = FSAyar().readBool(kAyarSection, QStringLiteral("OTOYEDEK"), true);
    check.yedekTuru = FSAyar().readString(kAyarSection, QStringLiteral("YEDEKTURU"));
    // The backup component is filled only if the check decides to run a backup.
    check.runBackup = [this] {
        fillBackupComponent(databaseBackup, windowTitle(), savedAdminPassword());
        databaseBackup.OtoYedek(this);
    };
    backup::RunAutoBackupCheck(check);
}

namespace {
// The end of both structure handlers: during a login its form stays open for another try.
void afterMaintenanceMessage(MainWindow* window)
{
    QApplication::restoreOverrideCursor();
    if (Login().loginFormOpen) {
        if (DataModule* dm = CurrentDataModule())
            dm->abortAfterStructureCheck = true;
        return;
    }
    window->Logout();
}
} // namespace

// Unlike the menu-driven maintenance, this does not reconnect afterwards and leaves what happens
// next to afterMaintenanceMessage.
void MainWindow::repairOutdatedDatabaseOnServer()
{
    ShowInfo(QStringLiteral("Dikkat : Kullanmakta olduğunuz veritabanına bakım yapılması gerekiyor.\r\n"
                            "Şimdi veritabanı bakım sistemi çalışacaktır.\r\n"
                            "Lütfen diğer kullanıcıların bağlı olmadıklarından emin olun."));
    if (DataModule* dm = CurrentDataModule())
        dm->closeConnection();
    RunMaintenance(databaseMaintenance, DataDir(), DataDir() + QStringLiteral("DBRepair.Log"), {}, this, serviceHost());
    afterMaintenanceMessage(this);
}

// A client only shows the warning and runs no maintenance itself.
void MainWindow::warnOutdatedDatabaseOnClient()
{
    ShowInfo(QStringLiteral("Dikkat : Kullanmakta olduğunuz veritabanına bakım yapılması gerekiyor.\r\n"
                            "Programa \"Yetkili\" olarak oturum açınız.\r\n"
                            "Otomatik olarak veritabanı bakım sistemi devreye girecektir."));
    afterMaintenanceMessage(this);
}
