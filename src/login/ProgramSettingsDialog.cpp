/*
 * Builds and runs the program settings screen, which edits two stores side by side. The
 * person-code and general pages bind their widgets through a DataBinder to the module's settings
 * dataset (Ayar_Ds), so Kaydet posts and Vazgeç cancels that dataset. The backup page is not
 * bound: it reads and writes this workstation's ini file through FSAyar and has its own save and
 * cancel buttons. A tree on the left picks the stacked page and sets the header caption. Each
 * showing reloads the backup page from the ini, and closing goes through reject, which first asks
 * about unsaved dataset changes.
 */
#include "login/ProgramSettingsDialog.h"

#include "controls/DataBinder.h"
#include "data/BackupSets.h"
#include "data/DataModule.h"
#include "data/DatasetRoutines.h"
#include "core/IniFile.h"
#include "data/SettingsRecord.h"
#include "ui/DialogService.h"
#include "ui/FormAyar.h"
#include "core/Routines.h"
#include "core/Messages.h"
#include "core/Refusal.h"
#include "core/SilentAbort.h"
#include "login/CounterDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

ProgramSettingsDialog* ProgramSettingsInstance = nullptr;

namespace {

// Picture of the "Genel Ayarlar" menu item in the main window's 32-pixel list; -1 (the program
// icon) until that list is numbered.
constexpr int kGenelAyarlarImageIndex = -1;

// The tree's top-level index is used directly as the page index, so this order must match the
// order in which the constructor adds pages to settingsPages.
const char* const kNodes[] = {"Kişi Kart Ayarları", "Yedekleme", "Genel Ayarlar"};

// Shown in the digit-count combo in this order; the first entry adds no zeros and the rest pad the
// code to 3 through 9 digits.
const char* const kDigitChoices[] = {
    "Soluna Sıfır ekleme", "3 Basamağa tamamla", "4 Basamağa tamamla", "5 Basamağa tamamla",
    "6 Basamağa tamamla",  "7 Basamağa tamamla", "8 Basamağa tamamla", "9 Basamağa tamamla",
};

// Captions for G1 to G7 by index. buildGeneralPage puts indexes 0 and 1 straight on the page and
// indexes 2 to 6 into the pictures group.
const char* const kSwitchCaptions[] = {
    "Alt Kuşak Yatay Ağaç şemasında Çocuk, Annede ve Babada (Her ikisinde de) görünsün",
    "Alt Kuşak yatay ağaç şemasında kişinin Anne ve Baba adı görünsün",
    "Alt Kuşak Ağaç şemalarına",
    "Üst Kuşak Ağaç şemalarına ",
    "Kuzen Kuşağı Ağaç şemalarına",
    "2.Derece Akraba Ağaç şemalarına",
    "Eş'e göre Alt Kuşak Ağaç şemalarına",
};

// Backup settings a workstation starts with when Ayar.Ini holds none.
constexpr bool kDefaultAutoBackup = true;
// Index 0 is the first entry of ComboYedekTuru, the daily choice.
constexpr int kDefaultBackupKind = 0;
QString defaultBackupFolder() { return backup::DefaultBackupFolder(); }

// A refused operation has shown its message already; anything else goes on to the handler.
template <class F> void quietly(F&& f)
{
    // SilentAbort is swallowed without a message. Any other exception type leaves this function
    // unhandled.
    try {
        f();
    } catch (const SilentAbort&) {
    } catch (const Refusal& r) {
        // Unlike SilentAbort, a Refusal still carries text that has to be shown.
        ShowInfo(r.text());
    }
}

// The tables above hold Turkish characters in narrow literals, so they are decoded as UTF-8 before
// they reach a widget.
QString u(const char* s) { return QString::fromUtf8(s); }

} // namespace

// Dereferences CurrentDataModule(), so a data module must exist before this dialog is built.
ProgramSettingsDialog::ProgramSettingsDialog(QWidget* parent) : ProgramSettingsDialog(*CurrentDataModule(), parent) {}

