// Backup sets: the backup run, the info files, the listing, the safe restore and the due rule.
#include "data/BackupSets.h"

#include "core/AppPaths.h"
#include "core/Win1254.h"
#include "fb/Firebird.h"
#include "fb/Services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <filesystem>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace backup {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Files of one folder matching "*.<ext>" (any case), full paths sorted by path.
QStringList filesWithExtension(const QString& folder, const QString& ext)
{
    QStringList paths;
    const QFileInfoList entries =
        QDir(folder).entryInfoList({u("*.") + ext}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& fi : entries)
        paths << fi.absoluteFilePath();
    std::sort(paths.begin(), paths.end());
    return paths;
}

QString infoFileName(const QString& stamp) { return u("BACKUP_") + stamp + u(".IBD"); }

QString serviceName(const ServiceAccount& account, const QString& path)
{
    return account.host.isEmpty() ? path : account.host + u(":") + path;
}

#ifdef Q_OS_UNIX
// Whether the account uid/gid (with its other groups) has the permission bits of a file.
bool accountMay(const struct stat& st, uid_t uid, const std::vector<gid_t>& groups, mode_t user, mode_t group,
                mode_t other)
{
    if (st.st_uid == uid)
        return st.st_mode & user;
    if (std::find(groups.begin(), groups.end(), st.st_gid) != groups.end())
        return st.st_mode & group;
    return st.st_mode & other;
}
#endif

// The local server runs as the user "firebird": it must pass through every folder above the
// set folder and write into the set folder. The set folder is given to the server's group
// (setgid, so its files stay in it) or, when that is not allowed, opened to everyone.
void prepareFolderForServer(const QString& folder)
{
#ifdef Q_OS_UNIX
    const struct passwd* pw = ::getpwnam("firebird");
    if (!pw || pw->pw_uid == ::geteuid())
        return;
    const uid_t fbUid = pw->pw_uid;
    const gid_t fbGid = pw->pw_gid;
    int count = 32;
    std::vector<gid_t> groups(count);
    if (::getgrouplist("firebird", fbGid, groups.data(), &count) < 0) {
        groups.resize(count);
        ::getgrouplist("firebird", fbGid, groups.data(), &count);
    }
    groups.resize(std::max(count, 0));

    const QByteArray path = QFile::encodeName(QDir(folder).absolutePath());
    if (::chown(path.constData(), uid_t(-1), fbGid) == 0)
        ::chmod(path.constData(), 02770);
    else
        ::chmod(path.constData(), 0777);

    struct stat st {};
    if (::stat(path.constData(), &st) != 0 || !accountMay(st, fbUid, groups, S_IWUSR, S_IWGRP, S_IWOTH))
        throw BackupError(u("Firebird sunucusu (firebird kullanıcısı) yedekleme dizinine yazamıyor : ") + folder
                          + u("\nDizinin izinleri değiştirilemedi; sunucunun yazabildiği bir yedekleme dizini seçin."));
    QDir up(QDir(folder).absolutePath());
    while (up.cdUp()) {
        const QByteArray p = QFile::encodeName(up.absolutePath());
        if (::stat(p.constData(), &st) == 0 && !accountMay(st, fbUid, groups, S_IXUSR, S_IXGRP, S_IXOTH))
            throw BackupError(u("Firebird sunucusu (firebird kullanıcısı) yedekleme dizinine ulaşamıyor: ")
                              + up.absolutePath() + u(" dizinine giriş izni yok.\n")
                              + u("Bu dizine diğer kullanıcılar için geçiş (x) izni verin ya da sunucunun "
                                  "erişebildiği bir yedekleme dizini seçin."));
        if (up.isRoot())
            break;
    }
#else
    Q_UNUSED(folder);
#endif
}

// The family's data: nobody else on the computer reads the sets and info files (the server's
// account gets the set folder's group where it writes the backups).
constexpr QFileDevice::Permissions kOwnerFolder = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                  | QFileDevice::ExeOwner | QFileDevice::ReadUser
                                                  | QFileDevice::WriteUser | QFileDevice::ExeUser;
