/*
 * Helpers shared by the tests. TempHome points TAVRION_HOME at a temporary folder and puts it back
 * afterwards. FakeDialogService installs itself as the dialog service for its lifetime and answers
 * each dialog from queues the test fills. The testenv functions find the server's administrator
 * password, probe the server, wait on the event loop, save pictures of windows and run SQL on
 * connections that are opened and closed within one call.
 */
#include "TestSupport.h"

#include "core/AppPaths.h"
#include "data/BackupSets.h"

#include "fb/Firebird.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWidget>
#include <QTest>
#include <QUuid>

#include <cstdlib>
#include <sys/stat.h>

TempHome::TempHome()
{
    // Whether the variable existed is kept apart from its value, so the destructor can unset it
    // rather than leave it set to an empty text.
    m_hadOld = qEnvironmentVariableIsSet("TAVRION_HOME");
    m_old = qgetenv("TAVRION_HOME");
    qputenv("TAVRION_HOME", m_dir.path().toLocal8Bit());
    // As if the automatic backup had run today: an administrator login in a test takes none
    // unless the test removes this file.
    backup::WriteAutoBackupRecord(
        IniDir() + QStringLiteral("Yedek.TVRN"),
        {QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")), QStringLiteral("00:00:00")});
}

TempHome::~TempHome()
{
    // Puts back the variable as it was before the constructor changed it.
    if (m_hadOld)
        qputenv("TAVRION_HOME", m_old);
    else
        qunsetenv("TAVRION_HOME");
}

QString TempHome::path() const { return m_dir.path() + QLatin1Char('/'); }

FakeDialogService::FakeDialogService() { DialogService::setInstance(this); }
FakeDialogService::~FakeDialogService() { DialogService::setInstance(nullptr); }

MsgButton FakeDialogService::message(QWidget*, const MessageRequest& request)
{
    // Every request is recorded before it is answered, scripted or not, so a test can check texts
    // afterwards.
    messages.push_back(request);
    if (onMessage)
        onMessage(request);
    // Scripted answers are used first, in the order queued; each is used once.
    if (!answers.empty()) {
        const MsgButton b = answers.front();
        answers.pop_front();
        return b;
    }
    // An unscripted message takes its default button; with no default, the first of Yes, Ok, No,
    // Cancel the request offers. For example, buttons Ok|Cancel with no default give MbOk, and
    // No|Cancel give MbNo.
    if (request.defaultButton != MbNone)
        return request.defaultButton;
    for (MsgButton b : {MbYes, MbOk, MbNo, MbCancel})
        if (request.buttons & b)
            return b;
    // Reached when the request offers none of those four buttons.
    return MbOk;
}

QString FakeDialogService::openFile(QWidget*, const FileRequest&)
{
    // An empty queue answers with an empty name.
    if (files.empty())
        return {};
    const QString f = files.front();
    files.pop_front();
    return f;
}

// Save and directory dialogs draw from the same files queue as openFile, so a test queues names in
// the order the dialogs will appear, whatever their kind.
QString FakeDialogService::saveFile(QWidget* p, const FileRequest& r) { return openFile(p, r); }

QString FakeDialogService::chooseDirectory(QWidget* p, const QString&, const QString&) { return openFile(p, {}); }

QColor FakeDialogService::chooseColor(QWidget*, const QColor& initial)
{
    // The starting colour is recorded even when no answer is scripted.
    colorRequests.push_back(initial);
    // An empty queue gives a default-constructed QColor, which is invalid.
    if (colors.empty())
        return {};
    const QColor c = colors.front();
    colors.pop_front();
    return c;
}

bool FakeDialogService::chooseFont(QWidget*, QFont& font)
{
    fontRequests.push_back(font);
    // An unscripted font dialog reports cancel and leaves the font as given.
    if (fonts.empty())
        return false;
    const bool b = fonts.front();
    fonts.pop_front();
    // A confirmed dialog with no fontChoices left keeps the caller's font unchanged.
    if (b && !fontChoices.empty()) {
        font = fontChoices.front();
        fontChoices.pop_front();
    }
    return b;
}

bool FakeDialogService::chooseFont(QWidget* parent, QFont& font, QColor& color)
{
    // The colour is recorded here and the font by the inner call, so both request lists grow; the
    // fonts queue decides confirmation for both overloads.
    fontColorRequests.push_back(color);
    const bool b = chooseFont(parent, font);
    if (b && !fontColors.empty()) {
        color = fontColors.front();
        fontColors.pop_front();
    }
    return b;
}

bool FakeDialogService::anyTextContains(const QString& fragment) const
{
    for (const auto& m : messages)
        if (m.text.contains(fragment))
            return true;
    return false;
}

namespace testenv {

QString adminPassword()
{
    // Lookup order is the environment variable, then build/fb-admin.env in the source tree, then
    // the system password file of the server.
    const QString env = qEnvironmentVariable("TAVRION_FB_ADMIN_PASSWORD");
    if (!env.isEmpty())
        return env;
    QFile f(sourcePath(QStringLiteral("build/fb-admin.env")));
    if (f.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith("TAVRION_FB_ADMIN_PASSWORD="))
                return QString::fromUtf8(line.mid(int(sizeof("TAVRION_FB_ADMIN_PASSWORD=")) - 1)).trimmed();
    }
    QFile sys(QStringLiteral("/etc/firebird/3.0/SYSDBA.password"));
    if (sys.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : sys.readAll().split('\n'))
            if (line.startsWith("ISC_PASSWORD="))
                return QString::fromUtf8(line.mid(13)).remove(QLatin1Char('"')).trimmed();
    }
    // Empty when no source has a password; UsersServer's setUp treats that as no server to test
    // against.
    return {};
}

bool serverAvailable()
{
    QTcpSocket s;
    // 3050 is the server's usual port; the probe waits up to kStateWaitMs for the connection.
    s.connectToHost(QStringLiteral("127.0.0.1"), 3050);
    return s.waitForConnected(kStateWaitMs);
}

QString serverScratchDir()
{
    // Static, so one folder serves the whole test program; it is created on the first call only.
    static QString dir;
    if (dir.isEmpty()) {
        dir = QDir::tempPath() + QStringLiteral("/tavrion-srv-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        QDir().mkpath(dir);
        ::chmod(QFile::encodeName(dir).constData(), 01777);
        // The lambda captures nothing because dir is static; the folder and its contents are
        // removed when the program exits.
        std::atexit([] { QDir(dir).removeRecursively(); });
    }
    return dir;
}

QString sourcePath(const QString& relative)
{
    QString root = qEnvironmentVariable("TAVRION_SOURCE_DIR");
    // The fallback is a build-time macro holding the source directory.
    if (root.isEmpty())
        root = QStringLiteral(TAVRION_SOURCE_DIR_FALLBACK);
    return root + QLatin1Char('/') + relative;
}

bool waitUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    // done() is checked before the clock, so a condition that already holds returns true even with
    // ms 0; otherwise events are processed in 10 ms steps.
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QTest::qWait(10);
    }
    return true;
}

