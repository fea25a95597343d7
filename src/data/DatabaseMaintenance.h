#pragma once
// The database maintenance component without its dialog: the on-disk structure check after a
// connection and the maintenance run that brings database files up to the running engine's
// structure by a backup and a restore through the services. A dialog shows what the callbacks
// report; nothing here asks the user anything.
// Formerly TZYFBUtil in FBUtil.
#include "fb/Firebird.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// One line of the check list: a database file and whether it takes part in the run.
struct MaintenanceEntry {
    QString path;
    bool ticked = true;
};

// What the dialog shows while a run goes on; every member may be left empty.
struct MaintenanceCallbacks {
    std::function<void(const QString&)> database; // the "Veritabanı" label: the file in hand
    std::function<void(const QString&)> status;   // the "Durum" label: each service output line
    std::function<void(const QString&)> logLine;  // each line as it is added to the log
};

struct MaintenanceResult {
    QStringList log;      // as saved to the log file
    bool complete = true; // false when any entry is still ticked
    QString logSaveError; // empty when the log file was written
    // The closing messages of a run: the warning (only when incomplete) and the summary.
    QString warningText() const;
    QString summaryText(const QString& logFile) const;
};

// Firebird 3 opens only structure 12: the message for a file of another structure, or empty
// when this engine opens it.
QString structureOpenMessage(const fb::OdsVersion& v);

// The room the open database takes (its allocated pages), from the monitoring table; -1 when it
// cannot be read. A failed import leaves the pages it filled allocated and empty.
qint64 DatabaseFileBytes(fb::Database& db);

class DatabaseMaintenance : public fb::DatabaseClient {
public:
    DatabaseMaintenance();
    ~DatabaseMaintenance() override;
    DatabaseMaintenance(const DatabaseMaintenance&) = delete;
    DatabaseMaintenance& operator=(const DatabaseMaintenance&) = delete;

    static constexpr int RequiredOdsMajor = 11;
    static constexpr int RequiredOdsMinor = 1;

    // The connection to check; cleared when that connection is destroyed.
    fb::Database* database() const { return m_db; }
    void setDatabase(fb::Database* db);

    std::function<void()> OnODSServer;
    std::function<void()> OnODSClient;

    // Raises OnODSServer or OnODSClient (by serverMode) when the connected database is older
    // than structure 11.1.
    void CheckStructure(bool serverMode);

    // The check list: the given lines, or every "*.GDB" and "*.FDB" under root, full paths
    // sorted; all ticked.
    static QList<MaintenanceEntry> maintenanceList(const QString& root, const QStringList& list = {});
    // KUSAK.FDB -> KUSAK.FBK (".fdb" in any case), anything else -> ".GBK".
    static QString backupFileFor(const QString& path);
    static QString restoredFileFor(const QString& path) { return path + QLatin1Char('2'); }
    // The lines of the connection parameters that contain "sysdba" or "password".
    static QStringList serviceParams(const QStringList& connectionParams);

    // The run of the start button after its two questions: each ticked entry is backed up,
    // restored into path + "2", put in place of the original and unticked; a failing step is
    // logged and the next entry follows. The log replaces logFile at the end. The services go
    // to serviceHost ("" = the embedded engine) with the account of serviceParams.
    MaintenanceResult runMaintenance(QList<MaintenanceEntry>& entries, const QString& logFile,
                                     const QStringList& serviceParams, const QString& serviceHost = {},
                                     const MaintenanceCallbacks& callbacks = {});

    void databaseClosing() override {}
    void databaseDestroyed() override { m_db = nullptr; }

private:
    fb::Database* m_db = nullptr;
};
