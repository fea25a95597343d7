/*
 * Builds and drives the restore window: an automatic page listing sets from the central info
 * folder, a manual page reading one info file, and a progress page that replaces both during a
 * run. Each restore button first closes the given live database connections and checks its input.
 * It then builds a backup::RestoreJob, asks confirmRestore and settleOtherSessions, and passes a
 * closure to run, which swaps the pages, calls the closure and reports. m_running ties run to the
 * restore buttons and to the key, close and show handlers, which keep the window open and
 * unchanged while a restore is under way.
 */
#include "backup/RestoreDialog.h"

#include "backup/BackupProgress.h"
#include "backup/BackupComponent.h"
#include "core/Messages.h"
#include "data/BackupSets.h"
#include "fb/Firebird.h"
#include "ui/DialogService.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

} // namespace

// Joins the question lines with CRLF; a single database takes the singular sentence, and more than
// one take the plural. simplified collapses the double space that an empty time would leave after
// the date.
QString RestoreQuestion(const QString& date, const QString& time, const QStringList& databases)
{
    QStringList lines;
    lines << u("%1 %2 tarihli yedekleme geri yüklenecek.").arg(date, time).simplified();
    lines << (databases.size() == 1 ? u("Şu veritabanı dosyası yedekteki hâliyle değiştirilecek:")
                                    : u("Şu veritabanı dosyaları yedekteki hâlleriyle değiştirilecek:"));
    for (const QString& db : databases)
        lines << u("   ") + QDir::toNativeSeparators(db);
    lines << u("Yedeklemeden sonra yapılan bütün değişiklikler kaybolacak.");
    lines << u("Devam etmek istiyor musunuz?");
    return lines.join(u("\r\n"));
}

QString EndSessionsQuestion(const QList<backup::BusyDatabase>& busy)
{
    // backup::BusyDatabasesText words the busy list, which sits between the warning and the
    // question.
    return u("Geri yüklenecek veritabanını şu anda başka oturumlar kullanıyor:\r\n") + backup::BusyDatabasesText(busy)
           + u("\r\nDevam edilirse veritabanı sunucu üzerinden kapatılır; bu oturumların bağlantısı kesilir ve "
               "kaydedilmemiş değişiklikleri kaybolur.\r\nBağlantıları kesip geri yüklemek istiyor musunuz?");
}

