#pragma once
// "Geri Yükleme": a set chosen from the central info copies, or through the info file inside a
// set folder, restored into the source folder it was taken from.
// Formerly TZYIBRestoreF in ZYIBRestoreU.
#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class BackupProgressPanel;
class BackupComponent;
namespace fb {
class Database;
}
namespace backup {
struct RestoreResult;
struct RestoreJob;
struct BusyDatabase;
} // namespace backup

// The question before a restore: the set's date and time and every database file it replaces.
QString RestoreQuestion(const QString& date, const QString& time, const QStringList& databases);
// The question when other sessions use them: who, and that going on ends their connections.
QString EndSessionsQuestion(const QList<backup::BusyDatabase>& busy);

class RestoreDialog : public QDialog {
    Q_OBJECT
public:
    RestoreDialog(const BackupComponent& component, const QList<fb::Database*>& databases, QWidget* parent = nullptr);

    QTabWidget* restoreTabs;
    QWidget* TabOtomatik;       // "Otomatik Geri Yükleme"
    QTreeWidget* backupSetList; // one row per listed set
    QPushButton* restoreFromListButton;
    QPushButton* resetAllInfoButton; // "Tüm Yedekleme Bilgilerini Sıfırla"
    QWidget* TabManuel;              // "Manuel Geri Yükleme"
    QLineEdit* EditBilgiDosyasi;
    QLabel* LabelTip;
    QLabel* LabelTarih;
    QLabel* LabelSaat;
    QLabel* LabelKaynak;
    QLabel* LabelHedef;
    QPushButton* restoreFromFileButton;
    BackupProgressPanel* PanelIslem;
    QPushButton* BtnKapat;

    // The list of sets from the central info folder; a broken info file stops it with "Dikkat".
    void ListeyiDoldur();
    // "Geri Yükle" of each page.
    void GeriYukleListeden();
    void GeriYukleDosyadan();
    // The reset button: asks, then removes every central copy.
    void BilgileriSifirla();
    // The five lines of the chosen info file, or nothing when it does not exist.
    void BilgiDosyasiGoster();
    bool running() const { return m_running; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void disconnectDatabases();
    void run(const std::function<backup::RestoreResult()>& restore);
    // Asks before the live databases are replaced; true to go on.
    bool confirmRestore(const QString& date, const QString& time, const backup::RestoreJob& job);
    // Others using a database to be replaced are named; true to go on, with job set to end
    // their sessions when the administrator agrees.
    bool settleOtherSessions(backup::RestoreJob& job);
    void chooseInfoFile();

    const BackupComponent& m_component;
    QList<fb::Database*> m_databases;
    QWidget* m_progressPage = nullptr;
    bool m_running = false;
};
