// The program run as a process: the end of the desktop session (SIGTERM), Ctrl+C (SIGINT) and a
// closed terminal (SIGHUP) close it the way its main window closes.
#include "TestSupport.h"

#include "core/Routines.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Starts tavrion headless on a fresh program folder; with a remembered password it logs in by
// itself, as the administrator of the embedded database.
class RunningProgram {
public:
    explicit RunningProgram(bool rememberPassword)
    {
        QDir().mkpath(home.path() + "Data/Ini");
        QFile ini(iniPath());
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[TAnaF]\nServerClient=True\n");
        if (rememberPassword)
            ini.write(("PWDHAT=True\nUSERPWD=" + ScrambleText("x", true) + "\n").toUtf8());
        ini.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TAVRION_HOME", home.path());
        // The single-instance lock in a folder of its own: another copy of the program running on
        // the machine (another test program's) must not stop this one at its start.
        const QString runtime = home.path() + "run";
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert("XDG_RUNTIME_DIR", runtime);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TAVRION_STARTUP_TIMING", "1");
        env.insert("TAVRION_NO_SPLASH_DELAY", "1");
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(TAVRION_PATH), QStringList());
    }
    ~RunningProgram()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(-1);
        }
    }

    QString iniPath() const { return home.path() + "Data/Ini/Ayar.Ini"; }

    // Waits for a line of the program's start-up report; false when the program ended without it.
    bool waitFor(const QByteArray& line)
    {
        while (!output.contains(line) && process.state() != QProcess::NotRunning) {
            process.waitForReadyRead(-1);
            output += process.readAll();
        }
        output += process.readAll();
        return output.contains(line);
    }

    TempHome home;
    QProcess process;
    QByteArray output;
};

TEST(SignalShutdown, EachSignalClosesTheProgramAndKeepsItsSettings)
{
    const struct {
        int signal;
        const char* name;
        bool loggedIn;
    } cases[] = {{SIGTERM, "SIGTERM", true},
                 {SIGINT, "SIGINT", true},
                 {SIGHUP, "SIGHUP", true},
                 {SIGTERM, "SIGTERM at the login", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunningProgram program(c.loggedIn);
        if (c.loggedIn) {
            ASSERT_TRUE(program.waitFor("tavrion: oturum açıldı")) << program.output.toStdString();
            // Written again only if the close saves it.
            ASSERT_TRUE(QFile::remove(program.iniPath()));
        } else {
            ASSERT_TRUE(program.waitFor("tavrion: giriş penceresi")) << program.output.toStdString();
        }
        QElapsedTimer t;
        t.start();
        ::kill(pid_t(program.process.processId()), c.signal);
        ASSERT_TRUE(program.process.waitForFinished(-1)) << "did not end after " << c.name;
        const qint64 ms = t.elapsed();
        RecordProperty(std::string("ms_to_exit_") + c.name, int(ms));
        EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.process.exitCode(), 0);
        QFile ini(program.iniPath());
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly)) << "settings not written at the close";
        const QByteArray text = ini.readAll();
        EXPECT_TRUE(text.contains("ServerClient=True")) << text.toStdString();
        if (c.loggedIn) {
            EXPECT_TRUE(text.contains("PWDHAT=True")) << text.toStdString();
        }
    }
}

} // namespace
