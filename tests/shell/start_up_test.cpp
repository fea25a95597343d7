// Start-up: client library check, single instance, splash and please-wait window.
#include "TestSupport.h"

#include "core/FrontEnd.h"

#include "core/Routines.h"
#include "ui/PleaseWaitWindow.h"
#include "core/ProgramIdentity.h"
#include "shell/Splash.h"
#include "shell/StartUp.h"

#include <QApplication>
#include <QDate>
#include <QLocale>
#include <QTranslator>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLockFile>
#include <QProcess>
#include <QProgressBar>
#include <QScreen>
#include <QTemporaryDir>

TEST(ClientLibrary, VersionAcceptance)
{
    // Each case pairs a version string, as the client library reports it, with whether start-up
    // may go on with it; the table covers accepted and refused versions, an empty string and text
    // that is no version at all.
    const struct {
        const char* version;
        bool accepted;
    } cases[] = {
        {"2.1.3.18185", true},
        {"2.5.2.26539", true},
        {"WI-V2.5.1.26351", true},
        {"12.5.1", true},   // a plain substring test: "2.5." anywhere
        {"2.1.30.1", true}, // likewise "2.1.3"
        {"3.0.11.33703", true},
        {"4.0.4.3010", true},
        {"5.0.0.1306", true},
        {"3", true},
        {"2.1.2.18118", false},
        {"2.0.5.13206", false},
        {"1.5.6.5026", false},
        {"", false},
        {"abc", false},
        {"0.3.1", false},
    };
    // The version goes with each failed expectation, so a failure names the string that was judged
    // wrongly.
    for (const auto& c : cases)
        EXPECT_EQ(clientVersionAccepted(QString::fromLatin1(c.version)), c.accepted) << c.version;
}

TEST(ClientLibrary, RefusalShowsMessageAndReportsFailure)
{
    TempHome home;
    FakeDialogService dialogs;
    // An empty version is refused too, and the message still follows its fixed layout, with
    // nothing after "Kullanılan Sürüm : ".
    EXPECT_FALSE(CheckClientLibrary(QString()));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    const MessageRequest& m = dialogs.messages[0];
    EXPECT_EQ(m.text,
              QStringLiteral("Uyumsuz Firebird sürümü : \r\nKullanılan Sürüm : \r\nGerekli Sürüm : 2.1.3.xxxx"));
    EXPECT_EQ(m.caption, QStringLiteral("Bilgi"));
    EXPECT_EQ(m.buttons, int(MbOk));

    // The collected message is cleared, so the next refusal must add exactly one message of its
    // own.
    dialogs.messages.clear();
    EXPECT_FALSE(CheckClientLibrary(QStringLiteral("2.0.5.13206")));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // The version passed in appears after "Kullanılan Sürüm : ", ended by the same "\r\n" break as
    // the other lines.
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("Kullanılan Sürüm : 2.0.5.13206\r\n")));
}

TEST(ClientLibrary, InstalledClientIsAcceptedSilently)
{
    FakeDialogService dialogs;
    // The installed library's version is read first, so a failure at the next check can print what
    // was actually found.
    const QString version = GetProductVersion();
    EXPECT_FALSE(version.isEmpty());
    // With no argument the check judges the installed client; an accepted one shows no message at
    // all.
    EXPECT_TRUE(CheckClientLibrary()) << version.toStdString();
    EXPECT_TRUE(dialogs.messages.empty());
}

// ---------------------------------------------------------------- single instance

