/*
 * Sends one byte array into a pipe whenever a notifier reports room. writeAvailable() writes until
 * the pipe is full and leaves the rest, counted by m_written, for the next activation. Completion,
 * a write error and the patience timer all lead to finish(), which closes the descriptor and emits
 * `finished`; destruction before that closes it without the signal.
 */
#include "platform/wayland/PipeWriter.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace veltrane::platform::wayland {
namespace {

// Each write hands the pipe at most this much, so that one reader cannot hold the event loop.
constexpr qsizetype ChunkBytes = 1 << 20;

} // namespace

PipeWriter::PipeWriter(int fd, QByteArray bytes, QObject* parent)
    : QObject(parent), m_fd(fd), m_bytes(std::move(bytes))
{
    // F_SETFL replaces the status flags, so the present ones are read first and kept.
    const int flags = ::fcntl(m_fd, F_GETFL);
    ::fcntl(m_fd, F_SETFL, flags | O_NONBLOCK);
    m_writable = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Write);
    connect(m_writable.get(), &QSocketNotifier::activated, this, &PipeWriter::writeAvailable);
    m_patience.setSingleShot(true);
    connect(&m_patience, &QTimer::timeout, this, &PipeWriter::finish);
    m_patience.start(Patience);
}

PipeWriter::~PipeWriter()
{
    m_writable.reset();
    if (m_fd >= 0)
        ::close(m_fd);
}

void PipeWriter::writeAvailable()
{
    while (m_written < m_bytes.size()) {
        const qsizetype size = std::min(ChunkBytes, m_bytes.size() - m_written);
        const ssize_t put = ::write(m_fd, m_bytes.constData() + m_written, std::size_t(size));
        if (put > 0) {
            m_written += put;
            // Progress earns more time: only a reader that stalls is dropped.
            m_patience.start(Patience);
            continue;
        }
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // Other errors, such as EPIPE once the reading end is closed, give up the unwritten rest.
        break;
    }
    finish();
}

void PipeWriter::finish()
{
    m_writable.reset();
    m_patience.stop();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    Q_EMIT finished();
}

} // namespace veltrane::platform::wayland
