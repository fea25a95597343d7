#pragma once
// TAVRION_HOME pointed at a fresh temporary folder for the lifetime of the object, so the
// program folders resolve without a QCoreApplication.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TempHome {
public:
    TempHome() : m_hadOld(qEnvironmentVariableIsSet("TAVRION_HOME")), m_old(qgetenv("TAVRION_HOME"))
    {
        qputenv("TAVRION_HOME", m_dir.path().toLocal8Bit());
    }
    ~TempHome()
    {
        if (m_hadOld)
            qputenv("TAVRION_HOME", m_old);
        else
            qunsetenv("TAVRION_HOME");
    }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    QString path() const { return m_dir.path() + QLatin1Char('/'); } // with trailing '/'

private:
    QTemporaryDir m_dir;
    bool m_hadOld;
    QByteArray m_old;
};