constexpr QFileDevice::Permissions kOwnerFile =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;

// Creates folder with its parents; the folder itself is owner-only in embedded mode (the
// server's account must write into it otherwise: prepareFolderForServer). The folders above
// keep the modes they are given, so that the server can still pass through them later.
void makeFolder(const QString& folder, bool ownerOnly)
{
    if (!QDir().mkpath(folder))
        throw BackupError(u("Yedekleme dizini oluşturulamadı : ") + folder);
    if (ownerOnly)
        QFile::setPermissions(folder, kOwnerFolder);
}

// The finished set takes the place of the old one in one step where the system allows.
void putSetInPlace(const QString& work, const QString& setFolder, bool replacing)
{
    const QByteArray from = QFile::encodeName(work);
    const QByteArray to = QFile::encodeName(setFolder);
    if (!replacing) {
        if (::rename(from.constData(), to.constData()) != 0)
            throw BackupError(u("Yedek dizini yerine konamadı : ") + setFolder + u("\n")
                              + QString::fromLocal8Bit(::strerror(errno)));
        return;
    }
#if defined(Q_OS_LINUX) && defined(RENAME_EXCHANGE)
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0) {
        QDir(work).removeRecursively(); // now the old set
        return;
    }
#endif
    const QString old = setFolder + u(".eski");
    QDir(old).removeRecursively();
    if (::rename(to.constData(), QFile::encodeName(old).constData()) != 0
        || ::rename(from.constData(), to.constData()) != 0)
        throw BackupError(u("Yedek dizini yerine konamadı : ") + setFolder + u("\n")
                          + QString::fromLocal8Bit(::strerror(errno)));
    QDir(old).removeRecursively();
}

QString decodeText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = fromWin1254(bytes);
    return text;
}

void report(const ProgressCallback& progress, const QString& text)
{
    if (progress)
        progress(text);
}

fb::Database* newConnection(fb::Database& db, const ServiceAccount& account, const QString& path)
{
    db.setDatabaseName(serviceName(account, path));
    db.setParams({u("user_name=") + account.user, u("password=") + account.password});
    return &db;
}

// Throws fb::Error when the database does not open.
void openAndClose(const ServiceAccount& account, const QString& path)
{
    fb::Database db;
    newConnection(db, account, path)->open();
    db.close();
}

// After a failed replace the old file is put back in service; its own failure would hide the
// reason of the first.
void bringOnlineQuietly(fb::Service& service, const QString& database)
{
    try {
        service.bringOnline(database);
    } catch (const fb::Error&) {}
}

} // namespace

QString BackupStamp(const QDate& date, const QTime& time)
{
    // Without the zeros 12:04 and 01:24 gave the same stamp, and so did 1 November and 11 January.
    return date.toString(u("yyyyMMdd")) + u("_") + time.toString(u("HHmm"));
}

QString DefaultBackupFolder() { return QDir::homePath() + u("/Tavrion Yedek"); }

QString DefaultInfoFolder() { return DataDir() + u("BACKUPINF"); }

BackupInfo ReadBackupInfo(const QString& path)
{
    QFile f(path);
    if (!f.exists())
        throw BackupError(u("Bilgi dosyası bulunamadı : ") + path);
    if (!f.open(QIODevice::ReadOnly))
        throw BackupError(u("Bilgi dosyası okunamadı : ") + path + u("\n") + f.errorString());
    QStringList lines = decodeText(f.readAll()).split(QRegularExpression(u("\r\n|\n|\r")));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.size() < 5)
        throw BackupError(u("Bilgi dosyası eksik : ") + path + u("\n5 satır olmalı, ") + QString::number(lines.size())
                          + u(" satır var."));
    return {lines[0], lines[1], lines[2], lines[3], lines[4], path};
}

