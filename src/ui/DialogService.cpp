/*
 * Implements a replaceable dialog front end. instance() returns a service installed by a test, or
 * else a static QtDialogService, and setInstance also registers the result as the FrontEnd. The Qt
 * implementation builds message boxes with Turkish buttons and a spacer as wide as the title. Its
 * file dialogs are non-native, and their list goes through a proxy that rewrites folder types and
 * dates; its font dialog can also carry a colour. Each method runs its dialog modally and returns
 * an empty string, an invalid colour or false on cancel.
 */
#include "ui/DialogService.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>

#include <algorithm>

namespace {
// While this is null, the static Qt service is the one in use.
DialogService* g_service = nullptr;

// A title bar's icon, its buttons and margins.
constexpr int kTitleBarRoom = 140;

QMessageBox::Icon toQt(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    default:
        return QMessageBox::NoIcon;
    }
}

// Qt's file list writes dates in the system's format (English under a C locale) and the
// type of a folder from a text Qt's Turkish translation lacks ("Folder").
class TurkishFileList : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (files && role == Qt::DisplayRole) {
            const QModelIndex source = mapToSource(index);
            // Only display texts are rewritten; other roles and columns pass through unchanged.
            if (source.column() == kTypeColumn && files->isDir(source))
                return QStringLiteral("Klasör");
            if (source.column() == kDateColumn)
                return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    static constexpr int kTypeColumn = 2, kDateColumn = 3; // QFileSystemModel's columns
};

// The box sizes itself to its text; a short text under a long title ("MERVATON Tavrion
// s1.02.08f - Bilgi") left the title bar too narrow and the window manager cut the title. An
// empty row as wide as the title (in the bold face title bars use, with room for the bar's icon
// and buttons) keeps it whole, up to the screen's width.
void keepTitleWhole(QMessageBox& box)
{
    QFont bold = box.font();
    bold.setBold(true);
    // For example, a title 260 pixels wide in bold asks for a 400-pixel row, unless the screen's
    // available width less 40 is smaller.
    int width = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + kTitleBarRoom;
    if (const QScreen* screen = box.screen())
        width = std::min(width, screen->availableGeometry().width() - 40);
    // The spacer goes in a new last row spanning every column, so it widens the box without moving
    // the text or the buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

} // namespace

void UseTurkishFileList(QFileDialog& dialog)
{
    // The desktop's own dialog would follow the desktop's language, not the program's.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new TurkishFileList(&dialog));
}

DialogService& DialogService::instance()
{
    static QtDialogService real;
    return g_service ? *g_service : real;
}

void DialogService::setInstance(DialogService* service)
{
    g_service = service;
    // The FrontEnd is pointed at whichever service instance() now yields, so passing nullptr
    // re-registers the real dialogs as well.
    FrontEnd::setInstance(&instance());
}

bool DialogService::openUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