// m_module is kept as a reference, so the module must outlive the dialog.
ProgramSettingsDialog::ProgramSettingsDialog(DataModule& module, QWidget* parent) : QDialog(parent), m_module(module)
{
    setObjectName(QStringLiteral("K_PrgAyarF"));
    setWindowTitle(MainWindowCaption());
    // Must be created before the page builders run, because each of them calls bind on it.
    m_binder = new DataBinder(&m_module.Ayar_Ds, this);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("PanelBaslik"));
    header->setAutoFillBackground(true);
    // The selectors are scoped by object name, so only the header and its labels get the dark
    // background and white text.
    header->setStyleSheet(
        QStringLiteral("#PanelBaslik { background: #1f4e79; } #PanelBaslik QLabel { color: white; }"));
    ImageTOP = new QLabel(header);
    ImageTOP->setObjectName(QStringLiteral("ImageTOP"));
    ImageTOP->setFixedSize(32, 32);
    LabelBaslik = new QLabel(QStringLiteral("Program Ayarları"), header);
    LabelBaslik->setObjectName(QStringLiteral("LabelBaslik"));
    QFont hf = LabelBaslik->font();
    hf.setBold(true);
    // Scales the default title size, for example 9 pt becomes 12.6 pt.
    hf.setPointSizeF(hf.pointSizeF() * 1.4);
    LabelBaslik->setFont(hf);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(10, 6, 10, 6);
    headerLayout->addWidget(ImageTOP);
    headerLayout->addWidget(LabelBaslik, 1);

    sectionTree = new QTreeWidget(this);
    sectionTree->setObjectName(QStringLiteral("TreeView1"));
    sectionTree->setHeaderHidden(true);
    sectionTree->setRootIsDecorated(false);
    sectionTree->setFixedWidth(170);
    // Adds one top-level item per kNodes entry in order, so item i corresponds to page i.
    for (const char* n : kNodes)
        new QTreeWidgetItem(sectionTree, QStringList{u(n)});

    settingsPages = new QStackedWidget(this);
    settingsPages->setObjectName(QStringLiteral("PageControl1"));
    settingsPages->addWidget(buildPersonCodePage());
    settingsPages->addWidget(buildBackupPage());
    settingsPages->addWidget(buildGeneralPage());
    // currentItemChanged can deliver a null item, so it is ignored. Otherwise the header text is
    // replaced by the section title, which means the initial "Program Ayarları" caption disappears
    // once showEvent selects the first item.
    connect(sectionTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!item)
            return;
        settingsPages->setCurrentIndex(sectionTree->indexOfTopLevelItem(item));
        LabelBaslik->setText(item->text(0));
    });

    BtnKaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    BtnKaydet->setObjectName(QStringLiteral("BtnKaydet"));
    BtnVazgec = new QPushButton(QStringLiteral("Vazgeç"), this);
    BtnVazgec->setObjectName(QStringLiteral("BtnVazgec"));
    BtnKapat = new QPushButton(QStringLiteral("Kapat"), this);
    BtnKapat->setObjectName(QStringLiteral("BtnKapat"));
    // With autoDefault off, pressing Return in a field does not click Kaydet, Vazgeç or Kapat.
    for (QPushButton* b : {BtnKaydet, BtnVazgec, BtnKapat})
        b->setAutoDefault(false);
    // Goes through quietly, so a refused post shows its text and the dialog stays open.
    connect(BtnKaydet, &QPushButton::clicked, this, [this] { quietly([this] { m_module.Ayar_Ds.post(); }); });
    // Drops only pending edits of the settings row; the backup page fields are untouched.
    connect(BtnVazgec, &QPushButton::clicked, this, [this] { m_module.Ayar_Ds.cancel(); });
    // For a QDialog, close leads to reject, so pending changes are still asked about.
    connect(BtnKapat, &QPushButton::clicked, this, &QDialog::close);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(8, 8, 8, 0);
    body->addWidget(sectionTree);
    body->addWidget(settingsPages, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 0, 8, 8);
    buttons->addStretch();
    buttons->addWidget(BtnKaydet);
    buttons->addWidget(BtnVazgec);
    buttons->addWidget(BtnKapat);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(header);
    top->addLayout(body, 1);
    top->addLayout(buttons);
    resize(760, 430);
}

