/*
 * Builds and drives a restore window for a TZYIBYedek component: an automatic page of sets from
 * the central info folder, a manual page for one info file, and a progress page shown in place of
 * both during a run. Each restore button closes the given live database connections, checks its
 * input and hands a closure to run, which swaps the pages, calls the closure and reports the
 * outcome. m_running is set for the run's length and makes the restore buttons, Escape, closing
 * and showEvent leave the window as it is.
 */
#include "backup/ZYIBRestoreU.h"

#include "backup/BackupProgress.h"
#include "backup/ZYIBYedek.h"
#include "core/Messages.h"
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

// Turns UTF-8 literals into QString so the Turkish captions keep their letters.
QString u(const char* s) { return QString::fromUtf8(s); }

} // namespace

TZYIBRestoreF::TZYIBRestoreF(const TZYIBYedek& component, const QList<fb::Database*>& databases, QWidget* parent)
    : QDialog(parent), m_component(component), m_databases(databases)
{
    // The returned layout lies below the header; the tabs and the progress page are both added to
    // it.
    QVBoxLayout* v = SetUpBackupWindow(this, u("ZYIBRestoreF"), component.Caption, u("Geri Yükleme"));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u("PageControl1"));
    v->addWidget(PageControl1, 1);

    TabOtomatik = new QWidget(PageControl1);
    TabOtomatik->setObjectName(u("TabOtomatik"));
    auto* av = new QVBoxLayout(TabOtomatik);
    ListView1 = new QTreeWidget(TabOtomatik);
    ListView1->setObjectName(u("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setHeaderLabels({u("Yedekleme Tipi"), u("Yedekleme Tarihi"), u("Yedekleme Saati"), u("Kaynak Dizin"),
                                u("Hedef Dizin")});
    ListView1->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    av->addWidget(ListView1, 1);
    auto* ab = new QHBoxLayout;
    ZyBitBtn1 = new QPushButton(u("Sıfırla"), TabOtomatik);
    ZyBitBtn1->setObjectName(u("ZyBitBtn1"));
    ZyBitBtn1->setToolTip(u("Tüm Yedekleme Bilgilerini Sıfırla"));
    ab->addWidget(ZyBitBtn1);
    ab->addStretch(1);
    BtnGeriYukle1 = new QPushButton(u("Geri Yükle"), TabOtomatik);
    BtnGeriYukle1->setObjectName(u("BtnGeriYukle1"));
    ab->addWidget(BtnGeriYukle1);
    av->addLayout(ab);
    PageControl1->addTab(TabOtomatik, u("Otomatik Geri Yükleme"));

    TabManuel = new QWidget(PageControl1);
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
    // Adds a selectable value label beside its caption and stores it through the reference;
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
    BtnGeriYukle2 = new QPushButton(u("Geri Yükle"), TabManuel);
    BtnGeriYukle2->setObjectName(u("BtnGeriYukle2"));
    mv->addWidget(BtnGeriYukle2, 0, Qt::AlignRight);
    PageControl1->addTab(TabManuel, u("Manuel Geri Yükleme"));

    // The progress page sits in the same layout as the tabs; showEvent hides it and run shows it
    // in the tabs' place.
    m_progressPage = new QWidget(this);
    auto* pv = new QVBoxLayout(m_progressPage);
    pv->setContentsMargins(0, 0, 0, 0);
    PanelIslem = new BackupProgressPanel(u("Geri Yükleme yapiliyor. Lütfen bekleyiniz..."), m_progressPage);
    pv->addWidget(PanelIslem, 1);
    BtnKapat = new QPushButton(u("Kapat"), m_progressPage);
    BtnKapat->setObjectName(u("BtnKapat"));
    pv->addWidget(BtnKapat, 0, Qt::AlignRight);
    v->addWidget(m_progressPage, 1);

    connect(BtnGeriYukle1, &QPushButton::clicked, this, [this] { GeriYukleListeden(); });
    connect(BtnGeriYukle2, &QPushButton::clicked, this, [this] { GeriYukleDosyadan(); });
    connect(ZyBitBtn1, &QPushButton::clicked, this, [this] { BilgileriSifirla(); });
    connect(pick, &QToolButton::clicked, this, [this] { chooseInfoFile(); });
    connect(EditBilgiDosyasi, &QLineEdit::editingFinished, this, [this] { BilgiDosyasiGoster(); });
    connect(BtnKapat, &QPushButton::clicked, this, [this] { accept(); });
    resize(680, 400);
}

void TZYIBRestoreF::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows, shows during a run, and shows after a run has hidden the tabs leave the
    // page and list alone; only an ordinary open reloads the list.
    if (event->spontaneous() || m_running || !PageControl1->isVisibleTo(this))
        return;
    PageControl1->setCurrentWidget(TabOtomatik);
    m_progressPage->hide();
    ListeyiDoldur();
}

void TZYIBRestoreF::ListeyiDoldur()
{
    // Rebuilt on each call; each row keeps its info file path as user data in column 0.
    ListView1->clear();
    const backup::SetListing listing = backup::ListBackupSets(m_component.YedekBilgiDizini);
    for (const backup::BackupInfo& set : listing.sets) {
        auto* row = new QTreeWidgetItem(ListView1, {set.kind, set.date, set.time, set.sourceFolder, set.setFolder});
        row->setData(0, Qt::UserRole, set.infoFile);
    }
    // The sets the listing returned are listed before its error is shown.
    if (!listing.error.isEmpty())
        ShowMessage(u("Dikkat"), listing.error);
}