namespace {
// The text a QLockFile of this process writes, with its first line (the owner's pid) replaced.
QByteArray lockContentWithPid(const QString& folder, qint64 pid)
{
    const QString probe = folder + QStringLiteral("/probe.lock");
    QLockFile lock(probe);
    EXPECT_TRUE(lock.tryLock(0));
    QFile f(probe);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray content = f.readAll();
    f.close();
    // Unlocking removes the probe, so only the returned bytes remain and no second lock stays in
    // the folder.
    lock.unlock();
    // Only the first line is swapped. For example, if the probe holds "4711\n…" and pid is 99, the
    // result is "99\n…", with the rest of this process's own lock text kept.
    const int nl = int(content.indexOf('\n'));
    return QByteArray::number(pid) + content.mid(nl);
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    // Truncate makes the file hold exactly the given bytes, even where a lock file already
    // existed.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}
} // namespace

TEST(SingleInstanceTest, SecondCopyIsRefusedUntilFirstEnds)
{
    QTemporaryDir dir;
    FakeDialogService dialogs;
    // The first copy is held by pointer so it can be destroyed partway through the test, which
    // releases its lock.
    auto first = std::make_unique<SingleInstance>(QString(), dir.path());
    EXPECT_TRUE(QFileInfo(first->lockFilePath()).fileName().startsWith(QStringLiteral("Tavrion")));
    ASSERT_TRUE(EnsureSingleInstance(*first));
    EXPECT_TRUE(dialogs.messages.empty());

    SingleInstance second(QString(), dir.path());
    EXPECT_FALSE(EnsureSingleInstance(second));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("MERVATON Tavrion şu an sistemde çalışmaktadır!.."));
    EXPECT_EQ(dialogs.messages[0].caption, ApplicationTitle() + QStringLiteral(" - Bilgi"));
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Information);

    // Destroying the first copy gives up the lock, so a third copy in the same folder can take it.
    first.reset(); // the first copy ends
    SingleInstance third(QString(), dir.path());
    EXPECT_TRUE(EnsureSingleInstance(third));
    // Still one message: the third start added none.
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

TEST(SingleInstanceTest, LockOfCrashedCopyIsTakenOver)
{
    QTemporaryDir dir;
    QProcess gone;
    // A process that has already exited supplies a pid that is no longer running, as after a
    // crash.
    gone.start(QStringLiteral("true"), {});
    ASSERT_TRUE(gone.waitForStarted(-1));
    const qint64 deadPid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished(-1));

    SingleInstance instance(QString(), dir.path());
    writeFile(instance.lockFilePath(), lockContentWithPid(dir.path(), deadPid));
    EXPECT_TRUE(instance.tryAcquire());
    EXPECT_TRUE(instance.owned());
}

TEST(SingleInstanceTest, LongRunningCopyKeepsItsLock)
{
    // A copy that has run for an hour still owns its lock: age alone makes no lock stale.
    QTemporaryDir dir;
    SingleInstance instance(QString(), dir.path());
    // The lock names this test process, which is alive, so the lock has a live owner.
    writeFile(instance.lockFilePath(), lockContentWithPid(dir.path(), QCoreApplication::applicationPid()));
    QFile f(instance.lockFilePath());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The file time is set after the write; otherwise writing would give it a fresh time again.
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    f.close();
    EXPECT_FALSE(instance.tryAcquire());
}

TEST(SingleInstanceTest, UnusableLockFolderDoesNotBlockStart)
{
    QTemporaryDir dir;
    const QString notAFolder = dir.filePath(QStringLiteral("plain-file"));
    writeFile(notAFolder, "x");
    // The lock folder is really a plain file, so no lock can be created there.
    SingleInstance instance(QString(), notAFolder);
    EXPECT_TRUE(instance.tryAcquire());
    // Start-up goes on without holding any lock: tryAcquire succeeds but owned stays false.
    EXPECT_FALSE(instance.owned());
}

// ---------------------------------------------------------------- splash and please-wait window

namespace {
QPoint screenCentred(const QSize& size)
{
    const QRect g = QGuiApplication::primaryScreen()->geometry();
    // Integer halves of the spare space. For example, a 1920×1080 screen at (0,0) and a 442×200
    // window give (739, 440).
    return {g.x() + (g.width() - size.width()) / 2, g.y() + (g.height() - size.height()) / 2};
}
} // namespace