QWidget* ProgramSettingsDialog::buildPersonCodePage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet1"));
    CROTONO = new QCheckBox(QStringLiteral("Kişi Kodunu Otomatik Ver"), page);
    CROTONO->setObjectName(QStringLiteral("CROTONO"));
    m_binder->bind(CROTONO, QStringLiteral("CROTONO"), QStringLiteral("1"), QStringLiteral("0"));

    LabelCRNO = new QLabel(QStringLiteral("Verilmeye Hazır Kişi Kodu"), page);
    LabelCRNO->setObjectName(QStringLiteral("LabelCRNO"));
    CRNO = new QLineEdit(page);
    CRNO->setObjectName(QStringLiteral("CRNO"));
    // Read-only here, so the next code can only be changed through BtnCariKod. That button opens
    // the counter dialog and passes it the label's text.
    CRNO->setReadOnly(true);
    m_binder->bind(CRNO, QStringLiteral("CRNO"));
    BtnCariKod = new QToolButton(page);
    BtnCariKod->setObjectName(QStringLiteral("BtnCariKod"));
    BtnCariKod->setText(QStringLiteral("..."));
    BtnCariKod->setToolTip(QStringLiteral("Cari Kodunu değiştir"));
    connect(BtnCariKod, &QToolButton::clicked, this,
            [this] { quietly([this] { RunSetCounter(m_module, this, LabelCRNO->text()); }); });
    auto* counter = new QHBoxLayout;
    counter->addWidget(CRNO, 1);
    counter->addWidget(BtnCariKod);

    // Editable like the stored text: older rows hold "5 Basamağa Tamamla", which no item spells.
    CRBASSAYI = new QComboBox(page);
    CRBASSAYI->setObjectName(QStringLiteral("CRBASSAYI"));
    CRBASSAYI->setEditable(true);
    // NoInsert stops typed text from being added as a new item, while the edited text still stays
    // as the current text, up to 20 characters.
    CRBASSAYI->setInsertPolicy(QComboBox::NoInsert);
    for (const char* c : kDigitChoices)
        CRBASSAYI->addItem(u(c));
    CRBASSAYI->lineEdit()->setMaxLength(20);
    m_binder->bind(CRBASSAYI, QStringLiteral("CRBASSAYI"));

    CRBASEK = new QLineEdit(page);
    CRBASEK->setObjectName(QStringLiteral("CRBASEK"));
    CRBASEK->setMaxLength(10);
    m_binder->bind(CRBASEK, QStringLiteral("CRBASEK"));
    CRSONEK = new QLineEdit(page);
    CRSONEK->setObjectName(QStringLiteral("CRSONEK"));
    CRSONEK->setMaxLength(10);
    m_binder->bind(CRSONEK, QStringLiteral("CRSONEK"));

    auto* form = new QFormLayout;
    form->addRow(LabelCRNO, counter);
    form->addRow(QStringLiteral("Basamak Sayısı"), CRBASSAYI);
    form->addRow(QStringLiteral("Kişi Kodu Başına Ekle"), CRBASEK);
    form->addRow(QStringLiteral("Kişi Kodu Sonuna Ekle"), CRSONEK);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(CROTONO);
    layout->addLayout(form);
    layout->addStretch();
    return page;
}

