/*
 * Turns a tools-menu file into a started process or a message text. launch rejects a blank or
 * nonexistent name first. It runs a .desktop file's Exec command, built by desktopEntryCommand,
 * from the home folder, and starts any other executable file from its own folder. Everything else
 * goes to FrontEnd's openUrl. The three text functions build the messages the caller shows for the
 * Missing and Failed results.
 */
#include "accessories/ToolLauncher.h"

#include "core/FrontEnd.h"
#include "core/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace toollauncher {

std::optional<Command> desktopEntryCommand(const QString& path)
{
    IniFile ini(path);
    const QString exec = ini.readString(QStringLiteral("Desktop Entry"), QStringLiteral("Exec")).trimmed();
    QStringList parts;
    // splitCommand honours quoting, so a quoted "a b" stays one part; a blank or absent Exec value
    // yields no parts, and the function then returns nullopt.
    for (QString part : QProcess::splitCommand(exec)) {
        // Field codes stand for files or addresses handed over; the menu hands over none.
        if (part.size() == 2 && part.startsWith(u'%') && part != QLatin1String("%%"))
            continue;
        // "%%" is exempt from the skip above, so here it becomes a literal percent sign: "app %U
        // --x=50%%" gives program app with the single argument --x=50%.
        part.replace(QStringLiteral("%%"), QStringLiteral("%"));
        parts << part;
    }
    if (parts.isEmpty())
        return std::nullopt;
    Command c;
    // The first surviving part is the program and the rest are its arguments in order.
    c.program = parts.takeFirst();
    c.arguments = parts;
    return c;
}

Result launch(const QString& file)
{
    const QFileInfo info(file);
    // A blank name is refused before exists() is asked, so whitespace never reaches QFileInfo's
    // lookup.
    if (file.trimmed().isEmpty() || !info.exists())
        return Result::Missing;
    // The suffix test ignores case, so Tool.DESKTOP counts; a folder named x.desktop fails isFile
    // and falls through to openUrl.
    if (info.isFile() && info.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0) {
        const auto command = desktopEntryCommand(info.absoluteFilePath());
        if (!command)
            return Result::Failed;
        // A desktop entry with no usable Exec and one whose program will not start both end as
        // Failed.
        return QProcess::startDetached(command->program, command->arguments, QDir::homePath()) ? Result::Started
                                                                                               : Result::Failed;
    }
    // An executable file is started with no arguments, with its own folder as the working folder.
    if (info.isFile() && info.isExecutable())
        return QProcess::startDetached(info.absoluteFilePath(), {}, info.absolutePath()) ? Result::Started
                                                                                         : Result::Failed;
    // Folders and non-executable files are opened as local file URLs through the front end.
    return FrontEnd::instance().openUrl(QUrl::fromLocalFile(info.absoluteFilePath())) ? Result::Started
                                                                                      : Result::Failed;
}

// Fixed entries get two extra CRLF-separated lines that tell where to install the program.
QString missingFixedText(const QString& file)
{
    return file + QStringLiteral(" dosyası bulunamadı.") + QStringLiteral("\r\n")
           + QStringLiteral("Bu programı internet sitemizdeki Araçlar bölümünden veya") + QStringLiteral("\r\n")
           + QStringLiteral("MERVATON CD'sindeki ZY_ARAC klasöründen kurabilirsiniz.");
}

QString missingText(const QString& file) { return file + QStringLiteral(" dosyası bulunamadı."); }

QString failedText(const QString& file) { return file + QStringLiteral(" çalıştırılamadı."); }

} // namespace toollauncher