void TZYIBRestoreF::disconnectDatabases()
{
    // Every connected database in the list is closed; null entries are skipped.
    for (fb::Database* db : m_databases)
        if (db && db->connected())
            db->close();
}

// Calls the closure on the GUI thread; the page swap and the disabled Kapat last until it returns
// or throws a BackupError.
void TZYIBRestoreF::run(const std::function<backup::RestoreResult()>& restore)
{
    m_running = true;
    PageControl1->hide();
    m_progressPage->show();
    // The panel's Animate1 is shown for the run and hidden on both exits below.
    PanelIslem->Animate1->show();
    PageControl1->setEnabled(false);
    BtnKapat->setEnabled(false);
    try {
        const backup::RestoreResult result = restore();
        // NoBackupFile is reported from inside the try; any other outcome shows nothing and leaves
        // the panel's last line in place.
        if (result.outcome == backup::RestoreOutcome::NoBackupFile)
            ShowMessage(u("Bilgi"), u("Geri Yüklenecek dosya bulunamadı..."));
    } catch (const backup::BackupError& e) {
        // On a BackupError the run state is undone before the warning, and the function returns
        // early.
        m_running = false;
        BtnKapat->setEnabled(true);
        PanelIslem->Animate1->hide();
        ShowMessage(u("Dikkat"), e.text(), MsgIcon::Warning);
        return;
    }
    m_running = false;
    BtnKapat->setEnabled(true);
    PanelIslem->Animate1->hide();
}

void TZYIBRestoreF::GeriYukleListeden()
{
    if (m_running)
        return;
    // Connections close before any check, so a restore that stops at a message below has already
    // disconnected them.
    disconnectDatabases();
    if (ListView1->topLevelItemCount() == 0) {
        ShowMessage(u("Bilgi"), u("Geri Yüklenecek Yedekleme bulunamadı..."));
        return;
    }
    QTreeWidgetItem* row = ListView1->currentItem();
    // A current item that is not selected counts as no choice.
    if (!row || !row->isSelected()) {
        ShowMessage(u("Bilgi"), u("Geri Yükleme için yedeklemelerden birini seçmelisiniz..."));
        return;
    }
    backup::RestoreJob job;
    // Columns 3 and 4 hold the source and set folders as ListeyiDoldur wrote them.
    job.sourceFolder = row->text(3);
    job.setFolder = row->text(4);
    job.extension = m_component.DBUzanti;
    job.account = m_component.account();
    // The job is copied into the closure; each line the restore reports goes to the panel.
    run([this, job] { return backup::RestoreSet(job, [this](const QString& line) { PanelIslem->say(line); }); });
}

void TZYIBRestoreF::GeriYukleDosyadan()
{
    if (m_running)
        return;
    disconnectDatabases();
    const QString file = EditBilgiDosyasi->text().trimmed();
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        ShowMessage(u("Bilgi"), u("Geri Yükleme için Hedef bilgi dosyası bulunamadı..."));
        return;
    }
    // The labels are refreshed from the chosen file before the run.
    BilgiDosyasiGoster();
    // The restore reads the info file itself, with the component's account and database extension.
    run([this, file] {
        return backup::RestoreFromInfoFile(file, m_component.account(), m_component.DBUzanti,
                                           [this](const QString& line) { PanelIslem->say(line); });
    });
}

void TZYIBRestoreF::BilgileriSifirla()
{
    // The question comes first; if the folder then holds no info files, nothing is removed and the
    // list is just cleared.
    if (QuestionBox(u("Tüm Yedekleme bilgilerini silmek istediğinizden eminmisiniz?")) != MbYes)
        return;
    const QDir folder(m_component.YedekBilgiDizini);
    QStringList left;
    // Both cases of the extension are matched; every file is tried, and the ones that fail are
    // collected.
    for (const QString& name : folder.entryList({u("*.IBD"), u("*.ibd")}, QDir::Files)) {
        if (!QFile::remove(folder.filePath(name)))
            left << QDir::toNativeSeparators(folder.filePath(name));
    }
    // The list is cleared even when some removals failed.
    ListView1->clear();
    if (!left.isEmpty())
        ShowMessage(u("Dikkat"), u("Bazı yedekleme bilgi dosyaları silinemedi:\r\n") + left.join(u("\r\n")), MsgIcon::Warning);
}

void TZYIBRestoreF::BilgiDosyasiGoster()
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

void TZYIBRestoreF::chooseInfoFile()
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

void TZYIBRestoreF::keyPressEvent(QKeyEvent* event)
{
    // Escape is swallowed during a run, so QDialog does not reject the window mid-restore.
    if (event->key() == Qt::Key_Escape && m_running) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TZYIBRestoreF::closeEvent(QCloseEvent* event)
{
    // Ignoring the close keeps the window up until run returns.
    if (m_running)
        event->ignore();
    else
        QDialog::closeEvent(event);
}