// None of these widgets are bound to the binder; their values come from loadBackupPage and go out
// through saveBackupPage.
QWidget* ProgramSettingsDialog::buildBackupPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet2"));
    CheckOtoYedek = new QCheckBox(QStringLiteral("Otomatik Yedekle"), page);
    CheckOtoYedek->setObjectName(QStringLiteral("CheckOtoYedek"));
    ComboYedekTuru = new QComboBox(page);
    ComboYedekTuru->setObjectName(QStringLiteral("ComboYedekTuru"));
    ComboYedekTuru->addItems(
        {QStringLiteral("Günlük Yedekle "), QStringLiteral("Haftalık Yedekle"), QStringLiteral("Aylık Yedekle")});
    EditYedekDizin = new QLineEdit(page);
    EditYedekDizin->setObjectName(QStringLiteral("EditYedekDizin"));
    BtnYedekDizin = new QToolButton(page);
    BtnYedekDizin->setObjectName(QStringLiteral("BtnYedekDizin"));
    BtnYedekDizin->setText(QStringLiteral("..."));
    BtnYedekKaydet = new QPushButton(QStringLiteral("Yedekleme Ayarlanı Kaydet"), page);
    BtnYedekKaydet->setObjectName(QStringLiteral("BtnYedekKaydet"));
    BtnYedekIptal = new QPushButton(QStringLiteral("Değişiklikleri İptal Et"), page);
    BtnYedekIptal->setObjectName(QStringLiteral("BtnYedekIptal"));
    for (QPushButton* b : {BtnYedekKaydet, BtnYedekIptal})
        b->setAutoDefault(false);

    // The frequency combo is usable only while automatic backup is on. Every edit of the three
    // fields enables the page's save and cancel buttons, except during loading.
    connect(CheckOtoYedek, &QCheckBox::toggled, this, [this](bool on) {
        ComboYedekTuru->setEnabled(on);
        backupChanged();
    });
    connect(ComboYedekTuru, &QComboBox::currentIndexChanged, this, [this] { backupChanged(); });
    connect(EditYedekDizin, &QLineEdit::textChanged, this, [this] { backupChanged(); });
    connect(BtnYedekDizin, &QToolButton::clicked, this, [this] {
        const QString dir = DialogService::instance().chooseDirectory(this, QStringLiteral("Standart Yedekleme Dizini"),
                                                                      EditYedekDizin->text());
        // An empty result means the chooser was cancelled, so the current text stays. Otherwise
        // the path gets native separators, for example C:/Yedek becomes C:\Yedek on Windows. The
        // setText call fires textChanged, which enables the buttons.
        if (!dir.isEmpty())
            EditYedekDizin->setText(QDir::toNativeSeparators(dir));
    });
    connect(BtnYedekKaydet, &QPushButton::clicked, this, [this] { saveBackupPage(); });
    // Cancelling reloads the page from the ini, which discards the edits and disables both buttons
    // again.
    connect(BtnYedekIptal, &QPushButton::clicked, this, [this] { loadBackupPage(); });

    auto* folder = new QHBoxLayout;
    folder->addWidget(EditYedekDizin, 1);
    folder->addWidget(BtnYedekDizin);
    auto* form = new QFormLayout;
    form->addRow(QString(), CheckOtoYedek);
    form->addRow(QStringLiteral("Yedekleme Sıklığı"), ComboYedekTuru);
    form->addRow(QStringLiteral("Standart Yedekleme Dizini"), folder);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnYedekKaydet);
    buttons->addWidget(BtnYedekIptal);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addStretch();
    return page;
}

QWidget* ProgramSettingsDialog::buildGeneralPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet3"));
    diagramPicturesGroup = new QGroupBox(QStringLiteral("Yatay Ağaç Şemalarına Resim Eklensin"), page);
    diagramPicturesGroup->setObjectName(QStringLiteral("GroupBox1"));
    auto* group = new QVBoxLayout(diagramPicturesGroup);
    // Creates G1 to G7, each bound to the field of the same name. The parent depends on the index
    // so that only the last five sit in the group's layout.
    for (int i = 0; i < 7; ++i) {
        const QString name = QStringLiteral("G%1").arg(i + 1);
        diagramOptionCheckBoxes[i] = new QCheckBox(u(kSwitchCaptions[i]), i < 2 ? page : diagramPicturesGroup);
        diagramOptionCheckBoxes[i]->setObjectName(name);
        m_binder->bind(diagramOptionCheckBoxes[i], name);
        if (i >= 2)
            group->addWidget(diagramOptionCheckBoxes[i]);
    }
    RESIM_ORTALA =
        new QCheckBox(QStringLiteral("Resim eklenen şemalarda resmi ortala ve yazıları altında göster"), page);
    RESIM_ORTALA->setObjectName(QStringLiteral("RESIM_ORTALA"));
    m_binder->bind(RESIM_ORTALA, QStringLiteral("RESIM_ORTALA"));

    // Any SMALLINT may be typed; the save refuses what lies outside 30..250.
    SEMA_ES_GENISLIK = new QSpinBox(page);
    SEMA_ES_GENISLIK->setObjectName(QStringLiteral("SEMA_ES_GENISLIK"));
    SEMA_ES_GENISLIK->setRange(0, 32767);
    m_binder->bind(SEMA_ES_GENISLIK, QStringLiteral("SEMA_ES_GENISLIK"));
    auto* width = new QHBoxLayout;
    width->addWidget(new QLabel(QStringLiteral("Eş e göre Alt Kuşak Ağaç şema genişliği"), page));
    width->addWidget(SEMA_ES_GENISLIK);
    width->addStretch();

    auto* layout = new QVBoxLayout(page);
    // The first two switches are placed above the pictures group.
    layout->addWidget(diagramOptionCheckBoxes[0]);
    layout->addWidget(diagramOptionCheckBoxes[1]);
    layout->addWidget(diagramPicturesGroup);
    layout->addWidget(RESIM_ORTALA);
    layout->addLayout(width);
    layout->addStretch();
    return page;
}

