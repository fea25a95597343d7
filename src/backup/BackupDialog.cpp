/*
 * A manual backup window with two pages. The input page holds the folders and the overwrite
 * choice; the progress page shows the run with Geri and Kapat. Yedekle builds the job from the
 * inputs and the component, runs it within the call and turns the buttons back on afterwards.
 * While m_running is set, Esc and closing are refused.
 */
#include "backup/BackupDialog.h"

#include "backup/BackupProgress.h"
#include "backup/BackupComponent.h"
#include "ui/DialogService.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Turns this file's UTF-8 literals into QString.
QString u(const char* s) { return QString::fromUtf8(s); }
} // namespace

BackupDialog::BackupDialog(const BackupComponent& component, QWidget* parent) : QDialog(parent), m_component(component)
{
    QVBoxLayout* v = SetUpBackupWindow(this, u("ZYIBYedekF"), component.Caption, u("Yedekleme"));

    inputProgressPages = new QStackedWidget(this);
    v->addWidget(inputProgressPages, 1);

    PanelGiris = new QWidget(inputProgressPages);
    PanelGiris->setObjectName(u("PanelGiris"));
    auto* form = new QFormLayout(PanelGiris);
    // Adds a labelled row of a line edit and a "..." folder button; edit is a reference, so the
    // caller's member pointer gets set.
    auto folderRow = [&](const QString& caption, QLineEdit*& edit, const char* name) {
        auto* row = new QHBoxLayout;
        edit = new QLineEdit(PanelGiris);
        edit->setObjectName(u(name));
        auto* pick = new QToolButton(PanelGiris);
        pick->setText(u("..."));
        pick->setToolTip(u("Dizin Seç"));
        QLineEdit* target = edit;
        connect(pick, &QToolButton::clicked, this, [this, target] { chooseFolder(target); });
        row->addWidget(edit, 1);
        row->addWidget(pick);
        form->addRow(caption, row);
    };
    folderRow(u("Kaynak Dizin"), EditKaynak, "EditKaynak");
    folderRow(u("Hedef Dizin"), EditHedef, "EditHedef");
    EditBilgiDizin = new QLineEdit(PanelGiris);
    EditBilgiDizin->setObjectName(u("EditBilgiDizin"));
    // Kept hidden: it only carries the component's info folder into the job, trimmed like the
    // visible fields.
    EditBilgiDizin->hide();
    CheckUzerineYaz = new QCheckBox(u("Hedef Dizin Mevcutsa Üzerine Yaz"), PanelGiris);
    CheckUzerineYaz->setObjectName(u("CheckUzerineYaz"));
    form->addRow(QString(), CheckUzerineYaz);
    BtnYedekle = new QPushButton(u("Yedekle"), PanelGiris);
    BtnYedekle->setObjectName(u("BtnYedekle"));
    BtnYedekle->setToolTip(u("Yedekle"));
    form->addRow(QString(), BtnYedekle);
    inputProgressPages->addWidget(PanelGiris);

    auto* progressPage = new QWidget(inputProgressPages);
    auto* pv = new QVBoxLayout(progressPage);
    pv->setContentsMargins(0, 0, 0, 0);
    PanelIslem = new BackupProgressPanel(u("Yedekleme yapılıyor. Lütfen bekleyiniz..."), progressPage);
    pv->addWidget(PanelIslem, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnGeri = new QPushButton(u("Geri"), progressPage);
    BtnGeri->setObjectName(u("BtnGeri"));
    BtnKapat = new QPushButton(u("Kapat"), progressPage);
    BtnKapat->setObjectName(u("BtnKapat"));
    buttons->addWidget(BtnGeri);
    buttons->addWidget(BtnKapat);
    pv->addLayout(buttons);
    inputProgressPages->addWidget(progressPage);

    EditKaynak->setText(component.KaynakDizin);
    EditHedef->setText(component.HedefDizin);
    EditBilgiDizin->setText(component.YedekBilgiDizini);
    CheckUzerineYaz->setChecked(component.UzerineYaz);
    inputProgressPages->setCurrentWidget(PanelGiris);

    connect(BtnYedekle, &QPushButton::clicked, this, [this] { Yedekle(); });
    // Geri returns to the input page with the fields as they were, ready for another run.
    connect(BtnGeri, &QPushButton::clicked, this, [this] { inputProgressPages->setCurrentWidget(PanelGiris); });
    connect(BtnKapat, &QPushButton::clicked, this, [this] { reject(); });
    resize(520, 300);
}

void BackupDialog::chooseFolder(QLineEdit* edit)
{
    const QString folder = DialogService::instance().chooseDirectory(this, u("Dizin Seç"), edit->text());
    // A cancelled choice gives an empty folder and leaves the field unchanged.
    if (!folder.isEmpty())
        edit->setText(folder);
}

void BackupDialog::Yedekle()
{
    // A second click during a run is ignored.
    if (m_running)
        return;
    m_running = true;
    // Index 1 is the progress page, the second page added.
    inputProgressPages->setCurrentIndex(1);
    PanelIslem->begin();
    BtnKapat->setEnabled(false);
    // Both buttons stay off until the run ends, so the window can be neither left nor turned back
    // to input meanwhile.
    BtnGeri->setEnabled(false);
    backup::BackupJob job;
    job.sourceFolder = EditKaynak->text().trimmed();
    job.backupRoot = EditHedef->text().trimmed();
    job.infoFolder = EditBilgiDizin->text().trimmed();
    job.extension = m_component.DBUzanti;
    // Unlike the automatic backup, overwrite follows the check box, and job.kind is left as
    // BackupJob sets it.
    job.overwrite = CheckUzerineYaz->isChecked();
    job.account = m_component.account();
    try {
        backup::RunBackup(job, [this](const QString& line) { PanelIslem->say(line); });
    } catch (const backup::BackupError& e) {
        // A failed run shows its reason in the status label; the buttons come back either way.
        PanelIslem->LabelDurum->setText(e.text());
    }
    PanelIslem->finish();
    BtnKapat->setEnabled(true);
    BtnGeri->setEnabled(true);
    m_running = false;
}

void BackupDialog::keyPressEvent(QKeyEvent* event)
{
    // Esc closes, but not while a service runs: the run would go on behind a hidden window.
    if (event->key() == Qt::Key_Escape && m_running) {
        event->accept();
        return;
    }
    // Other keys, and Esc when no run is going, go to QDialog, where Esc rejects the dialog.
    QDialog::keyPressEvent(event);
}

void BackupDialog::closeEvent(QCloseEvent* event)
{
    // Ignoring the close event keeps the window open while a backup runs.
    if (m_running)
        event->ignore();
    else
        QDialog::closeEvent(event);
}
