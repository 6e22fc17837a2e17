/*
 * Turns signals into Qt events through a socket pair: the handler writes one byte to one end, and
 * a notifier on the other end emits received() from the event loop, where ordinary code may run.
 * The write end is kept in a process-wide variable because a signal handler gets no object.
 */
#include "app/TerminationSignals.h"

#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

namespace veltrane::app {
namespace {

// The write end used by the handler; one watcher per process.
int g_signalWriteFd = -1;

void onSignal(int)
{
    if (g_signalWriteFd < 0)
        return;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(g_signalWriteFd, &byte, 1);
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds) != 0)
        return;
    g_signalWriteFd = m_writeFd = fds[0];
    m_readFd = fds[1];
    m_notifier = new QSocketNotifier(m_readFd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this, fd = fds[1]] {
        char buffer[16];
        // Drains the non-blocking socket, so signals that arrived close together end in one
        // received().
        while (read(fd, buffer, sizeof buffer) > 0) {
        }
        Q_EMIT received();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    // The default actions come back before the descriptors close, so the handler cannot write to a
    // closed one.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
    if (m_writeFd >= 0) {
        g_signalWriteFd = -1;
        delete m_notifier;
        close(m_writeFd);
        close(m_readFd);
    }
}

} // namespace veltrane::app