void WriteBackupInfo(const QString& path, const BackupInfo& info)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw BackupError(u("Bilgi dosyası yazılamadı : ") + path + u("\n") + f.errorString());
    // Before anything is in it; a file made by an older version is closed too.
    f.setPermissions(kOwnerFile);
    const QString text =
        QStringList{info.kind, info.date, info.time, info.sourceFolder, info.setFolder}.join(u("\r\n")) + u("\r\n");
    const QByteArray bytes = text.toUtf8();
    if (f.write(bytes) != bytes.size() || !f.flush())
        throw BackupError(u("Bilgi dosyası yazılamadı : ") + path + u("\n") + f.errorString());
}

BackupResult RunBackup(const BackupJob& job, const ProgressCallback& progress)
{
    BackupResult result;
    auto say = [&](const QString& text) {
        result.message = text;
        report(progress, text);
    };
    say(u("Yedekleme işlemi başlatılıyor ..."));
    const QDateTime start = job.now();
    const QDate date = start.date();
    result.setFolder = QDir::cleanPath(job.backupRoot) + u("/") + BackupStamp(date, start.time());
    const bool replacing = QFileInfo::exists(result.setFolder);
    if (replacing && !job.overwrite) {
        result.outcome = BackupOutcome::TargetExists;
        say(u("Hedef Dizin Mevcut..."));
        return result;
    }
    const bool embedded = job.account.host.isEmpty();
    // Written beside the set and put in its place only when complete: a run that fails or is
    // killed leaves the old set (or none) as it was, never a half-written one.
    const QString work = result.setFolder + u(".yeni");
    try {
        const QStringList databases = filesWithExtension(job.sourceFolder, job.extension);
        if (databases.isEmpty()) {
            if (!replacing)
                makeFolder(result.setFolder, embedded);
            if (!embedded)
                prepareFolderForServer(result.setFolder);
            result.outcome = BackupOutcome::NoDatabase;
            say(u("Yedeklenecek dosya bulunamadı..."));
            return result;
        }
        QDir(work).removeRecursively(); // left by a killed run
        makeFolder(work, embedded);
        if (!embedded)
            prepareFolderForServer(work);
        fb::Service service(job.account.host, job.account.user, job.account.password);
        for (const QString& database : databases) {
            const QString name = QFileInfo(database).fileName().chopped(4) + u(".IBK");
            service.backup(database, work + u("/") + name, [&](const QString& line) { say(line); });
            // The engine of this process wrote it with the process's umask.
            if (embedded)
                QFile::setPermissions(work + u("/") + name, kOwnerFile);
            result.backupFiles << result.setFolder + u("/") + name;
        }
        // The stamp is made again now, so its minute may differ from the folder's.
        const QDateTime written = job.now();
        const QString name = infoFileName(BackupStamp(date, written.time()));
        const BackupInfo info{job.kind,
                              date.toString(u("dd.MM.yyyy")),
                              written.time().toString(u("HH:mm:ss")),
                              job.sourceFolder,
                              result.setFolder,
                              QString()};
        WriteBackupInfo(work + u("/") + name, info);
        putSetInPlace(work, result.setFolder, replacing);
        result.infoFile = result.setFolder + u("/") + name;
        if (!job.infoFolder.isEmpty()) {
            if (!QFileInfo(job.infoFolder).isDir()) {
                if (!QDir().mkdir(job.infoFolder))
                    throw BackupError(u("Yedekleme bilgi dizini oluşturulamadı : ") + job.infoFolder);
                QFile::setPermissions(job.infoFolder, kOwnerFolder);
            }
            result.centralInfoFile = QDir::cleanPath(job.infoFolder) + u("/") + name;
            WriteBackupInfo(result.centralInfoFile, info);
        }
    } catch (const fb::Error& e) {
        QDir(work).removeRecursively();
        result.message = e.text();
        throw BackupError(e.text());
    } catch (const BackupError&) {
        QDir(work).removeRecursively();
        throw;
    }
    say(u("Yedekleme işlemi tamamlandı..."));
    return result;
}

