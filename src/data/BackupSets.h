#pragma once
// Backup sets without windows: backing up every database of a folder into a dated set folder,
// listing the sets from their info files, restoring a set safely, and when an automatic backup
// is due. The dialogs and the command line show what these report.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace backup {

// A run that stopped; text is what the user reads (Turkish).
class BackupError : public std::runtime_error {
public:
    explicit BackupError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// Every text a progress label would show, the service's verbose lines among them.
using ProgressCallback = std::function<void(const QString&)>;

// Year, month, day, "_", hour, minute, each at its full width: 5 March 2024 09:07 -> "20240305_0907".
// (Sets made before carried no leading zeros, "202435_97"; they are read by their info files, so
// they list and restore all the same.)
QString BackupStamp(const QDate& date, const QTime& time);

// ~/Tavrion Yedek: a folder of the user's, on every platform.
QString DefaultBackupFolder();
// DataDir + "BACKUPINF": the central copies of the info files.
QString DefaultInfoFolder();

inline const QString kManualKind = QStringLiteral("Manuel Yedekleme");
inline const QString kAutomaticKind = QStringLiteral("Otomatik Yedekleme");

// The five lines of a backup info file.
struct BackupInfo {
    QString kind;
    QString date;
    QString time;
    QString sourceFolder;
    QString setFolder;
    QString infoFile; // where it was read from; not a line of the file
};

// Throws BackupError for a missing or unreadable file or one with fewer than five lines.
BackupInfo ReadBackupInfo(const QString& path);
// Five lines with Windows line ends, UTF-8. Throws BackupError when the file cannot be written.
void WriteBackupInfo(const QString& path, const BackupInfo& info);

// How the services are reached: host "" is the engine of this process, "127.0.0.1" the local
// server (which runs as its own user and must reach the folders).
struct ServiceAccount {
    QString host;
    QString user = QStringLiteral("SYSDBA");
    QString password;
};

struct BackupJob {
    QString sourceFolder; // its "*.<extension>" files are backed up
    QString backupRoot;   // the set folder goes below it
    QString infoFolder;   // central copy of the info file; empty: none
    QString extension = QStringLiteral("FDB");
    QString kind = kManualKind;
    bool overwrite = false; // an existing set folder is used instead of stopping
    ServiceAccount account;
    // The clock; tests pin it to run twice within one minute.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

enum class BackupOutcome { Done, TargetExists, NoDatabase };

struct BackupResult {
    BackupOutcome outcome = BackupOutcome::Done;
    QString setFolder;
    QStringList backupFiles; // in the order they were written
    QString infoFile;        // in the set folder; empty when none was written
    QString centralInfoFile;
    QString message; // the last progress text
};

// Runs a backup. "Hedef Dizin Mevcut..." and "Yedeklenecek dosya bulunamadı..." are outcomes,
// reported through progress too; a failure while creating, backing up or writing throws
// BackupError with the failure's message. The set is written into "<set>.yeni" and takes the
// set folder's place only when complete (replacing an old set with overwrite), so a failed or
// killed run leaves the old set, or no folder at all. In embedded mode the set folder is 700,
// its files 600; the info files and the central folder are owner-only in both modes.
BackupResult RunBackup(const BackupJob& job, const ProgressCallback& progress = {});

// The central info folder's sets whose set folder exists, sorted by info file path. An info
// file that cannot be read stops the listing: the rows so far stay and error holds the
// "Dikkat" message.
struct SetListing {
    QList<BackupInfo> sets;
    QString error;
};
SetListing ListBackupSets(const QString& infoFolder);

// The info file of a set folder ("BACKUP_*.IBD"); empty when there is none.
QString InfoFileOfSet(const QString& setFolder);

struct RestoreJob {
    QString sourceFolder; // the databases are restored here (line 4 of the info file)
    QString setFolder;    // the ".IBK" files are read from here
    QString extension = QStringLiteral("FDB");
    ServiceAccount account;
    // The administrator agreed to end the other sessions: a database in use is shut down
    // through the service manager, replaced and brought online. Without it such a database
    // stops the restore (DatabaseInUse).
    bool endOtherSessions = false;
};

// Another session on a database, as the monitoring tables show it.
struct Attachment {
    QString user;
    QString address; // "127.0.0.1/39950"; empty for one of the embedded engine
    QString process; // the client's program file, when it says
    qint64 pid = 0;
};

// "SYSDBA (127.0.0.1/39950, /usr/bin/isql-fb, süreç 993)"
QString DescribeAttachment(const Attachment& a);

// The sessions on a database other than the one asking and the engine's own. A database that
// cannot be opened (missing, damaged, already shut down) has none.
QList<Attachment> OtherAttachments(const QString& database, const ServiceAccount& account);

struct BusyDatabase {
    QString database;
    QList<Attachment> attachments;
};

// The databases a restore would replace that others are using, each with who it is.
QList<BusyDatabase> BusyRestoreTargets(const RestoreJob& job);

// The lines naming each busy database and its sessions.
QString BusyDatabasesText(const QList<BusyDatabase>& busy);

// A restore refused because other sessions use a database it would replace.
class DatabaseInUse : public BackupError {
public:
    explicit DatabaseInUse(const QList<BusyDatabase>& busy);
    const QList<BusyDatabase>& busy() const { return m_busy; }

private:
    QList<BusyDatabase> m_busy;
};

enum class RestoreOutcome { Done, NoBackupFile };

struct RestoreResult {
    RestoreOutcome outcome = RestoreOutcome::Done;
    QStringList databases; // restored, in order
    QString message;
};

// Restores each ".IBK" of the set folder (sorted) into sourceFolder/<base>.<extension>. Each
// file is restored beside its database first and replaces it only once that new file opens;
// on a failure the database stays as it was, the new file is removed, the remaining files are
// not restored, and BackupError carries "Geri Yüklemede bir sorun ile karşılaşıldı...\r\n" and
// the reason. "Geri Yüklenecek dosya bulunamadı..." is an outcome. A database other sessions
// use is replaced only with job.endOtherSessions; otherwise DatabaseInUse names them. The
// databases are looked at only once their new files are ready (opening one rewrites its
// header), so callers that want to refuse early ask BusyRestoreTargets first.
RestoreResult RestoreSet(const RestoreJob& job, const ProgressCallback& progress = {});

// The set of an info file: its folder's backups into the source folder the file names.
// Throws BackupError "Geri Yükleme için Hedef bilgi dosyası bulunamadı..." when it is missing.
RestoreResult RestoreFromInfoFile(const QString& infoFile, const ServiceAccount& account,
                                  const QString& extension = QStringLiteral("FDB"),
                                  const ProgressCallback& progress = {}, bool endOtherSessions = false);

// The database files a restore of the set would replace, in the order RestoreSet restores them;
// empty when the set folder holds no backup file.
QStringList RestoreTargets(const RestoreJob& job);

// Interval in days of the setting YEDEKTURU: "0" 1, "1" 7, "2" 30, anything else 1.
int AutoBackupIntervalDays(const QString& yedekTuru);
// SonYedekTarihi as written (dd.MM.yyyy, also d.M.yyyy and yyyy-MM-dd); 31 December 1899 for
// "0" or any text that is no date.
QDate LastAutoBackupDate(const QString& text);

struct AutoBackupState {
    bool otoYedek = true;        // setting OTOYEDEK
    bool administrator = false;  // CurrentUser is "Yetkili"
    bool lastFileExists = false; // IniDir + "Yedek.TVRN"
    QString lastDate;            // its SonYedekTarihi
    QString yedekTuru;           // setting YEDEKTURU
};
// True when the automatic backup is to run today.
bool AutoBackupDue(const AutoBackupState& state, const QDate& today);

// IniDir + "Yedek.TVRN": the date and time of the last automatic backup as name=value lines
// (SonYedekTarihi, SonYedekSaati), "0" for none.
struct AutoBackupRecord {
    QString date = QStringLiteral("0");
    QString time = QStringLiteral("0");
};
// Missing values (a truncated or garbage file) read as empty, which makes the backup due.
AutoBackupRecord ReadAutoBackupRecord(const QString& path);
// Rewrites both lines; false when the file cannot be written.
bool WriteAutoBackupRecord(const QString& path, const AutoBackupRecord& record);

// The check at the administrator's login: with otoYedek false nothing is read or written; a
// missing record file is created with "0" values; when due, runBackup runs and the record gets
// today's date and the time, whether the backup succeeded or not. True when a backup ran.
struct AutoBackupCheck {
    QString recordFile;
    bool otoYedek = true;
    QString yedekTuru;
    std::function<void()> runBackup;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};
bool RunAutoBackupCheck(const AutoBackupCheck& check);

} // namespace backup
