// Start-up: client library check, one running copy, splash while the data module and the main
// window are created, then the message loop. The login runs at the main window's first activation.
#include "data/DataModule.h"
#include "fb/ClientSignals.h"
#include "fb/EmbeddedLock.h"
#include "shell/MainWindow.h"
#include "shell/Application.h"
#include "core/ProgramIdentity.h"
#include "shell/SignalCloser.h"
#include "shell/Splash.h"
#include "shell/StartUp.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QScreen>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

QElapsedTimer g_clock;

bool envFlag(const char* name) { return qEnvironmentVariable(name) == QLatin1String("1"); }

// Reports, once, how long the program took to put the login window on screen.
class LoginShownTimer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("K_PasswordF")) {
            std::fprintf(stderr, "tavrion: giriş penceresi %lld ms\n", static_cast<long long>(g_clock.elapsed()));
            std::fflush(stderr);
            qApp->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

void timing(const char* step)
{
    if (envFlag("TAVRION_STARTUP_TIMING"))
        std::fprintf(stderr, "tavrion: %s %lld ms\n", step, static_cast<long long>(g_clock.elapsed()));
}

} // namespace

int main(int argc, char** argv)
{
    // Answered before any application object, so that it needs no display.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--version") == 0) {
            const QString line = QStringLiteral("tavrion (%1) %2\n")
                                     .arg(ProgramIdentity::ProductName, ProgramIdentity::displayVersion());
            std::fputs(line.toUtf8().constData(), stdout);
            return 0;
        }
    g_clock.start();
    TavrionApplication app(argc, argv);
    std::unique_ptr<DataModule> dataModule;
    std::unique_ptr<MainWindow> mainWindow;
    bool endRequested = false;
    // The desktop session ending (or Ctrl+C) closes the program as its main window closes, without
    // the "Kapat" question: open dialogs are dismissed, settings written, the connection closed.
    SignalCloser signalCloser([&](int) {
        endRequested = true;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible())
                dialog->done(QDialog::Rejected);
        if (mainWindow && mainWindow->isVisible())
            mainWindow->close();
        else
            QCoreApplication::quit();
    });
    fb::KeepConnectionsOnSignals();
    fb::ChooseEmbeddedLockFolder();
    UseTurkishLanguage(app);
    if (envFlag("TAVRION_STARTUP_TIMING"))
        app.installEventFilter(new LoginShownTimer(&app));

    if (!CheckClientLibrary())
        return 0;
    timing("istemci kitaplığı");
    SingleInstance instance;
    if (!EnsureSingleInstance(instance))
        return 0;
    ApplyProgramIdentity();

    RunWithSplash(
        [&] {
            dataModule = std::make_unique<DataModule>();
            timing("veri modülü");
        },
        [&] {
            mainWindow = std::make_unique<MainWindow>();
            timing("ana pencere");
        },
        envFlag("TAVRION_NO_SPLASH_DELAY") ? 0 : 1500);
    timing("açılış penceresi kapandı");
    if (endRequested)
        return 0;

    // The program ends with its main window, whatever other windows are still open.
    QObject::connect(mainWindow.get(), &MainWindow::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // Without a window manager nothing maximises the window; it starts at the screen's size then.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        mainWindow->setGeometry(screen->availableGeometry());
    mainWindow->showMaximized();
    const int rc = app.exec();
    mainWindow.reset();
    dataModule.reset();
    return rc;
}