SetListing ListBackupSets(const QString& infoFolder)
{
    SetListing listing;
    for (const QString& path : filesWithExtension(infoFolder, u("IBD"))) {
        if (!QFileInfo::exists(path))
            continue;
        try {
            const BackupInfo info = ReadBackupInfo(path);
            if (QFileInfo(info.setFolder).isDir())
                listing.sets << info;
        } catch (const BackupError& e) {
            listing.error = u("Yedekleme dosyaları incelenirken hatayla karşılaşıldı...\r\n") + e.text();
            break;
        }
    }
    return listing;
}

QString InfoFileOfSet(const QString& setFolder)
{
    const QStringList infos = filesWithExtension(setFolder, u("IBD"));
    for (const QString& path : infos)
        if (QFileInfo(path).fileName().startsWith(u("BACKUP_"), Qt::CaseInsensitive))
            return path;
    return QString();
}

QString DescribeAttachment(const Attachment& a)
{
    QStringList where;
    if (!a.address.isEmpty())
        where << a.address;
    if (!a.process.isEmpty())
        where << QDir::toNativeSeparators(a.process);
    if (a.pid > 0)
        where << u("süreç ") + QString::number(a.pid);
    const QString user = a.user.isEmpty() ? u("(adsız)") : a.user;
    return where.isEmpty() ? user : user + u(" (") + where.join(u(", ")) + u(")");
}

QList<Attachment> OtherAttachments(const QString& database, const ServiceAccount& account)
{
    QList<Attachment> out;
    if (!QFileInfo(database).isFile())
        return out;
    fb::Database db;
    try {
        newConnection(db, account, database)->open();
    } catch (const fb::Error& e) {
        // The embedded engine of another program holds the file: someone is on it all the same.
        if (e.text().contains(u("\"lock\" operation")) || e.text().contains(u("already opened"), Qt::CaseInsensitive))
            out << Attachment{u("dosyayı açık tutan başka bir program"), QString(), QString(), 0};
        return out;
    }
    try {
        fb::Transaction tr(db);
        fb::Statement st(db, tr);
        // System attachments (garbage collector, cache writer) are the engine's own.
        st.prepare(u("SELECT MON$USER, MON$REMOTE_ADDRESS, MON$REMOTE_PROCESS, MON$REMOTE_PID FROM MON$ATTACHMENTS "
                     "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0 "
                     "ORDER BY MON$ATTACHMENT_ID"));
        st.execute();
        while (st.fetch())
            out << Attachment{st.value(0).toString().trimmed(), st.value(1).toString().trimmed(),
                              st.value(2).toString().trimmed(), st.value(3).toLongLong()};
        st.closeCursor();
        tr.commit();
        db.close();
    } catch (const fb::Error& e) {
        db.forceClose();
        throw BackupError(u("Veritabanına bağlı oturumlar okunamadı : ") + database + u("\n") + e.text());
    }
    return out;
}

QList<BusyDatabase> BusyRestoreTargets(const RestoreJob& job)
{
    QList<BusyDatabase> busy;
    for (const QString& database : RestoreTargets(job)) {
        const QList<Attachment> others = OtherAttachments(database, job.account);
        if (!others.isEmpty())
            busy << BusyDatabase{database, others};
    }
    return busy;
}

QString BusyDatabasesText(const QList<BusyDatabase>& busy)
{
    QStringList lines;
    for (const BusyDatabase& b : busy) {
        lines << u("  ") + QDir::toNativeSeparators(b.database) + u(" :");
        for (const Attachment& a : b.attachments)
            lines << u("    ") + DescribeAttachment(a);
    }
    return lines.join(u("\r\n"));
}

