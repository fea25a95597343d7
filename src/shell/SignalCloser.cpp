/*
 * Turns SIGTERM, SIGINT and SIGHUP into a callback on the event loop. The handler writes the
 * signal number as one byte into one end of a socket pair, and a QSocketNotifier on the other end
 * reads that byte and calls the callback. The pair and the handlers are process-wide, so only one
 * instance can own them at a time.
 */
#include "shell/SignalCloser.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_fds[2] = {-1, -1};
const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

void onSignal(int sig)
{
    // Only async-signal-safe work here: one byte naming the signal.
    const char c = char(sig);
    const ssize_t n = ::write(g_fds[0], &c, 1);
    (void)n;
}
} // namespace

SignalCloser::SignalCloser(std::function<void(int)> callback, QObject* parent)
    : QObject(parent), m_onSignal(std::move(callback))
{
    // If another instance already owns the pair, or socketpair fails, the constructor returns with
    // no notifier and installed() stays false.
    if (g_fds[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_fds) != 0)
        return;
    ::fcntl(g_fds[0], F_SETFL, ::fcntl(g_fds[0], F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalCloser::readSignal);
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    m_installed = true;
    for (int sig : kSignals)
        if (::sigaction(sig, &sa, nullptr) != 0)
            m_installed = false;
}

SignalCloser::~SignalCloser()
{
    if (!m_notifier)
        return;
    struct sigaction sa = {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    for (int sig : kSignals)
        ::sigaction(sig, &sa, nullptr);
    ::close(g_fds[0]);
    ::close(g_fds[1]);
    // Resetting the descriptors lets a later instance install again.
    g_fds[0] = g_fds[1] = -1;
}

void SignalCloser::readSignal()
{
    char c = 0;
    if (::read(g_fds[1], &c, 1) == 1 && m_onSignal)
        m_onSignal(int(c));
}