RestoreDialog::RestoreDialog(const BackupComponent& component, const QList<fb::Database*>& databases, QWidget* parent)
    : QDialog(parent), m_component(component), m_databases(databases)
{
    // SetUpBackupWindow returns the layout below the header; the tabs and the progress page are
    // both added to it.
    QVBoxLayout* v = SetUpBackupWindow(this, u("ZYIBRestoreF"), component.Caption, u("Geri Yükleme"));

    restoreTabs = new QTabWidget(this);
    restoreTabs->setObjectName(u("PageControl1"));
    v->addWidget(restoreTabs, 1);

    TabOtomatik = new QWidget(restoreTabs);
    TabOtomatik->setObjectName(u("TabOtomatik"));
    auto* av = new QVBoxLayout(TabOtomatik);
    backupSetList = new QTreeWidget(TabOtomatik);
    backupSetList->setObjectName(u("ListView1"));
    backupSetList->setRootIsDecorated(false);
    backupSetList->setHeaderLabels(
        {u("Yedekleme Tipi"), u("Yedekleme Tarihi"), u("Yedekleme Saati"), u("Kaynak Dizin"), u("Hedef Dizin")});
    backupSetList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    av->addWidget(backupSetList, 1);
    auto* ab = new QHBoxLayout;
    resetAllInfoButton = new QPushButton(u("Sıfırla"), TabOtomatik);
    resetAllInfoButton->setObjectName(u("ZyBitBtn1"));
    resetAllInfoButton->setToolTip(u("Tüm Yedekleme Bilgilerini Sıfırla"));
    ab->addWidget(resetAllInfoButton);
    ab->addStretch(1);
    restoreFromListButton = new QPushButton(u("Geri Yükle"), TabOtomatik);
    restoreFromListButton->setObjectName(u("BtnGeriYukle1"));
    ab->addWidget(restoreFromListButton);
    av->addLayout(ab);
    restoreTabs->addTab(TabOtomatik, u("Otomatik Geri Yükleme"));

    TabManuel = new QWidget(restoreTabs);
    TabManuel->setObjectName(u("TabManuel"));
    auto* mv = new QVBoxLayout(TabManuel);
    auto* explain = new QLabel(u("Yedekleme işlemlerininiz hakkındaki tüm bilgiler yedekleme dizininde tutulan .IBD "
                                 "uzantılı dosyalarda saklanır.Sisteminizi geri yüklemek için yedekleme işlemi "
                                 "bilgilerini tutan .IBD uzantılı dosyayı seçiniz."),
                               TabManuel);
    explain->setWordWrap(true);
    mv->addWidget(explain);
    auto* fileRow = new QHBoxLayout;
    EditBilgiDosyasi = new QLineEdit(TabManuel);
    EditBilgiDosyasi->setObjectName(u("EditBilgiDosyasi"));
    auto* pick = new QToolButton(TabManuel);
    pick->setObjectName(u("BtnDosyaSec"));
    pick->setText(u("..."));
    fileRow->addWidget(EditBilgiDosyasi, 1);
    fileRow->addWidget(pick);
    mv->addLayout(fileRow);
    auto* group = new QGroupBox(u("Yedekleme Bilgileri"), TabManuel);
    auto* gf = new QFormLayout(group);
    // Adds a selectable value label under its caption and stores it through the reference;
    // BilgiDosyasiGoster fills these five labels.
    auto value = [&](const QString& caption, QLabel*& label, const char* name) {
        label = new QLabel(group);
        label->setObjectName(u(name));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        gf->addRow(caption + u(" :"), label);
    };
    value(u("Yedekleme Tipi"), LabelTip, "LabelTip");
    value(u("Yedekleme Tarihi"), LabelTarih, "LabelTarih");
    value(u("Yedekleme Saati"), LabelSaat, "LabelSaat");
    value(u("Kaynak Dizin"), LabelKaynak, "LabelKaynak");
    value(u("Hedef Dizin"), LabelHedef, "LabelHedef");
    mv->addWidget(group, 1);
    restoreFromFileButton = new QPushButton(u("Geri Yükle"), TabManuel);
    restoreFromFileButton->setObjectName(u("BtnGeriYukle2"));
    mv->addWidget(restoreFromFileButton, 0, Qt::AlignRight);
    restoreTabs->addTab(TabManuel, u("Manuel Geri Yükleme"));

    // The progress page shares the layout with the tabs; showEvent hides it and run swaps it in,
    // so only one of the two is visible at a time.
    m_progressPage = new QWidget(this);
    auto* pv = new QVBoxLayout(m_progressPage);
    pv->setContentsMargins(0, 0, 0, 0);
    PanelIslem = new BackupProgressPanel(u("Geri Yükleme yapılıyor. Lütfen bekleyiniz..."), m_progressPage);
    pv->addWidget(PanelIslem, 1);
    BtnKapat = new QPushButton(u("Kapat"), m_progressPage);
    BtnKapat->setObjectName(u("BtnKapat"));
    pv->addWidget(BtnKapat, 0, Qt::AlignRight);
    v->addWidget(m_progressPage, 1);

    connect(restoreFromListButton, &QPushButton::clicked, this, [this] { GeriYukleListeden(); });
    connect(restoreFromFileButton, &QPushButton::clicked, this, [this] { GeriYukleDosyadan(); });
    connect(resetAllInfoButton, &QPushButton::clicked, this, [this] { BilgileriSifirla(); });
    connect(pick, &QToolButton::clicked, this, [this] { chooseInfoFile(); });
    connect(EditBilgiDosyasi, &QLineEdit::editingFinished, this, [this] { BilgiDosyasiGoster(); });
    // Kapat only accepts the dialog; run disables it until the restore returns.
    connect(BtnKapat, &QPushButton::clicked, this, [this] { accept(); });
    resize(680, 400);
}

void RestoreDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows, such as un-minimizing, are skipped, as are shows during a run and shows
    // after a run has hidden the tabs. The tabs stay hidden after a run, so the list is reloaded
    // and the progress page hidden only on an ordinary open.
    if (event->spontaneous() || m_running || !restoreTabs->isVisibleTo(this))
        return;
    restoreTabs->setCurrentWidget(TabOtomatik);
    m_progressPage->hide();
    ListeyiDoldur();
}

