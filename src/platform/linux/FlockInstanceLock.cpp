/*
 * Holds the instance lock as a flock on an open file, which the kernel drops when the descriptor
 * closes, also when the process dies.
 */
#include "platform/linux/FlockInstanceLock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace veltrane::platform::linux_backend {

FlockInstanceLock::FlockInstanceLock(QString lockFilePath) : m_path(std::move(lockFilePath)) {}

FlockInstanceLock::~FlockInstanceLock()
{
    if (m_fd >= 0)
        close(m_fd);
}

int FlockInstanceLock::lockedDescriptor() const
{
    if (m_path.isEmpty())
        return -1;
    // Close-on-exec: programs we start must not inherit the lock.
    const int fd = open(QFile::encodeName(m_path).constData(),
                        O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool FlockInstanceLock::tryAcquire()
{
    // A second descriptor would conflict with our own flock, even within one process.
    if (m_fd >= 0)
        return true;
    m_fd = lockedDescriptor();
    return m_fd >= 0;
}

bool FlockInstanceLock::waitUntilFree(int timeoutMs)
{
    constexpr int PollMs = 50;
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (const int fd = lockedDescriptor(); fd >= 0) {
            // Probing takes the lock for a moment; closing gives it straight back.
            close(fd);
            return true;
        }
        // Checked after an attempt, so a timeout of 0 still tries once.
        if (deadline.hasExpired())
            return false;
        QThread::msleep(PollMs);
    }
}

} // namespace veltrane::platform::linux_backend