void DialogService::beginBusy() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void DialogService::endBusy()
{
    // Restores one level only, and does nothing when no override cursor is set.
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

MsgButton QtDialogService::message(QWidget* parent, const MessageRequest& r)
{
    QMessageBox box(toQt(r.icon), r.caption, r.text, QMessageBox::NoButton,
                    parent ? parent : QApplication::activeWindow());
    struct Def {
        MsgButton b;
        const char* text;
        QMessageBox::ButtonRole role;
    };
    // Buttons are added in this fixed order, whatever the request, so the first requested of Yes,
    // No, OK and Cancel becomes the default when none is named.
    const Def defs[] = {{MbYes, "Evet", QMessageBox::YesRole},
                        {MbNo, "Hayır", QMessageBox::NoRole},
                        {MbOk, "Tamam", QMessageBox::AcceptRole},
                        {MbCancel, "İptal", QMessageBox::RejectRole}};
    QHash<QAbstractButton*, MsgButton> map;
    QPushButton* first = nullptr;
    for (const Def& d : defs) {
        if (!(r.buttons & d.b))
            continue;
        QPushButton* b = box.addButton(QString::fromUtf8(d.text), d.role);
        map.insert(b, d.b);
        if (!first)
            first = b;
        if (r.defaultButton == d.b)
            box.setDefaultButton(b);
        // Escape picks Cancel, or No when there is no Cancel: for Yes|No, Escape answers No; for
        // OK alone, no escape button is set.
        if (d.b == MbCancel || (d.b == MbNo && !(r.buttons & MbCancel)))
            box.setEscapeButton(b);
    }
    if (r.defaultButton == MbNone && first)
        box.setDefaultButton(first);
    keepTitleWhole(box);
    box.exec();
    // A close that pressed no mapped button, such as the title bar's close when there is no escape
    // button, falls through to the last line.
    if (auto it = map.find(box.clickedButton()); it != map.end())
        return it.value();
    return (r.buttons & MbCancel) ? MbCancel : MbNo;
}

QString QtDialogService::openFile(QWidget* parent, const FileRequest& r)
{
    // With no directory given, the dialog starts at the file name.
    QFileDialog dlg(parent, r.caption, r.directory.isEmpty() ? r.fileName : r.directory, r.filter);
    UseTurkishFileList(dlg);
    dlg.setFileMode(QFileDialog::ExistingFile);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().first();
}

QString QtDialogService::saveFile(QWidget* parent, const FileRequest& r)
{
    QFileDialog dlg(parent, r.caption, r.directory, r.filter);
    UseTurkishFileList(dlg);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(r.defaultSuffix);
    if (!r.fileName.isEmpty())
        dlg.selectFile(r.fileName);
    const QStringList filters = r.filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    // filterIndex counts from 1: with "A (*.a);;B (*.b)" and index 2, "B (*.b)" is preselected; 0
    // or an index past the end keeps Qt's default.
    if (r.filterIndex > 0 && r.filterIndex <= filters.size())
        dlg.selectNameFilter(filters[r.filterIndex - 1]);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    // Written only on acceptance, and only when the chosen filter is one of the split entries, as
    // an index counted from 1.
    if (r.chosenFilterIndex)
        if (const int i = filters.indexOf(dlg.selectedNameFilter()); i >= 0)
            *r.chosenFilterIndex = i + 1;
    return dlg.selectedFiles().first();
}

QString QtDialogService::chooseDirectory(QWidget* parent, const QString& caption, const QString& start)
{
    QFileDialog dlg(parent, caption, start);
    UseTurkishFileList(dlg);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().first();
}

QColor QtDialogService::chooseColor(QWidget* parent, const QColor& initial)
{
    return QColorDialog::getColor(initial, parent);
}

bool QtDialogService::chooseFont(QWidget* parent, QFont& font)
{
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, font, parent);
    if (ok)
        font = f;
    return ok;
}

bool QtDialogService::chooseFont(QWidget* parent, QFont& font, QColor& color)
{
    // Qt's font dialog has no colour; a "Renk..." button below its fields adds one.
    QFontDialog dialog(font, parent);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    QColor chosen = color;
    auto* row = new QWidget(&dialog);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    auto* sample = new QLabel(QStringLiteral("Renk"), row);
    auto* button = new QPushButton(QStringLiteral("Renk..."), row);
    button->setAutoDefault(false);
    // Captures chosen by reference; this lambda and the button's slot run only while exec keeps
    // this frame alive.
    auto showColor = [sample, &chosen] {
        QPalette pal = sample->palette();
        pal.setColor(QPalette::WindowText, chosen);
        sample->setPalette(pal);
    };
    showColor();
    QObject::connect(button, &QPushButton::clicked, &dialog, [&] {
        const QColor c = QColorDialog::getColor(chosen, &dialog);
        if (c.isValid()) {
            chosen = c;
            showColor();
        }
    });
    rowLayout->addWidget(sample);
    rowLayout->addWidget(button);
    rowLayout->addStretch();
    // The colour row goes below the font fields across the whole grid, or at the end of any other
    // layout.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(row, grid->rowCount(), 0, 1, grid->columnCount());
    else if (dialog.layout())
        dialog.layout()->addWidget(row);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    font = dialog.selectedFont();
    // The colour changes only on acceptance; cancelling the font dialog discards a colour picked
    // in the meantime.
    color = chosen;
    return true;
}