bool waitExposed(QWidget* window) { return QTest::qWaitForWindowExposed(window, kStateWaitMs); }

bool waitActive(QWidget* window) { return QTest::qWaitForWindowActive(window, kStateWaitMs); }

QString shotPath(const QString& fileName)
{
    QString dir = qEnvironmentVariable("TAVRION_SHOTS");
    if (dir.isEmpty()) {
        // Static, so the temporary folder lives until the program ends and is removed then.
        static QTemporaryDir shots;
        dir = shots.path();
    }
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + fileName;
}

bool saveShot(const QImage& image, const QString& fileName) { return image.save(shotPath(fileName)); }

QString pngHex(int width, int height, const QColor& colour)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG"))
        return QString(); // an empty literal: the test's picture checks then fail
    return QString::fromLatin1(png.toHex());
}

bool saveShot(QWidget* window, const QString& fileName) { return saveShot(window->grab().toImage(), fileName); }

QVariant queryValue(const QString& database, const QStringList& params, const QString& sql)
{
    fb::Database db;
    db.setDatabaseName(database);
    db.setParams(params);
    db.open();
    fb::Transaction tr(db);
    fb::Statement st(db, tr);
    st.prepare(sql);
    st.execute();
    // The "<no row>" text lets a test compare against a value instead of receiving an invalid
    // QVariant.
    const QVariant v = st.fetch() ? st.value(0) : QVariant(QStringLiteral("<no row>"));
    // The cursor is closed before the commit ends the transaction.
    st.closeCursor();
    tr.commit();
    db.close();
    return v;
}

void executeStatements(const QString& database, const QStringList& params, const QStringList& statements,
                       bool ignoreErrors)
{
    fb::Database db;
    db.setDatabaseName(database);
    db.setParams(params);
    db.open();
    fb::Transaction tr(db);
    for (const QString& sql : statements) {
        try {
            // commitRetaining after each statement makes every statement that succeeded last, even
            // if a later one fails.
            db.executeImmediate(tr, sql);
            tr.commitRetaining();
        } catch (const fb::Error&) {
            if (!ignoreErrors)
                throw;
            // User management fails at commit; drop what the statement left pending.
            tr.rollbackRetaining();
        }
    }
    // A final commit ends the transaction before the connection is closed.
    tr.commit();
    db.close();
}
} // namespace testenv
