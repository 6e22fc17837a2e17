/*
 * Counts opens and finished writes of one file with inotify. The constructor sets the watch;
 * events then queue in the kernel until either counter is asked for, and that call drains the
 * queue into both counters, so asking for one loses nothing of the other.
 */
#include "FileWatch.h"

#include <QFile>

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>

namespace veltrane::e2e {

FileWatch::FileWatch(const QString& path) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (m_fd >= 0)
        m_watch =
            inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN | IN_CLOSE_WRITE);
}

FileWatch::~FileWatch()
{
    if (m_fd >= 0)
        close(m_fd);
}

int FileWatch::opens()
{
    readEvents();
    return m_opens;
}

int FileWatch::writes()
{
    readEvents();
    return m_writes;
}

void FileWatch::readEvents()
{
    if (m_watch < 0)
        return;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t length = read(m_fd, buffer, sizeof buffer);
        // The descriptor is non-blocking: an empty queue makes read() return -1, which ends the
        // loop.
        if (length <= 0)
            return;
        for (ssize_t offset = 0; offset < length;) {
            inotify_event event;
            std::memcpy(&event, buffer + offset, sizeof event);
            if (event.mask & IN_OPEN)
                ++m_opens;
            if (event.mask & IN_CLOSE_WRITE)
                ++m_writes;
            // Events vary in size: a fixed header, then `len` bytes of name.
            offset += static_cast<ssize_t>(sizeof event + event.len);
        }
    }
}

} // namespace veltrane::e2e
