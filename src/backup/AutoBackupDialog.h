#pragma once
// "Otomatik Yedekleme": a backup that runs without any input on its first showing and closes
// the window two seconds after it ended, whatever the result.
// Formerly TZyIBOtoYedekF in ZyIBOtoYedekU.
#include <QDialog>

class QTimer;
class BackupProgressPanel;
class BackupComponent;

class AutoBackupDialog : public QDialog {
    Q_OBJECT
public:
    explicit AutoBackupDialog(const BackupComponent& component, QWidget* parent = nullptr);

    BackupProgressPanel* PanelIslem;
    QTimer* closeTimer; // closes the window after the run
    static constexpr int kCloseDelayMs = 2000;

    // The run of the first showing; a second call does nothing.
    void Calistir();
    bool done() const { return m_done; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    const BackupComponent& m_component;
    bool m_started = false;
    bool m_done = false;
};