DatabaseInUse::DatabaseInUse(const QList<BusyDatabase>& busy)
    : BackupError(u("Geri Yükleme yapılmadı: değiştirilecek veritabanını şu anda başka oturumlar kullanıyor.\r\n")
                  + BusyDatabasesText(busy)
                  + u("\r\nVeritabanı dosyası değiştirilmedi. Bu oturumlar kapandıktan sonra yeniden deneyin ya da "
                      "bağlantılarını keserek geri yükleyin.")),
      m_busy(busy)
{}

RestoreResult RestoreSet(const RestoreJob& job, const ProgressCallback& progress)
{
    RestoreResult result;
    auto say = [&](const QString& text) {
        result.message = text;
        report(progress, text);
    };
    say(u("Geri Yükleme işlemi başlatılıyor ..."));
    const QStringList backups = filesWithExtension(job.setFolder, u("IBK"));
    if (backups.isEmpty()) {
        result.outcome = RestoreOutcome::NoBackupFile;
        say(u("Geri Yüklenecek dosya bulunamadı..."));
        return result;
    }
    // A killed restore left its half-written file beside the database: of no use to anyone.
    for (const QString& database : RestoreTargets(job))
        QFile::remove(database + u(".yeni"));
    fb::Service service(job.account.host, job.account.user, job.account.password);
    for (const QString& backupFile : backups) {
        const QString database = QDir::cleanPath(job.sourceFolder) + u("/")
                                 + QFileInfo(backupFile).fileName().chopped(4) + u(".") + job.extension;
        // Beside the database, so the final rename stays on one file system.
        const QString fresh = database + u(".yeni");
        QFile::remove(fresh);
        try {
            // A truncated backup can end the service without an error status (the volume prompt
            // goes nowhere); only the closing line says that the whole file was read.
            bool finished = false;
            service.restore(
                backupFile, fresh, true,
                [&](const QString& line) {
                    const bool closing = line.contains(u("going home"));
                    finished = finished || closing;
                    say(closing ? u("Yedek dosyası kapatılıyor...") : line);
                },
                4096);
            if (!finished)
                throw BackupError(u("Yedek dosyası eksik ya da bozuk, geri yükleme tamamlanmadı : ") + backupFile);
            openAndClose(job.account, fresh);
            if (QFileInfo::exists(database))
                QFile::setPermissions(fresh, QFile::permissions(database));
            // A file the server still has open must not be renamed over: its sessions would go
            // on writing into the old one, and a new connection would still see it.
            bool shutDown = false;
            const QList<Attachment> others = OtherAttachments(database, job.account);
            if (!others.isEmpty()) {
                if (!job.endOtherSessions)
                    throw DatabaseInUse({{database, others}});
                say(u("Veritabanına bağlı oturumlar sonlandırılıyor..."));
                service.shutdownDatabase(database);
                shutDown = true;
            }
            std::error_code ec;
            std::filesystem::rename(QFile::encodeName(fresh).toStdString(), QFile::encodeName(database).toStdString(),
                                    ec);
            if (ec) {
                if (shutDown)
                    bringOnlineQuietly(service, database);
                throw BackupError(u("Veritabanı dosyası değiştirilemedi : ") + database + u("\n")
                                  + QString::fromLocal8Bit(ec.message().c_str()));
            }
            if (shutDown) {
                // The new file was never shut down; should the server still hold the shutdown,
                // it is lifted here.
                try {
                    openAndClose(job.account, database);
                } catch (const fb::Error&) {
                    service.bringOnline(database);
                    openAndClose(job.account, database);
                }
            }
        } catch (const DatabaseInUse&) {
            QFile::remove(fresh);
            throw;
        } catch (const fb::Error& e) {
            QFile::remove(fresh);
            throw BackupError(u("Geri Yüklemede bir sorun ile karşılaşıldı...\r\n") + backupFile + u("\n") + e.text());
        } catch (const BackupError& e) {
            QFile::remove(fresh);
            throw BackupError(u("Geri Yüklemede bir sorun ile karşılaşıldı...\r\n") + e.text());
        }
        result.databases << database;
    }
    say(u("Geri Yükleme işlemi tamamlandı..."));
    return result;
}

