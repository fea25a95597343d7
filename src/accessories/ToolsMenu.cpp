/*
 * Keeps the tools menu's two entry lists, turns them into QActions, and runs the two editing
 * dialogs. readFiles loads only the paths and shortcuts of the fixed entries (Sabitler), matched
 * by position, and replaces the user entries (Tanimlar) wholesale. rebuildMenu then swaps this
 * object's own actions in toolsMenu. MenuDuzenle opens ToolsMenuDialog, which edits both vectors
 * in place through ToolEntryDialog; both files are saved and the menu is rebuilt afterwards.
 * Triggered actions emit OnSbtClick or OnTnmClick with the entry's index, and openEntryFile starts
 * a file and reports failures.
 */
#include "accessories/ToolsMenu.h"

#include "accessories/ToolLauncher.h"
#include "controls/FormHeader.h"
#include "core/Messages.h"
#include "core/Win1254.h"
#include "ui/DialogService.h"

#include <QAction>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton* button(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // With autoDefault off, pressing Enter inside a field does not click the first button of the
    // dialog.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// ---------------------------------------------------------------- component

void ToolsMenu::readFiles()
{
    // Captions, hints and images of fixed entries come from the program; the file supplies only
    // path and shortcut, by position. Records beyond Sabitler's count are ignored, and entries
    // without a record keep their values.
    if (!SbtFileName.trimmed().isEmpty()) {
        const toolrecords::ReadResult r = toolrecords::readFile(SbtFileName);
        for (size_t i = 0; i < r.entries.size() && i < Sabitler.size(); ++i) {
            Sabitler[i].FileName = r.entries[i].FileName;
            Sabitler[i].ShortCut = r.entries[i].ShortCut;
        }
        if (!r.complete)
            qWarning("%s: okunamayan kayıtlar atlandı", qPrintable(QDir::toNativeSeparators(SbtFileName)));
    }
    // When the user file is absent, Tanimlar keeps its current contents rather than being emptied.
    if (!TnmFileName.trimmed().isEmpty() && QFileInfo::exists(TnmFileName)) {
        // The sound records before a bad one are kept; the file is written whole at the next save.
        toolrecords::ReadResult r = toolrecords::readFile(TnmFileName);
        Tanimlar = std::move(r.entries);
        if (!r.complete)
            qWarning("%s: okunamayan kayıtlar atlandı", qPrintable(QDir::toNativeSeparators(TnmFileName)));
    }
}

QAction* ToolsMenu::addItem(const ToolEntry& entry, int imageIndex, const QString& name, int itemNo)
{
    // The action is a child of toolsMenu, so the menu's destruction also deletes it.
    auto* a = new QAction(entry.Caption, toolsMenu);
    a->setObjectName(name);
    a->setProperty("Tag", -1);
    a->setProperty("Hint", entry.Hint);
    a->setProperty("ItemNo", itemNo);
    a->setProperty("ImageIndex", imageIndex);
    a->setStatusTip(entry.Hint);
    a->setToolTip(entry.Hint);
    // PortableText matches how tamam stores shortcuts; an empty or unparsable string gives an
    // empty sequence, so the action gets no shortcut.
    a->setShortcut(QKeySequence::fromString(entry.ShortCut, QKeySequence::PortableText));
    // Without menuImages, or with an index outside the list (such as -1), the action has no icon.
    if (menuImages && imageIndex >= 0 && imageIndex < menuImages->size())
        a->setIcon(QIcon(menuImages->at(imageIndex)));
    toolsMenu->addAction(a);
    // m_items records every action added here so rebuildMenu can remove exactly these and leave
    // other items of toolsMenu in place.
    m_items << a;
    return a;
}

void ToolsMenu::AraclarYukle()
{
    if (!toolsMenu)
        return;
    readFiles();
    rebuildMenu();
}