// Runs on every showing, so each time the dialog opens at the first section and the backup page is
// re-read from the ini. This discards unsaved edits left from an earlier showing.
void ProgramSettingsDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormAyar(this, kGenelAyarlarImageIndex);
    sectionTree->setCurrentItem(sectionTree->topLevelItem(0));
    loadBackupPage();
}

void ProgramSettingsDialog::loadBackupPage()
{
    // While the flag is set, the signals fired by the setters below do not enable the save and
    // cancel buttons.
    m_loadingBackup = true;
    const IniFile& ini = FSAyar();
    // A missing (or empty) value leaves the workstation's default.
    CheckOtoYedek->setChecked(kDefaultAutoBackup);
    ComboYedekTuru->setCurrentIndex(kDefaultBackupKind);
    EditYedekDizin->setText(defaultBackupFolder());
    // readBool is consulted only when the key is present and non-empty, so an empty value keeps
    // the default.
    if (!ini.readString(kAyarSection, QStringLiteral("OTOYEDEK")).isEmpty())
        CheckOtoYedek->setChecked(ini.readBool(kAyarSection, QStringLiteral("OTOYEDEK"), kDefaultAutoBackup));
    const QString kind = ini.readString(kAyarSection, QStringLiteral("YEDEKTURU")).trimmed();
    if (!kind.isEmpty()) {
        bool ok = false;
        // For example, "1" selects the weekly item, while "7" or "x" select index 0.
        const int k = kind.toInt(&ok);
        // Anything but 0, 1, 2 counts as daily.
        ComboYedekTuru->setCurrentIndex(ok && k >= 0 && k <= 2 ? k : 0);
    }
    const QString folder = ini.readString(kAyarSection, QStringLiteral("YEDEKDIZIN"));
    if (!folder.isEmpty())
        EditYedekDizin->setText(folder);
    // Set explicitly because setChecked emits toggled only when the state actually changes, so the
    // toggled handler may not have run.
    ComboYedekTuru->setEnabled(CheckOtoYedek->isChecked());
    m_loadingBackup = false;
    // Cleared before the buttons are disabled, since the page now matches the ini.
    setBackupButtons(false);
}

void ProgramSettingsDialog::saveBackupPage()
{
    IniFile& ini = FSAyar();
    ini.writeBool(kAyarSection, QStringLiteral("OTOYEDEK"), CheckOtoYedek->isChecked());
    ini.writeString(kAyarSection, QStringLiteral("YEDEKDIZIN"), EditYedekDizin->text());
    // Stored as the combo index, 0 to 2, which is the range loadBackupPage accepts.
    ini.writeInt(kAyarSection, QStringLiteral("YEDEKTURU"), ComboYedekTuru->currentIndex());
    // On a failed save the path is shown and the method returns early, so the buttons stay enabled
    // and the user can retry or cancel.
    if (!ini.save()) {
        ShowInfo(QStringLiteral("Yedekleme ayarları kaydedilemedi: \"%1\" dosyasına yazılamıyor.")
                     .arg(QDir::toNativeSeparators(ini.path())));
        return;
    }
    setBackupButtons(false);
}

void ProgramSettingsDialog::backupChanged()
{
    // Ignores the changes that loadBackupPage itself causes.
    if (!m_loadingBackup)
        setBackupButtons(true);
}

void ProgramSettingsDialog::setBackupButtons(bool enabled)
{
    BtnYedekKaydet->setEnabled(enabled);
    BtnYedekIptal->setEnabled(enabled);
}

bool ProgramSettingsDialog::canClose()
{
    // Both exception kinds become false, so reject keeps the dialog open instead of letting the
    // exception leave the close path.
    try {
        return ConfirmPendingChanges(m_module.Ayar_Ds);
    } catch (const SilentAbort&) {
        return false; // the refused save has shown its message; the row stays in edit
    } catch (const Refusal& r) {
        ShowInfo(r.text());
        return false;
    }
}

void ProgramSettingsDialog::reject()
{
    // Only the settings row is checked here; unsaved backup-page edits are simply reloaded from
    // the ini at the next showing.
    if (canClose())
        QDialog::reject();
}
