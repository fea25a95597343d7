#include "core/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace {
QString withSeparator(QString path)
{
    path = QDir::fromNativeSeparators(path);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}
} // namespace

QString ProgramDir()
{
    const QString home = qEnvironmentVariable("TAVRION_HOME");
    if (!home.isEmpty())
        return withSeparator(QDir(home).absolutePath());
    const QString programFolder = QCoreApplication::applicationDirPath();
    // An installed copy ("cmake --install" puts it in a bin folder shared by every user) keeps
    // its data in the user's own data folder instead of beside the program.
    if (QDir(programFolder).dirName() == QLatin1String("bin")) {
        const QString own = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (!own.isEmpty())
            return withSeparator(own + QStringLiteral("/tavrion"));
    }
    return withSeparator(programFolder);
}

QString DataDir() { return ProgramDir() + QStringLiteral("Data/"); }

QString IniDir()
{
    const QString dir = DataDir() + QStringLiteral("Ini/");
    QDir().mkpath(dir);
    return dir;
}