void ToolsMenu::rebuildMenu()
{
    if (!toolsMenu)
        return;
    // Each action is detached from the menu before being deleted; a separator made by addSeparator
    // is deleted the same way.
    for (QAction* a : std::as_const(m_items)) {
        toolsMenu->removeAction(a);
        delete a;
    }
    m_items.clear();
    for (int i = 0; i < int(Sabitler.size()); ++i) {
        QAction* a = addItem(Sabitler[size_t(i)], Sabitler[size_t(i)].ImageIndex,
                             QStringLiteral("AraclarSabit") + QString::number(i), i);
        // i is captured by value, so each action reports its own index into Sabitler as it was at
        // build time.
        connect(a, &QAction::triggered, this, [this, i] { emit OnSbtClick(i); });
    }
    // The separator appears only when user entries follow, and it is tracked in m_items so the
    // next rebuild removes it.
    if (!Tanimlar.empty()) {
        QAction* sep = toolsMenu->addSeparator();
        sep->setProperty("Tag", -1);
        m_items << sep;
    }
    QFileIconProvider icons;
    for (int i = 0; i < int(Tanimlar.size()); ++i) {
        ToolEntry& e = Tanimlar[size_t(i)];
        // A user entry's stored ImageIndex is ignored and recomputed on every rebuild; whatever is
        // computed here is also what saveFiles writes.
        e.ImageIndex = -1;
        const QFileInfo file(e.FileName);
        // A blank or nonexistent path gets no picture and keeps ImageIndex -1.
        if (menuImages && !e.FileName.trimmed().isEmpty() && file.exists()) {
            const QPixmap pic = icons.icon(file).pixmap(32, 32);
            if (!pic.isNull()) {
                menuImages->append(pic);
                e.ImageIndex = int(menuImages->size()) - 1;
            }
        }
        QAction* a = addItem(e, e.ImageIndex, QStringLiteral("AraclarTanim") + QString::number(i), i);
        connect(a, &QAction::triggered, this, [this, i] { emit OnTnmClick(i); });
    }
}

QString ToolsMenu::saveFiles() const
{
    QString error;
    // A blank path skips that file. Both files are attempted, but only the first failure's text is
    // kept, prefixed by its native path.
    auto save = [&error](const QString& path, const std::vector<ToolEntry>& entries) {
        if (path.trimmed().isEmpty())
            return;
        const QString e = toolrecords::writeFile(path, entries);
        if (!e.isEmpty() && error.isEmpty())
            error = QDir::toNativeSeparators(path) + QStringLiteral("\r\n") + e;
    };
    save(SbtFileName, Sabitler);
    save(TnmFileName, Tanimlar);
    return error;
}

bool ToolsMenu::MenuDuzenle()
{
    {
        // The dialog lives in its own scope so it is gone before saving. Its parent is the menu's
        // window, or none when there is no menu.
        ToolsMenuDialog dialog(*this, toolsMenu ? toolsMenu->window() : nullptr);
        dialog.exec();
    }
    // Saving happens however the dialog closed, because its edits were already made in place on
    // Sabitler and Tanimlar.
    const QString error = saveFiles();
    // The menu shows the entries as edited either way; only their files may be behind.
    rebuildMenu();
    if (!error.isEmpty()) {
        ShowInfo(QStringLiteral("Araçlar menüsü kaydedilemedi: ") + error);
        return false;
    }
    return true;
}

void ToolsMenu::openEntryFile(const QString& file, bool fixed)
{
    // Each of the three results is handled, and Started returns silently.
    switch (toollauncher::launch(file)) {
    case toollauncher::Result::Started:
        return;
    case toollauncher::Result::Missing:
        // Fixed entries get the longer missing-file text with the installation hint.
        ShowInfo(fixed ? toollauncher::missingFixedText(file) : toollauncher::missingText(file));
        return;
    case toollauncher::Result::Failed:
        ShowInfo(toollauncher::failedText(file));
        return;
    }
}

// ---------------------------------------------------------------- editing dialog

