/*
 * Shows the installation help in a read-only text box under a bold title made from the maker and
 * product names. The text is read from KURULUM.TXT in the program folder once, in the constructor,
 * so a file changed later only shows in a newly built dialog. showEvent applies FormAyar on every
 * show.
 */
#include "login/InstallHelpDialog.h"

#include "core/Win1254.h"
#include "core/AppPaths.h"
#include "ui/FormAyar.h"
#include "core/ProgramIdentity.h"

#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QVBoxLayout>

InstallHelpDialog* InstallHelpInstance = nullptr;

QString InstallationHelpText()
{
    QFile f(ProgramDir() + QStringLiteral("KURULUM.TXT"));
    // When the file cannot be opened, a short message is returned and shown in place of the help
    // text.
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("Yardım dosyası bulunamadı");
    const QByteArray bytes = f.readAll();
    // Older installations deliver the text in Windows-1254.
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The whole file is decoded as UTF-8 first; a single invalid sequence makes the whole file be
    // decoded again as Windows-1254, so a file is never decoded partly one way and partly the
    // other.
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = fromWin1254(bytes);
    return text;
}

InstallHelpDialog::InstallHelpDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("K_YardimF"));
    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("ZYFormHeader1"));
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Base);
    LabelBaslik = new QLabel(ProgramIdentity::MakerName + QLatin1Char(' ') + ProgramIdentity::ProductName
                                 + QStringLiteral(" Kurulum Yardımı"),
                             header);
    LabelBaslik->setObjectName(QStringLiteral("LabelBaslik"));
    QFont bold = LabelBaslik->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    LabelBaslik->setFont(bold);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->addWidget(LabelBaslik);

    helpTextEdit = new QPlainTextEdit(this);
    helpTextEdit->setObjectName(QStringLiteral("Memo1"));
    helpTextEdit->setReadOnly(true);
    // The text box gets its content here, in the constructor, and nowhere else.
    helpTextEdit->setPlainText(InstallationHelpText());

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->addWidget(header);
    // A stretch factor of 1 gives the text box all the height beyond the header.
    main->addWidget(helpTextEdit, 1);
    resize(640, 480);
}

void InstallHelpDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormAyar(this);
}