void RestoreDialog::ListeyiDoldur()
{
    // The list is rebuilt on each call; each row keeps its info file path as user data in column
    // 0.
    backupSetList->clear();
    const backup::SetListing listing = backup::ListBackupSets(m_component.YedekBilgiDizini);
    for (const backup::BackupInfo& set : listing.sets) {
        auto* row = new QTreeWidgetItem(backupSetList, {set.kind, set.date, set.time, set.sourceFolder, set.setFolder});
        row->setData(0, Qt::UserRole, set.infoFile);
    }
    // The sets the listing returned are listed before its error is shown.
    if (!listing.error.isEmpty())
        ShowMessage(u("Dikkat"), listing.error);
}

void RestoreDialog::disconnectDatabases()
{
    // Closes every connected database in the list; null entries and closed ones are skipped.
    for (fb::Database* db : m_databases)
        if (db && db->connected())
            db->close();
}

// Runs the restore synchronously: the tabs are hidden and disabled, the progress page is shown,
// and Kapat stays disabled until the closure returns or throws a BackupError.
void RestoreDialog::run(const std::function<backup::RestoreResult()>& restore)
{
    m_running = true;
    restoreTabs->hide();
    m_progressPage->show();
    PanelIslem->begin();
    restoreTabs->setEnabled(false);
    BtnKapat->setEnabled(false);
    QString failure;
    // Done is only the starting value; when a BackupError is caught, the failure text alone
    // decides the message.
    backup::RestoreOutcome outcome = backup::RestoreOutcome::Done;
    try {
        outcome = restore().outcome;
    } catch (const backup::BackupError& e) {
        failure = e.text();
    }
    // The waiting text goes before any message, so nothing still says the run goes on.
    m_running = false;
    BtnKapat->setEnabled(true);
    PanelIslem->finish();
    // A failure takes precedence. NoBackupFile gets an info message, and any other outcome shows
    // nothing, leaving the last service line in the panel.
    if (!failure.isEmpty())
        ShowMessage(u("Dikkat"), failure, MsgIcon::Warning);
    else if (outcome == backup::RestoreOutcome::NoBackupFile)
        ShowMessage(u("Bilgi"), u("Geri Yüklenecek dosya bulunamadı..."));
}

bool RestoreDialog::confirmRestore(const QString& date, const QString& time, const backup::RestoreJob& job)
{
    // RestoreTargets lists the live database files the job would replace.
    const QStringList databases = backup::RestoreTargets(job);
    // With nothing to replace there is nothing to ask; the run says so.
    if (databases.isEmpty())
        return true;
    return QuestionBox(RestoreQuestion(date, time, databases), true) == MbYes;
}

bool RestoreDialog::settleOtherSessions(backup::RestoreJob& job)
{
    QList<backup::BusyDatabase> busy;
    try {
        // A BackupError while asking which targets are busy cancels the restore with a warning.
        busy = backup::BusyRestoreTargets(job);
    } catch (const backup::BackupError& e) {
        ShowMessage(u("Dikkat"), e.text(), MsgIcon::Warning);
        return false;
    }
    if (busy.isEmpty())
        return true;
    if (QuestionBox(EndSessionsQuestion(busy), true) != MbYes)
        return false;
    // The job only asks for the other sessions to be ended after a yes; with nothing busy the flag
    // stays as the job had it.
    job.endOtherSessions = true;
    return true;
}

void RestoreDialog::GeriYukleListeden()
{
    if (m_running)
        return;
    // Connections close before any check, so a restore that stops at a message below has already
    // disconnected them.
    disconnectDatabases();
    if (backupSetList->topLevelItemCount() == 0) {
        ShowMessage(u("Bilgi"), u("Geri Yüklenecek Yedekleme bulunamadı..."));
        return;
    }
    QTreeWidgetItem* row = backupSetList->currentItem();
    // A current item that is not selected counts as no choice.
    if (!row || !row->isSelected()) {
        ShowMessage(u("Bilgi"), u("Geri Yükleme için yedeklemelerden birini seçmelisiniz..."));
        return;
    }
    backup::RestoreJob job;
    // Columns 3 and 4 hold the source and set folders as ListeyiDoldur wrote them; columns 1 and 2
    // give the date and time for the question.
    job.sourceFolder = row->text(3);
    job.setFolder = row->text(4);
    job.extension = m_component.DBUzanti;
    job.account = m_component.account();
    if (!confirmRestore(row->text(1), row->text(2), job) || !settleOtherSessions(job))
        return;
    // The job is copied into the closure, so the endOtherSessions flag settled above travels with
    // it; each line the restore reports goes to the panel.
    run([this, job] { return backup::RestoreSet(job, [this](const QString& line) { PanelIslem->say(line); }); });
}

