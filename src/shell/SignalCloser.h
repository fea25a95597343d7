#pragma once
// SIGTERM, SIGINT and SIGHUP end the program the way its main window closes: the handler only
// wakes the event loop, which then runs the callback on the user-interface thread.
#include <QObject>

#include <functional>

class QSocketNotifier;

class SignalCloser : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; install before the database client is first used, so that the
    // client's own handlers chain to these.
    explicit SignalCloser(std::function<void(int signal)> onSignal, QObject* parent = nullptr);
    ~SignalCloser() override;

    bool installed() const { return m_installed; }

private:
    void readSignal();

    std::function<void(int)> m_onSignal;
    QSocketNotifier* m_notifier = nullptr;
    bool m_installed = false;
};
