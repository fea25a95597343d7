/*
 * Runs the checks made before the main window opens. It tests the Firebird client library's
 * version; when the version is refused, it shows a message and opens an install note from the
 * program folder. It holds a lock file so that only one copy runs, forces the Turkish locale with
 * Qt's Turkish texts, and sets the application name, the message-box title and the window icon.
 * The functions share no state. SingleInstance keeps its lock only while the object lives, so the
 * caller must keep it for the whole run.
 */
#include "shell/StartUp.h"

#include "fb/Firebird.h"
#include "core/AppPaths.h"
#include "core/FrontEnd.h"
#include "core/ShellOpen.h"
#include "ui/ProgramArt.h"
#include "ui/DialogService.h"
#include "core/Messages.h"
#include "core/ProgramIdentity.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

QString GetProductVersion() { return fb::clientLibraryVersion(); }

bool clientVersionAccepted(const QString& version)
{
    // These are substring tests, not prefixes: "2.5.9.27139" passes here, while "2.1.5.18496"
    // falls through and is refused below because its major version, 2, is under 3.
    if (version.contains(QLatin1String("2.1.3")) || version.contains(QLatin1String("2.5.")))
        return true;
    // The pattern takes the leading digits followed by a dot or the end, so "3.0.11.33703" gives 3
    // and "10" gives 10. An empty or non-numeric version has no match, so ok stays false and the
    // version is refused.
    static const QRegularExpression major(QStringLiteral("^\\s*(\\d+)(\\.|$)"));
    const auto m = major.match(version);
    bool ok = false;
    const int v = m.hasMatch() ? m.captured(1).toInt(&ok) : 0;
    return ok && v >= 3;
}

QString clientVersionMessage(const QString& version)
{
    return QStringLiteral("Uyumsuz Firebird sürümü : \r\nKullanılan Sürüm : ") + version + QStringLiteral("\r\n")
           + QStringLiteral("Gerekli Sürüm : 2.1.3.xxxx");
}

bool CheckClientLibrary(const QString& version)
{
    if (clientVersionAccepted(version))
        return true;
    MessageRequest r;
    r.caption = QStringLiteral("Bilgi");
    r.text = clientVersionMessage(version);
    r.icon = MsgIcon::None;
    r.buttons = MbOk;
    DialogService::instance().message(nullptr, r);
    // The file opens only after the modal box has been closed; its name is appended directly to
    // ProgramDir with no separator added.
    ShellOpen(ProgramDir() + QStringLiteral("FIREBIRD2_1KURULUM.TXT"), QString());
    return false;
}

bool CheckClientLibrary() { return CheckClientLibrary(GetProductVersion()); }

// ---------------------------------------------------------------- SingleInstance

SingleInstance::SingleInstance(const QString& name, const QString& folder)
{
    QString dir = folder;
    // The folder falls back from the caller's folder, to the runtime location, to the temporary
    // path; mkpath creates it when it is missing.
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QDir().mkpath(dir);
    m_path = QDir(dir).filePath((name.isEmpty() ? ProgramIdentity::ProductName : name) + QStringLiteral(".lock"));
    m_lock = std::make_unique<QLockFile>(m_path);
    // The lock lives as long as the program; only a dead owner makes it stale, never its age.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default; // QLockFile removes its file

bool SingleInstance::tryAcquire()
{
    // A later call after success returns at once and does not try to lock again.
    if (m_owned)
        return true;
    // tryLock removes a lock whose process no longer runs and takes it.
    if (m_lock->tryLock(0)) {
        m_owned = true;
        return true;
    }
    // A folder we cannot write to must not keep the program from starting.
    return m_lock->error() != QLockFile::LockFailedError;
}

bool EnsureSingleInstance(SingleInstance& instance)
{
    if (instance.tryAcquire())
        return true;
    ShowInfo(QStringLiteral("MERVATON Tavrion şu an sistemde çalışmaktadır!.."));
    return false;
}

void UseTurkishLanguage(QApplication& app)
{
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    QLocale::setDefault(turkish);
    // The object name marks the translator, so a second call installs nothing; a failed load
    // deletes the translator instead of installing it.
    if (!app.findChild<QTranslator*>(QStringLiteral("qtbase_tr"))) {
        auto* translator = new QTranslator(&app);
        translator->setObjectName(QStringLiteral("qtbase_tr"));
        if (translator->load(turkish, QStringLiteral("qtbase"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            app.installTranslator(translator);
        else
            delete translator;
    }
}

void ApplyProgramIdentity()
{
    QCoreApplication::setApplicationName(ProgramIdentity::ApplicationTitle);
    // Not the display name: the desktop would append it to every window title.
    SetApplicationTitle(ProgramIdentity::ApplicationTitle);
    QApplication::setWindowIcon(QIcon(ProgramIconPixmap(32)));
}