ToolsMenuDialog::ToolsMenuDialog(ToolsMenu& tools, QWidget* parent) : QDialog(parent), m_tools(tools)
{
    setObjectName(QStringLiteral("K_ZyAracMenuF"));
    setWindowTitle(QStringLiteral("Araçlar Menüsünü Düzenle"));
    auto* main = new QVBoxLayout(this);
    // No side or top margins, so the header spans the dialog's full width.
    main->setContentsMargins(0, 0, 0, 8);
    auto* header = new FormHeader(this);
    header->setObjectName(QStringLiteral("ZYFormHeader1"));
    header->setTitle(QStringLiteral("Araçlar Menüsünü Düzenle"));
    main->addWidget(header);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Araçlar Menüsü Elemanları"), this));
    toolEntryList = new QListWidget(this);
    toolEntryList->setObjectName(QStringLiteral("ListBox1"));
    left->addWidget(toolEntryList);
    body->addLayout(left, 1);
    auto* buttons = new QVBoxLayout;
    BtnKaldir = button(QStringLiteral("Kaldır"), "BtnKaldir", this);
    BtnDuzenle = button(QStringLiteral("Düzenle"), "BtnDuzenle", this);
    BtnEkle = button(QStringLiteral("Ekle"), "BtnEkle", this);
    BtnKapat = button(QStringLiteral("Kapat"), "BtnKapat", this);
    // Kapat is set apart at the bottom by the stretch, below the three editing buttons.
    for (QPushButton* b : {BtnKaldir, BtnDuzenle, BtnEkle})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(BtnKapat);
    body->addLayout(buttons);
    main->addLayout(body, 1);
    resize(420, 320);

    connect(toolEntryList, &QListWidget::itemSelectionChanged, this, [this] { selectionChanged(); });
    connect(BtnKaldir, &QPushButton::clicked, this, &ToolsMenuDialog::kaldir);
    connect(BtnDuzenle, &QPushButton::clicked, this, &ToolsMenuDialog::duzenle);
    connect(BtnEkle, &QPushButton::clicked, this, &ToolsMenuDialog::ekle);
    // Kapat only rejects; MenuDuzenle ignores the result and saves anyway.
    connect(BtnKapat, &QPushButton::clicked, this, &QDialog::reject);
    fill();
}

void ToolsMenuDialog::fill()
{
    // Rows hold fixed entries first and then user entries. With 3 fixed and 2 user entries, row 4
    // is Tanimlar[4 - 3] = Tanimlar[1].
    toolEntryList->clear();
    for (const ToolEntry& e : m_tools.Sabitler)
        toolEntryList->addItem(e.Caption);
    for (const ToolEntry& e : m_tools.Tanimlar)
        toolEntryList->addItem(e.Caption);
    // After a refill no row is chosen, so Kaldır starts disabled.
    toolEntryList->setCurrentRow(-1);
    toolEntryList->clearSelection();
    selectionChanged();
}

int ToolsMenuDialog::selectedRow() const
{
    // The list's focus makes a row current without choosing it; only a selected row counts.
    QListWidgetItem* item = toolEntryList->currentItem();
    // An item that is current but not selected counts as no choice.
    return item && item->isSelected() ? toolEntryList->row(item) : -1;
}

// Kaldır is enabled only for user rows: with 3 fixed entries, rows 3 and up qualify. -1 never
// qualifies, even when there are no fixed entries, because -1 >= 0 is false.
void ToolsMenuDialog::selectionChanged() { BtnKaldir->setEnabled(selectedRow() >= int(m_tools.Sabitler.size())); }

