#pragma once
// "Otomatik Yedekleme": a backup that runs without any input on its first showing and closes
// the window two seconds after it ended, whatever the result.
#include <QDialog>

class QTimer;
class BackupProgressPanel;
class TZYIBYedek;

class TZyIBOtoYedekF : public QDialog {
    Q_OBJECT
public:
    explicit TZyIBOtoYedekF(const TZYIBYedek& component, QWidget* parent = nullptr);

    BackupProgressPanel* PanelIslem;
    QTimer* closeTimer;  // closes the window after the run
    static constexpr int kCloseDelayMs = 2000;

    // The run of the first showing; a second call does nothing.
    void Calistir();
    bool done() const { return m_done; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    const TZYIBYedek& m_component;
    bool m_started = false;
    bool m_done = false;
};
