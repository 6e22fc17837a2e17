#include "update/ReleaseFiles.h"

#include "app/StateFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace veltrane::update {
namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_fd; }
    // Closes it, reporting whether everything written reached the file.
    bool close() { return ::close(std::exchange(m_fd, -1)) == 0; }

private:
    int m_fd;
};

} // namespace

bool writeNewFile(const QString& path, QByteArrayView bytes, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    ::unlink(name.constData());
    Descriptor file(::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                           S_IRUSR | S_IWUSR));
    if (file.get() < 0)
        return false;
    // The mode is set after the content, so no one runs a half-written program.
    if (app::writeAll(file.get(), bytes) && ::fchmod(file.get(), mode) == 0 &&
        ::fsync(file.get()) == 0 && file.close())
        return true;
    ::unlink(name.constData());
    return false;
}

std::optional<QByteArray> readRegularFile(const QString& path, qint64 limit, Links links)
{
    const int noFollow = links == Links::Refuse ? O_NOFOLLOW : 0;
    // Opening a FIFO does not wait for a writer; it is refused below as no regular file.
    const Descriptor file(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | noFollow));
    struct stat facts {};
    if (file.get() < 0 || ::fstat(file.get(), &facts) != 0 || !S_ISREG(facts.st_mode) ||
        facts.st_size > limit)
        return std::nullopt;
    QByteArray content;
    content.reserve(static_cast<qsizetype>(facts.st_size));
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return content;
        // A file that grows while it is read is held to the same limit.
        if (content.size() + got > limit)
            return std::nullopt;
        content.append(chunk, got);
    }
}

} // namespace veltrane::update
