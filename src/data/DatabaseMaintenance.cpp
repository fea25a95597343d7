/*
 * Backs up and restores database files through the Firebird services so that each comes out in the
 * running engine's structure, and supplies the check list, the derived file names, the structure
 * messages and the page-based size query. runMaintenance takes entries from maintenanceList, names
 * the backup with backupFileFor and the restore target with restoredFileFor, reports through
 * whichever callbacks are set and saves its log at the end. DatabaseMaintenance registers as a
 * client of the connection it checks, so that the connection's destruction clears its pointer.
 */
#include "data/DatabaseMaintenance.h"
#include "data/DataModule.h"
#include "fb/OdsFile.h"
#include "fb/Services.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString BackupStep = QStringLiteral("Yedekleniyor") + QStringLiteral(" : ");
const QString RestoreStep = QStringLiteral("Geri Yükleniyor") + QStringLiteral(" : ");
const QString StepOk = QStringLiteral("OK") + QStringLiteral("...");

// A step that failed; its text goes after the step's prefix in the log.
struct StepFailure {
    QString message;
};

// Returns the text after the first '=' of the first line whose trimmed key matches without regard
// to case; the value is not trimmed, so "user_name = x" gives " x". A line beginning with '='
// never matches, and a missing key gives an empty string.
QString paramValue(const QStringList& lines, const QString& key)
{
    for (const QString& line : lines) {
        const int eq = int(line.indexOf(QLatin1Char('=')));
        if (eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

void removeIfPresent(const QString& path)
{
    if (QFileInfo::exists(path))
        QFile::remove(path);
}

} // namespace

QString MaintenanceResult::warningText() const
{
    if (complete)
        return {};
    return QStringLiteral("Dikkat : Bazı veritabanlarının bakımı tamamlanamadı.") + QStringLiteral("\r\n")
           + QStringLiteral("Lütfen yetkili satıcınızla irtibat kurunuz.");
}

QString MaintenanceResult::summaryText(const QString& logFile) const
{
    return QStringLiteral("Veritabanı bakımı işlemi tamamlandı.") + QStringLiteral("\r\n")
           + QStringLiteral("Bakım log dosyası \"%1\" olarak kaydedildi.").arg(logFile);
}

QString structureOpenMessage(const fb::OdsVersion& v)
{
    // Only the major number decides, so 12.0 and 12.2 both open; 11.2 gives the older-structure
    // message with "11.2" in it.
    if (v.major == fb::SupportedOdsMajor)
        return {};
    const QString found = QStringLiteral("%1.%2").arg(v.major).arg(v.minor);
    if (v.major < fb::SupportedOdsMajor)
        return QStringLiteral("Veritabanı dosyası eski bir Firebird sürümüyle oluşturulmuş (yapı sürümü %1). "
                              "Bu Firebird sürümü yalnızca %2 yapısındaki dosyaları açabilir. "
                              "Dosyayı oluşturan Firebird sürümüyle yedekleyip bu sürümde geri yükleyiniz.")
            .arg(found)
            .arg(fb::SupportedOdsMajor);
    return QStringLiteral("Veritabanı dosyası daha yeni bir Firebird sürümüyle oluşturulmuş (yapı sürümü %1). "
                          "Bu Firebird sürümü yalnızca %2 yapısındaki dosyaları açabilir.")
        .arg(found)
        .arg(fb::SupportedOdsMajor);
}

DatabaseMaintenance::DatabaseMaintenance() = default;

DatabaseMaintenance::~DatabaseMaintenance() { setDatabase(nullptr); }

void DatabaseMaintenance::setDatabase(fb::Database* db)
{
    // Leaves the old connection's client list before joining the new one, so the old connection's
    // destruction no longer reaches this object; the destructor passes nullptr for the same
    // reason.
    if (m_db == db)
        return;
    if (m_db)
        m_db->removeClient(this);
    m_db = db;
    if (m_db)
        m_db->addClient(this);
}

void DatabaseMaintenance::CheckStructure(bool serverMode)
{
    if (!m_db)
        throw fb::Error(QStringLiteral("Yapı denetimi için veritabanı bağlantısı belirtilmemiş."));
    const fb::OdsVersion v = m_db->odsVersion();
    if (!needsMaintenance(v.major, v.minor))
        return;
    // When the chosen handler is empty, an old structure passes without any notice.
    const auto& handler = serverMode ? OnODSServer : OnODSClient;
    if (handler)
        handler();
}

QList<MaintenanceEntry> DatabaseMaintenance::maintenanceList(const QString& root, const QStringList& list)
{
    QStringList paths = list;
    // A given list is used as it is, unsorted and unchecked; only an empty one makes the folder
    // scan run.
    if (paths.isEmpty()) {
        QDirIterator it(root, {QStringLiteral("*.GDB"), QStringLiteral("*.FDB")}, QDir::Files,
                        QDirIterator::Subdirectories);
        // The patterns match without regard to case, as the file system they come from did.
        while (it.hasNext())
            paths << QFileInfo(it.next()).absoluteFilePath();
        paths.sort();
    }
    QList<MaintenanceEntry> out;
    for (const QString& p : paths)
        out.append({p, true});
    return out;
}

QString DatabaseMaintenance::backupFileFor(const QString& path)
{
    const QFileInfo fi(path);
    // Example: "D/KUSAK.fdb" gives "D/KUSAK.FBK", "D/A.GDB" gives "D/A.GBK", and "D/NOEXT" gives
    // "D/NOEXT.GBK".
    const QString ext = fi.suffix().compare(QLatin1String("fdb"), Qt::CaseInsensitive) == 0 ? QStringLiteral(".FBK")
                                                                                            : QStringLiteral(".GBK");
    const QString stem = fi.suffix().isEmpty() ? path : path.left(path.size() - fi.suffix().size() - 1);
    return stem + ext;
}

QStringList DatabaseMaintenance::serviceParams(const QStringList& connectionParams)
{
    QStringList out;
    for (const QString& line : connectionParams) {
        const QString lower = line.toLower();
        // The match is a case-insensitive substring test, so "user_name=SYSDBA" and any password
        // line are kept, while "user_name=ADMIN" is dropped.
        if (lower.contains(QLatin1String("sysdba")) || lower.contains(QLatin1String("password")))
            out << line;
    }
    return out;
}

MaintenanceResult DatabaseMaintenance::runMaintenance(QList<MaintenanceEntry>& entries, const QString& logFile,
                                                      const QStringList& serviceParams, const QString& serviceHost,
                                                      const MaintenanceCallbacks& cb)
{
    // One service connection serves every entry of the run.
    fb::Service service(serviceHost, paramValue(serviceParams, QStringLiteral("user_name")),
                        paramValue(serviceParams, QStringLiteral("password")));
    MaintenanceResult result;
    auto addLog = [&](const QString& line) {
        result.log << line;
        if (cb.logLine)
            cb.logLine(line);
    };
    auto showStatus = [&](const QString& line) {
        if (cb.status)
            cb.status(line.contains(QLatin1String("going home")) ? QStringLiteral("Yedek dosyası kapatılıyor...")
                                                                 : line);
    };

    for (MaintenanceEntry& entry : entries) {
        const QString p = entry.path;
        if (cb.database)
            cb.database(p);
        // The database callback fires for unticked entries too, though they are skipped.
        if (!entry.ticked)
            continue;
        const QString backup = backupFileFor(p);
        const QString restored = restoredFileFor(p);
        addLog(p);
        // Decides which prefix a failure is logged under: backup until the backup succeeds,
        // restore from then on, including the file swap.
        QString step = BackupStep;
        try {
            try {
                // The file's own header names a missing file, a non-database or a structure
                // this engine refuses more clearly than the service would.
                const QString refused = structureOpenMessage(fb::fileOdsVersion(p));
                if (!refused.isEmpty())
                    throw StepFailure{refused};
                // Example: "X.GBK" has a backup name of "X.GBK" itself, and backing it up would
                // overwrite the database.
                if (QFileInfo(backup).absoluteFilePath() == QFileInfo(p).absoluteFilePath())
                    throw StepFailure{QStringLiteral("Yedek dosyası veritabanı dosyasının kendisi olamaz: %1").arg(p)};
                service.backup(p, backup, showStatus, false);
                addLog(step + StepOk);
                step = RestoreStep;
                service.restore(backup, restored, true, showStatus, 4096);
            } catch (const fb::Error& e) {
                // Whitespace is collapsed so that an engine error stays on one log line.
                throw StepFailure{e.text().simplified()};
            }
            // The original is removed only after both service steps succeeded, then the restored
            // copy takes its name.
            QFile original(p);
            if (!original.remove())
                throw StepFailure{original.errorString()};
            QFile copy(restored);
            if (!copy.rename(p))
                throw StepFailure{copy.errorString()};
            QFile::remove(backup);
            removeIfPresent(restored);
            addLog(step + StepOk);
            // Unticking marks success; entries still ticked at the end make the run incomplete.
            entry.ticked = false;
        } catch (const StepFailure& f) {
            // The failure is logged, the leftover files are removed, and the loop goes on with the
            // next entry.
            addLog(step + f.message);
            removeIfPresent(backup);
            removeIfPresent(restored);
        }
    }

    // QSaveFile replaces logFile only on commit, so a failed write keeps the previous log; open or
    // commit errors go to logSaveError instead of being thrown.
    QSaveFile out(logFile);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        for (const QString& line : result.log)
            out.write(line.toUtf8() + '\n');
        if (!out.commit())
            result.logSaveError = out.errorString();
    } else {
        result.logSaveError = out.errorString();
    }
    for (const MaintenanceEntry& e : entries)
        if (e.ticked)
            result.complete = false;
    return result;
}

qint64 DatabaseFileBytes(fb::Database& db)
{
    // Uses its own read-only, read-committed, nowait transaction, leaving TR_KUSAK untouched.
    // Example: 1000 pages of 8192 bytes give 8192000; no row or any engine error gives -1.
    if (!db.connected())
        return -1;
    try {
        fb::Transaction tr(db, {QStringLiteral("read"), QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                QStringLiteral("nowait")});
        fb::Statement st(db, tr);
        st.prepare(QStringLiteral("SELECT MON$PAGES * MON$PAGE_SIZE FROM MON$DATABASE"));
        st.execute();
        const qint64 bytes = st.fetch() ? st.value(0).toLongLong() : -1;
        st.closeCursor();
        tr.commit();
        return bytes;
    } catch (const fb::Error&) {
        return -1;
    }
}
