/*
 * Points the embedded engine's lock files at a folder the user can write. An existing
 * FIREBIRD_LOCK or a writable /tmp/firebird is left alone; otherwise an owner-only folder is made
 * under the runtime location (or a per-uid temp path) and exported as FIREBIRD_LOCK. On other
 * platforms it does nothing.
 */
#include "fb/EmbeddedLock.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace fb {

void ChooseEmbeddedLockFolder()
{
#ifdef Q_OS_UNIX
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    const QByteArray shared("/tmp/firebird");
    if (::access(shared.constData(), W_OK | X_OK) == 0)
        return;
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QDir::tempPath() + QStringLiteral("/tavrion-") + QString::number(::getuid());
    const QString folder = base + QStringLiteral("/tavrion-firebird");
    if (!QDir().mkpath(folder))
        return;
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
#endif
}

} // namespace fb