void ToolsMenuDialog::kaldir()
{
    const int row = selectedRow();
    if (row < 0) {
        ShowMessage(QStringLiteral("Bilgi"), QStringLiteral("Düzenlenecek elemanı seçiniz."));
        return;
    }
    const int own = row - int(m_tools.Sabitler.size());
    // The check is repeated here, so a fixed row does nothing even when the method is called
    // directly.
    if (own < 0 || own >= int(m_tools.Tanimlar.size()))
        return; // fixed entries stay
    MessageRequest r;
    r.caption = QStringLiteral("Onay");
    r.text = m_tools.Tanimlar[size_t(own)].Caption + QStringLiteral(" menüsünü silmek istiyor musunuz?");
    r.icon = MsgIcon::Question;
    r.buttons = MbYes | MbNo;
    r.defaultButton = MbNo;
    // No is the default button, so pressing Enter keeps the entry.
    if (DialogService::instance().message(this, r) != MbYes)
        return;
    // The vector element and the list row are removed together, so later rows still line up with
    // Tanimlar without a full refill.
    m_tools.Tanimlar.erase(m_tools.Tanimlar.begin() + own);
    delete toolEntryList->takeItem(row);
    toolEntryList->setCurrentRow(-1);
    toolEntryList->clearSelection();
    selectionChanged();
}

void ToolsMenuDialog::duzenle()
{
    const int row = selectedRow();
    if (row < 0) {
        ShowMessage(QStringLiteral("Bilgi"), QStringLiteral("Düzenlenecek elemanı seçiniz."));
        return;
    }
    const int fixedCount = int(m_tools.Sabitler.size());
    // The pointer stays valid while the entry dialog runs, because tamam only appends to Tanimlar
    // when it has no entry.
    ToolEntry* entry = row < fixedCount ? &m_tools.Sabitler[size_t(row)] : &m_tools.Tanimlar[size_t(row - fixedCount)];
    {
        // Only user entries get an editable name; fixed entries keep their program-set captions.
        ToolEntryDialog dialog(m_tools, entry, row >= fixedCount, this);
        dialog.exec();
    }
    // Refilling shows the changed caption and clears the selection.
    fill();
}

void ToolsMenuDialog::ekle()
{
    {
        // nullptr puts the dialog in add mode, where tamam appends a new user entry.
        ToolEntryDialog dialog(m_tools, nullptr, true, this);
        dialog.exec();
    }
    fill();
}

// ---------------------------------------------------------------- entry dialog

