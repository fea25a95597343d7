// backup and restore from the command line, on the same backup sets as the program's dialogs.
#include "Commands.h"

#include "core/AppPaths.h"
#include "data/BackupSets.h"
#include "fb/FbError.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

backup::ServiceAccount accountOf(const CliArgs& args) { return {args.host, args.user, args.password}; }

backup::ProgressCallback printer(QTextStream& out)
{
    return [&out](const QString& line) {
        out << line << '\n';
        out.flush();
    };
}

} // namespace

QString CliInfoFolder()
{
    if (!qEnvironmentVariableIsEmpty("TAVRION_HOME"))
        return backup::DefaultInfoFolder();
    // Not beside the program file: that folder may be shared, or not the user's to write in.
    const QString own = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return (own.isEmpty() ? QDir::homePath() + u("/.local/share") : own) + u("/tavrion/Data/BACKUPINF");
}

void RunBackup(const CliArgs& args, QTextStream& out)
{
    backup::BackupJob job;
    // Without --from: the program's data folder, as the menu's backup takes it.
    job.sourceFolder =
        args.sourceFolder.isEmpty() ? QDir::cleanPath(DataDir()) : QFileInfo(args.sourceFolder).absoluteFilePath();
    if (!QFileInfo(job.sourceFolder).isDir())
        throw CommandError{u("Kaynak dizin bulunamadı : ") + job.sourceFolder};
    job.backupRoot = QFileInfo(args.backupTo).absoluteFilePath();
    job.infoFolder = CliInfoFolder();
    QDir().mkpath(QFileInfo(job.infoFolder).absolutePath());
    job.overwrite = args.overwrite;
    job.account = accountOf(args);
    try {
        const backup::BackupResult r = backup::RunBackup(job, printer(out));
        if (r.outcome != backup::BackupOutcome::Done)
            throw CommandError{r.message + u(" (") + r.setFolder + u(")")};
        out << u("Yedek dizini : ") << r.setFolder << '\n';
    } catch (const backup::BackupError& e) {
        throw CommandError{u("Yedekleme yapılamadı:\n") + e.text()};
    }
}

void RunRestore(const CliArgs& args, QTextStream& out)
{
    const QString set = QFileInfo(args.setFolder).absoluteFilePath();
    if (!QFileInfo(set).isDir())
        throw CommandError{u("Yedek dizini bulunamadı : ") + set};
    const QString info = backup::InfoFileOfSet(set);
    if (info.isEmpty())
        throw CommandError{u("Geri Yükleme için Hedef bilgi dosyası bulunamadı... (") + set + u(")")};
    try {
        // Others on the database: said before the restore runs, not after it.
        // (An unreadable info file is left to the restore, which says so in its own words.)
        if (!args.forceDisconnect) {
            backup::RestoreJob job;
            try {
                job.sourceFolder = backup::ReadBackupInfo(info).sourceFolder;
            } catch (const backup::BackupError&) {}
            job.setFolder = set;
            job.account = accountOf(args);
            const QList<backup::BusyDatabase> busy =
                job.sourceFolder.isEmpty() ? QList<backup::BusyDatabase>() : backup::BusyRestoreTargets(job);
            if (!busy.isEmpty())
                throw backup::DatabaseInUse(busy);
        }
        const backup::RestoreResult r =
            backup::RestoreFromInfoFile(info, accountOf(args), u("FDB"), printer(out), args.forceDisconnect);
        if (r.outcome != backup::RestoreOutcome::Done)
            throw CommandError{r.message + u(" (") + set + u(")")};
    } catch (const backup::DatabaseInUse& e) {
        throw CommandError{e.text() + u("\nBağlantıları kesip geri yüklemek için: tavrion-cli restore --set ") + set
                           + (args.host.isEmpty() ? QString() : u(" --host ") + args.host) + u(" --force-disconnect")};
    } catch (const backup::BackupError& e) {
        throw CommandError{e.text()};
    }
}