RestoreResult RestoreFromInfoFile(const QString& infoFile, const ServiceAccount& account, const QString& extension,
                                  const ProgressCallback& progress, bool endOtherSessions)
{
    if (!QFileInfo(infoFile).isFile())
        throw BackupError(u("Geri Yükleme için Hedef bilgi dosyası bulunamadı..."));
    BackupInfo info;
    try {
        info = ReadBackupInfo(infoFile);
    } catch (const BackupError& e) {
        throw BackupError(u("Geri Yüklemede bir sorun ile karşılaşıldı...\r\n") + e.text());
    }
    RestoreJob job;
    job.sourceFolder = info.sourceFolder;
    job.setFolder = QFileInfo(infoFile).absolutePath();
    job.extension = extension;
    job.account = account;
    job.endOtherSessions = endOtherSessions;
    return RestoreSet(job, progress);
}

QStringList RestoreTargets(const RestoreJob& job)
{
    QStringList databases;
    for (const QString& backupFile : filesWithExtension(job.setFolder, u("IBK")))
        databases << QDir::cleanPath(job.sourceFolder) + u("/") + QFileInfo(backupFile).fileName().chopped(4) + u(".")
                         + job.extension;
    return databases;
}

int AutoBackupIntervalDays(const QString& yedekTuru)
{
    const QString t = yedekTuru.trimmed();
    if (t == u("1"))
        return 7;
    if (t == u("2"))
        return 30;
    return 1;
}

QDate LastAutoBackupDate(const QString& text)
{
    const QString t = text.trimmed();
    for (const char* format : {"dd.MM.yyyy", "d.M.yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(t, u(format));
        if (d.isValid())
            return d;
    }
    return QDate(1899, 12, 31);
}

bool AutoBackupDue(const AutoBackupState& state, const QDate& today)
{
    if (!state.otoYedek || !state.administrator)
        return false;
    if (!state.lastFileExists)
        return true;
    return LastAutoBackupDate(state.lastDate).daysTo(today) >= AutoBackupIntervalDays(state.yedekTuru);
}

AutoBackupRecord ReadAutoBackupRecord(const QString& path)
{
    AutoBackupRecord record{QString(), QString()};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return record;
    // Small by nature; a huge file is garbage and read no further.
    const QString text = QString::fromUtf8(f.read(4096));
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        if (key.compare(u("SonYedekTarihi"), Qt::CaseInsensitive) == 0)
            record.date = line.mid(eq + 1).trimmed();
        else if (key.compare(u("SonYedekSaati"), Qt::CaseInsensitive) == 0)
            record.time = line.mid(eq + 1).trimmed();
    }
    return record;
}

bool WriteAutoBackupRecord(const QString& path, const AutoBackupRecord& record)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes =
        (u("SonYedekTarihi=") + record.date + u("\r\nSonYedekSaati=") + record.time + u("\r\n")).toUtf8();
    return f.write(bytes) == bytes.size() && f.flush();
}

bool RunAutoBackupCheck(const AutoBackupCheck& check)
{
    if (!check.otoYedek)
        return false;
    AutoBackupState state;
    state.otoYedek = true;
    state.administrator = true;
    state.yedekTuru = check.yedekTuru;
    state.lastFileExists = QFileInfo::exists(check.recordFile);
    if (state.lastFileExists)
        state.lastDate = ReadAutoBackupRecord(check.recordFile).date;
    else
        WriteAutoBackupRecord(check.recordFile, AutoBackupRecord{});
    if (!AutoBackupDue(state, check.now().date()))
        return false;
    if (check.runBackup)
        check.runBackup();
    const QDateTime done = check.now();
    WriteAutoBackupRecord(check.recordFile,
                          {done.date().toString(u("dd.MM.yyyy")), done.time().toString(u("HH:mm:ss"))});
    return true;
}

} // namespace backup
