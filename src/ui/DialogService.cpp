#include "ui/DialogService.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {
DialogService* g_service = nullptr;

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
} // namespace

DialogService& DialogService::instance()
{
    static QtDialogService real;
    return g_service ? *g_service : real;
}

void DialogService::setInstance(DialogService* service)
{
    g_service = service;
    FrontEnd::setInstance(&instance());
}

bool DialogService::openUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

void DialogService::beginBusy() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void DialogService::endBusy()
{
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
        if (d.b == MbCancel || (d.b == MbNo && !(r.buttons & MbCancel)))
            box.setEscapeButton(b);
    }
    if (r.defaultButton == MbNone && first)
        box.setDefaultButton(first);
    box.exec();
    if (auto it = map.find(box.clickedButton()); it != map.end())
        return it.value();
    return (r.buttons & MbCancel) ? MbCancel : MbNo;
}

QString QtDialogService::openFile(QWidget* parent, const FileRequest& r)
{
    return QFileDialog::getOpenFileName(parent, r.caption, r.directory.isEmpty() ? r.fileName : r.directory, r.filter);
}

QString QtDialogService::saveFile(QWidget* parent, const FileRequest& r)
{
    QFileDialog dlg(parent, r.caption, r.directory, r.filter);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(r.defaultSuffix);
    if (!r.fileName.isEmpty())
        dlg.selectFile(r.fileName);
    const QStringList filters = r.filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    if (r.filterIndex > 0 && r.filterIndex <= filters.size())
        dlg.selectNameFilter(filters[r.filterIndex - 1]);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    if (r.chosenFilterIndex)
        if (const int i = filters.indexOf(dlg.selectedNameFilter()); i >= 0)
            *r.chosenFilterIndex = i + 1;
    return dlg.selectedFiles().first();
}

QString QtDialogService::chooseDirectory(QWidget* parent, const QString& caption, const QString& start)
{
    return QFileDialog::getExistingDirectory(parent, caption, start);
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
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(row, grid->rowCount(), 0, 1, grid->columnCount());
    else if (dialog.layout())
        dialog.layout()->addWidget(row);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    font = dialog.selectedFont();
    color = chosen;
    return true;
}