TEST(Splash, Layout)
{
    SplashWindow splash;
    EXPECT_EQ(splash.objectName(), QStringLiteral("SplashF"));
    EXPECT_EQ(splash.size(), QSize(442, 200));
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(splash.pos(), screenCentred(splash.size()));
    EXPECT_EQ(splash.findChild<QLabel*>(QStringLiteral("LabelPrg"))->text(), QStringLiteral("Tavrion"));
    EXPECT_EQ(splash.findChild<QLabel*>(QStringLiteral("LabelSrm"))->text(), QStringLiteral("s1.02.08f"));
    auto* gauge = splash.findChild<QProgressBar*>(QStringLiteral("Gauge1"));
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->maximum(), 3);
    EXPECT_EQ(gauge->value(), 0);
    EXPECT_FALSE(gauge->isTextVisible());
}

TEST(Splash, StartUpStepsMoveTheGaugeAndFreeTheSplash)
{
    std::vector<int> seen;
    // The values read inside the two steps, 1 then 2, show that the gauge moves forward before
    // each step runs.
    RunWithSplash(
        [&] {
            ASSERT_NE(SplashInstance, nullptr);
            EXPECT_TRUE(SplashInstance->isVisible());
            seen.push_back(SplashInstance->startupProgressBar->value());
        },
        [&] { seen.push_back(SplashInstance->startupProgressBar->value()); }, 0);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(SplashInstance, nullptr);

    // A failing creation step reaches the caller and leaves no splash behind.
    EXPECT_THROW(RunWithSplash([] {}, [] { throw std::runtime_error("AnaF"); }, 0), std::runtime_error);
    EXPECT_EQ(SplashInstance, nullptr);
}

TEST(PleaseWait, CaptionIsRefreshedOnEveryShow)
{
    QString caption = QStringLiteral("MERVATON Tavrion s1.02.08f");
    // The lambda captures caption by reference, so changing it later changes what the next show
    // reads.
    SetMainWindowCaptionSource([&] { return caption; });
    {
        PleaseWaitWindow w;
        EXPECT_EQ(w.objectName(), QStringLiteral("IslemF"));
        EXPECT_EQ(w.size(), QSize(286, 131));
        EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
        // The window is disabled, so it takes no input while it is shown.
        EXPECT_FALSE(w.isEnabled());
        EXPECT_EQ(w.pleaseWaitLabel->text(), QStringLiteral("Lütfen Bekleyiniz..."));

        w.show();
        EXPECT_EQ(w.captionLabel->text(), caption);
        EXPECT_EQ(w.pos(), screenCentred(w.size()));
        w.hide();
        caption = QStringLiteral("MERVATON Tavrion s1.02.08f - [YETKILI]");
        w.show();
        EXPECT_EQ(w.captionLabel->text(), caption);
    }
    // The source is cleared before the captured local ends, so later callers cannot reach it; the
    // caption then falls back to the program's own main caption.
    SetMainWindowCaptionSource(nullptr);
    EXPECT_EQ(MainWindowCaption(), ProgramIdentity::mainCaption());
}

TEST(StartUpLanguage, TurkishWhateverTheSystemLanguage)
{
    // As under LANG=C.UTF-8, before the test program's own start-up loaded the translations.
    QLocale::setDefault(QLocale::c());
    delete qApp->findChild<QTranslator*>(QStringLiteral("qtbase_tr"));
    ASSERT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("İptal"));
    UseTurkishLanguage(*static_cast<QApplication*>(QCoreApplication::instance()));
    auto* translator = qApp->findChild<QTranslator*>(QStringLiteral("qtbase_tr"));
    EXPECT_EQ(QLocale().name(), QStringLiteral("tr_TR"));
    EXPECT_EQ(QLocale().monthName(3), QStringLiteral("Mart"));
    // The Turkish short date format is day.month.year, with two-digit day and month.
    EXPECT_EQ(QLocale().toString(QDate(2026, 3, 15), QLocale::ShortFormat), QStringLiteral("15.03.2026"));
    // This is checked after the locale checks, so those results are still reported when Qt's
    // translation files are missing.
    ASSERT_NE(translator, nullptr) << "Qt's Turkish translations are not installed";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("İptal"));
    // Loaded once, however often it runs.
    UseTurkishLanguage(*static_cast<QApplication*>(QCoreApplication::instance()));
    // A second call leaves one translator with this name instead of adding another.
    EXPECT_EQ(qApp->findChildren<QTranslator*>(QStringLiteral("qtbase_tr")).size(), 1);
}