void RestoreDialog::GeriYukleDosyadan()
{
    if (m_running)
        return;
    disconnectDatabases();
    const QString file = EditBilgiDosyasi->text().trimmed();
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        ShowMessage(u("Bilgi"), u("Geri Yükleme için Hedef bilgi dosyası bulunamadı..."));
        return;
    }
    // The labels are refreshed from the file first, because the job and the question take the
    // source folder, date and time from them.
    BilgiDosyasiGoster();
    backup::RestoreJob job;
    job.sourceFolder = LabelKaynak->text();
    // The set folder is the folder that holds the info file.
    job.setFolder = QFileInfo(file).absolutePath();
    job.extension = m_component.DBUzanti;
    job.account = m_component.account();
    if (!confirmRestore(LabelTarih->text(), LabelSaat->text(), job) || !settleOtherSessions(job))
        return;
    // The restore reads the info file itself; only the account, the extension and the session flag
    // are taken from the job.
    run([this, file, job] {
        return backup::RestoreFromInfoFile(
            file, job.account, job.extension, [this](const QString& line) { PanelIslem->say(line); },
            job.endOtherSessions);
    });
}

void RestoreDialog::BilgileriSifirla()
{
    // What cannot be done is said before the question, not after it.
    const QDir folder(m_component.YedekBilgiDizini);
    // Both upper- and lower-case extensions are matched, so files named either way are found.
    const QStringList files = folder.entryList({u("*.IBD"), u("*.ibd")}, QDir::Files);
    const QString shownFolder = QDir::toNativeSeparators(folder.absolutePath());
    if (files.isEmpty()) {
        ShowMessage(u("Bilgi"), u("Silinecek yedekleme bilgisi yok:\r\n") + shownFolder);
        return;
    }
    // Write permission is checked on the folder, since removing a file needs it there.
    if (!QFileInfo(folder.absolutePath()).isWritable()) {
        ShowMessage(u("Dikkat"), u("Yedekleme bilgileri silinemez; bu klasöre yazma izniniz yok:\r\n") + shownFolder,
                    MsgIcon::Warning);
        return;
    }
    if (QuestionBox(u("Tüm Yedekleme bilgilerini silmek istediğinizden emin misiniz?")) != MbYes)
        return;
    QStringList left;
    // Every file is tried; the ones that fail are collected and the rest are still removed.
    for (const QString& name : files) {
        if (!QFile::remove(folder.filePath(name)))
            left << QDir::toNativeSeparators(folder.filePath(name));
    }
    // The list is cleared even when some removals failed.
    backupSetList->clear();
    if (!left.isEmpty())
        ShowMessage(u("Dikkat"), u("Bazı yedekleme bilgi dosyaları silinemedi:\r\n") + left.join(u("\r\n")),
                    MsgIcon::Warning);
}

void RestoreDialog::BilgiDosyasiGoster()
{
    const QString file = EditBilgiDosyasi->text().trimmed();
    backup::BackupInfo info;
    // A blank or missing file leaves info default-constructed, which blanks all five labels; a
    // read error is shown and blanks them the same way.
    if (!file.isEmpty() && QFileInfo(file).isFile()) {
        try {
            info = backup::ReadBackupInfo(file);
        } catch (const backup::BackupError& e) {
            ShowMessage(u("Dikkat"), e.text());
        }
    }
    LabelTip->setText(info.kind);
    LabelTarih->setText(info.date);
    LabelSaat->setText(info.time);
    LabelKaynak->setText(info.sourceFolder);
    LabelHedef->setText(info.setFolder);
}

void RestoreDialog::chooseInfoFile()
{
    FileRequest request;
    request.caption = u("Yedekleme Bilgi Dosyası");
    // The file dialog starts in the component's target folder.
    request.directory = m_component.HedefDizin;
    request.filter = u("InterBase Bilgi Dosyaları (*.IBD *.ibd)");
    const QString file = DialogService::instance().openFile(this, request);
    if (file.isEmpty())
        return;
    EditBilgiDosyasi->setText(file);
    BilgiDosyasiGoster();
}

void RestoreDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape is swallowed during a run, so QDialog does not reject the window mid-restore.
    if (event->key() == Qt::Key_Escape && m_running) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void RestoreDialog::closeEvent(QCloseEvent* event)
{
    // Ignoring the close keeps the window up until run returns.
    if (m_running)
        event->ignore();
    else
        QDialog::closeEvent(event);
}