ToolEntryDialog::ToolEntryDialog(ToolsMenu& tools, ToolEntry* entry, bool nameEditable, QWidget* parent)
    : QDialog(parent), m_tools(tools), m_entry(entry)
{
    setObjectName(QStringLiteral("K_ZyAracEkleF"));
    setWindowTitle(QStringLiteral("Menü Ekle/Düzenle"));
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 8);
    auto* header = new FormHeader(this);
    header->setObjectName(QStringLiteral("ZYFormHeader1"));
    header->setTitle(QStringLiteral("Menü Ekle/Düzenle"));
    main->addWidget(header);
    auto* grid = new QGridLayout;
    grid->setContentsMargins(8, 4, 8, 4);
    EditAd = new QLineEdit(this);
    EditAd->setObjectName(QStringLiteral("EditAd"));
    // With a single-byte encoding, the character limit equals the caption field's 100-byte size.
    EditAd->setMaxLength(toolrecords::CaptionMax);
    EditYol = new QLineEdit(this);
    EditYol->setObjectName(QStringLiteral("EditYol"));
    BtnGozat = button(QStringLiteral("..."), "BtnGozat", this);
    EditKisayol = new QKeySequenceEdit(this);
    EditKisayol->setObjectName(QStringLiteral("EditKisayol"));
    grid->addWidget(new QLabel(QStringLiteral("Program Adı"), this), 0, 0);
    grid->addWidget(EditAd, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Program Yolu"), this), 1, 0);
    grid->addWidget(EditYol, 1, 1);
    grid->addWidget(BtnGozat, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Kısayol"), this), 2, 0);
    grid->addWidget(EditKisayol, 2, 1, 1, 2);
    main->addLayout(grid);
    auto* bl = new QHBoxLayout;
    bl->addStretch(1);
    BtnTamam = button(QStringLiteral("Tamam"), "BtnTamam", this);
    BtnIptal = button(QStringLiteral("İptal"), "BtnIptal", this);
    bl->addWidget(BtnTamam);
    bl->addWidget(BtnIptal);
    bl->setContentsMargins(8, 0, 8, 0);
    main->addLayout(bl);
    resize(460, 200);

    if (m_entry) {
        EditAd->setText(m_entry->Caption);
        // The path is shown with native separators, and tamam turns it back to forward slashes.
        EditYol->setText(QDir::toNativeSeparators(m_entry->FileName));
        EditKisayol->setKeySequence(QKeySequence::fromString(m_entry->ShortCut, QKeySequence::PortableText));
    }
    // Read-only for fixed entries, which also stops gozat from overwriting the name.
    EditAd->setReadOnly(!nameEditable);
    connect(BtnGozat, &QPushButton::clicked, this, &ToolEntryDialog::gozat);
    connect(BtnTamam, &QPushButton::clicked, this, &ToolEntryDialog::tamam);
    connect(BtnIptal, &QPushButton::clicked, this, &QDialog::reject);
}

void ToolEntryDialog::gozat()
{
    FileRequest req;
    req.caption = QStringLiteral("Program Seç");
    req.fileName = EditYol->text();
    req.filter = QStringLiteral("Tüm Dosyalar (*)");
    // An empty result means the file dialog was cancelled, so the fields stay as they are.
    const QString file = DialogService::instance().openFile(this, req);
    if (file.isEmpty())
        return;
    EditYol->setText(QDir::toNativeSeparators(file));
    // The suggested name is the chosen file's name cut to CaptionMax.
    if (!EditAd->isReadOnly())
        EditAd->setText(QFileInfo(file).fileName().left(toolrecords::CaptionMax));
}

void ToolEntryDialog::tamam()
{
    const QString name = EditAd->text();
    // The path is trimmed and stored with forward slashes.
    const QString path = QDir::fromNativeSeparators(EditYol->text().trimmed());
    // The name is not trimmed, so a name made only of spaces passes this check.
    if (name.isEmpty()) {
        ShowMessage(QString(), QStringLiteral("Program Adını girmelisiniz."));
        return;
    }
    // The record file holds Windows-1254 text of a fixed size; a path that does not fit would be
    // stored as another, wrong one.
    for (const auto& [field, text] :
         {std::pair{QStringLiteral("Program Adı"), name}, {QStringLiteral("Program Yolu"), path}}) {
        // Refusing unencodable text here keeps writeFile's EncodingError from being hit by entries
        // from this dialog.
        if (!fitsWin1254(text)) {
            ShowMessage(QStringLiteral("Bilgi"),
                        field + QStringLiteral(" Türkçe karakter kümesinde olmayan bir karakter içeriyor."));
            return;
        }
    }
    // Characters equal bytes in Windows-1254, so 151 characters exceed the 150-byte field and are
    // refused here instead of being cut silently.
    if (path.size() > toolrecords::FileMax) {
        ShowMessage(QStringLiteral("Bilgi"),
                    QStringLiteral("Program Yolu en fazla %1 karakter olabilir.").arg(toolrecords::FileMax));
        return;
    }
    ToolEntry* entry = m_entry;
    if (!entry) {
        // Only in add mode; the push_back may reallocate Tanimlar, but no entry pointer is held at
        // this point.
        m_tools.Tanimlar.push_back(ToolEntry{});
        entry = &m_tools.Tanimlar.back();
    }
    entry->Caption = name;
    entry->FileName = path;
    // An empty key sequence stores an empty string, meaning no shortcut.
    entry->ShortCut = EditKisayol->keySequence().toString(QKeySequence::PortableText);
    // Cancel goes through reject and leaves the entry unchanged.
    accept();
}
