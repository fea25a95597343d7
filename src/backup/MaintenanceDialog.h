#pragma once
// "Veritabanı Bakımı": the database files of a folder brought up to the engine's structure by a
// backup and a restore each, with what the services report shown as they go and a log file.
// Formerly TZYFBBacResF in ZYFBBacResU.
#include "data/DatabaseMaintenance.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class FlatButton;

class MaintenanceDialog : public QDialog {
    Q_OBJECT
public:
    MaintenanceDialog(DatabaseMaintenance& util, const QList<MaintenanceEntry>& entries, const QString& logFile,
                      QWidget* parent = nullptr);

    QListWidget* databaseFileList; // "Veritabanı Dosyaları"
    QLabel* LabelDB;               // the file in hand
    QLabel* LabelDurum;            // the service's last line
    FlatButton* startButton;       // "Bakım İşlemlerine Başla"
    QPlainTextEdit* logView;       // "Bakım Kaydı": the last run's log, then each line as it comes

    QList<MaintenanceEntry> entries() const;
    // The start button: the two questions, the run, the closing messages.
    void Start();
    // The services' address: "" for the embedded engine (tests), the server otherwise.
    QString serviceHost;
    // Run from the menu: after the run the dialog stays open with its log instead of closing,
    // and the log is not handed to another program.
    bool keepOpenAfterRun = false;
    bool ran() const { return m_ran; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setAll(bool ticked);

    DatabaseMaintenance& m_util;
    QString m_logFile;
    bool m_ran = false;
};

// Lists the database files (the given ones, or every "*.GDB" and "*.FDB" under root) and shows
// the maintenance dialog modally.
void RunMaintenance(DatabaseMaintenance& util, const QString& root, const QString& logFile,
                    const QStringList& list = {}, QWidget* parent = nullptr, const QString& serviceHost = {},
                    bool keepOpenAfterRun = false);
