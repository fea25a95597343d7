/*
 * Runs an automatic backup of the component's folders once the window first shows and reports
 * progress in PanelIslem. It then closes itself after kCloseDelayMs, whether the run succeeded or
 * not.
 */
#include "backup/AutoBackupDialog.h"

#include "backup/BackupProgress.h"
#include "backup/BackupComponent.h"

#include <QLabel>
#include <QProgressBar>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

AutoBackupDialog::AutoBackupDialog(const BackupComponent& component, QWidget* parent)
    : QDialog(parent), m_component(component)
{
    QVBoxLayout* v = SetUpBackupWindow(this, QStringLiteral("ZyIBOtoYedekF"), component.Caption,
                                       QStringLiteral("Otomatik Yedekleme"));
    PanelIslem = new BackupProgressPanel(QStringLiteral("Yedekleme yapılıyor. Lütfen bekleyiniz..."), this);
    PanelIslem->LabelDurum->setText(QStringLiteral("Yedekleme işlemi başlatılıyor ..."));
    v->addWidget(PanelIslem, 1);
    closeTimer = new QTimer(this);
    closeTimer->setSingleShot(true);
    closeTimer->setTimerType(Qt::PreciseTimer); // a coarse timer may close up to 5 % early
    closeTimer->setInterval(kCloseDelayMs);
    // accept() ends the modal exec started by OtoYedek.
    connect(closeTimer, &QTimer::timeout, this, [this] { accept(); });
    setFixedSize(460, 200);
}

void AutoBackupDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_started)
        QTimer::singleShot(0, this, [this] { Calistir(); });
}

void AutoBackupDialog::Calistir()
{
    if (m_started)
        return;
    m_started = true;
    // No input is taken; Esc still closes (the window hides, the run ends first).
    setEnabled(false);
    backup::BackupJob job;
    job.sourceFolder = m_component.KaynakDizin;
    job.backupRoot = m_component.HedefDizin;
    job.infoFolder = m_component.YedekBilgiDizini;
    job.extension = m_component.DBUzanti;
    job.kind = backup::kAutomaticKind;
    job.overwrite = true; // an existing set folder is reused
    job.account = m_component.account();
    try {
        backup::RunBackup(job, [this](const QString& line) { PanelIslem->say(line); });
    } catch (const backup::BackupError& e) {
        // A failed run leaves its reason in the status label; the timer still closes the window.
        PanelIslem->LabelDurum->setText(e.text());
    }
    PanelIslem->finish();
    setEnabled(true);
    m_done = true;
    // The two-second close starts only after finish and m_done, so done() is already true when the
    // window closes.
    closeTimer->start();
}
