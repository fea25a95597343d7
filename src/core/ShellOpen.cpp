/*
 * Turns a path or URL into a QUrl with shellUrl and opens it. A missing local file returns false,
 * a local executable with parameters is started detached, and anything else goes to
 * FrontEnd::instance().openUrl.
 */
#include "core/ShellOpen.h"

#include "core/FrontEnd.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

QUrl shellUrl(const QString& file)
{
    // "C:/x" would parse as scheme "c"; only schemes of two or more letters are URLs.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(file).hasMatch())
        return QUrl(file);
    return QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
}

bool ShellOpen(const QString& file, const QString& parameters)
{
    if (file.isEmpty())
        return false;
    const QUrl url = shellUrl(file);
    if (url.isLocalFile()) {
        const QFileInfo info(url.toLocalFile());
        if (!info.exists())
            return false;
        // Parameters are split shell-style by QProcess::splitCommand; for URLs, documents or blank
        // parameters they are dropped.
        if (!parameters.trimmed().isEmpty() && info.isFile() && info.isExecutable())
            return QProcess::startDetached(info.absoluteFilePath(), QProcess::splitCommand(parameters));
    }
    return FrontEnd::instance().openUrl(url);
}
