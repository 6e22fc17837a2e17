#include "files/TemporaryFileRegister.h"

#include "app/StateFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

using namespace Qt::StringLiterals;

namespace veltrane::files {
namespace {

constexpr QStringView RegisterPrefix = u"cp.part.";
constexpr quint32 RegisterMaxNumber = 999999999;
constexpr int CreateAttempts = 100;
// Each listed path ends with a zero, which no path holds.
constexpr char RecordEnd = '\0';

// A folder that only the user may write to: a register in it was written by the user's own runs.
bool isPrivateFolder(const QString& folder)
{
    struct stat info {};
    return ::stat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool isRegisterName(QStringView name)
{
    if (!name.startsWith(RegisterPrefix))
        return false;
    const QStringView number = name.sliced(RegisterPrefix.size());
    return !number.isEmpty() && number.size() <= 9 &&
           std::all_of(number.begin(), number.end(), [](QChar c) { return c.isDigit(); });
}

// Removes the listed path while its last name is a transfer's temporary name and it is no folder.
void removePartialCopy(const QByteArray& path)
{
    const QString name = QString::fromUtf8(path.sliced(path.lastIndexOf('/') + 1));
    struct stat info {};
    if (path.startsWith('/') && isTransferTemporaryName(name) &&
        ::lstat(path.constData(), &info) == 0 && !S_ISDIR(info.st_mode))
        ::unlink(path.constData());
}

// Reads the register record by record, so that a long run's register costs no more memory than
// its longest path.
void removeListed(int fd)
{
    QByteArray pending;
    std::array<char, 64 * 1024> chunk{};
    for (;;) {
        const ssize_t count = ::read(fd, chunk.data(), chunk.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return;
        pending.append(chunk.data(), count);
        qsizetype start = 0;
        for (qsizetype end; (end = pending.indexOf(RecordEnd, start)) >= 0; start = end + 1)
            removePartialCopy(pending.sliced(start, end - start));
        pending.remove(0, start);
    }
}

} // namespace

TemporaryFileRegister::TemporaryFileRegister(const QString& folder)
{
    if (!isPrivateFolder(folder))
        return;
    for (int attempt = 0; attempt < CreateAttempts && m_fd < 0; ++attempt) {
        const QString name =
            RegisterPrefix.toString() +
            QString::number(QRandomGenerator::global()->bounded(quint64(RegisterMaxNumber) + 1));
        const QByteArray path = QFile::encodeName(QDir(folder).filePath(name));
        m_fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      S_IRUSR | S_IWUSR);
        if (m_fd >= 0)
            m_path = path;
        else if (errno != EEXIST)
            return;
    }
    // The lock tells a later run that this one is still going.
    if (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_fd);
        m_fd = -1;
        ::unlink(m_path.constData());
    }
}

TemporaryFileRegister::~TemporaryFileRegister()
{
    if (m_fd < 0)
        return;
    ::unlink(m_path.constData());
    ::close(m_fd);
}

void TemporaryFileRegister::creating(const QString& path)
{
    if (m_fd < 0)
        return;
    // Not synced: a kill keeps what was written, and a kill is what the register is for.
    const QByteArray record = QFile::encodeName(path) + RecordEnd;
    app::writeAll(m_fd, record);
}

void TemporaryFileRegister::removeLeftovers(const QString& folder)
{
    if (!isPrivateFolder(folder))
        return;
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList({RegisterPrefix.toString() + u'*'}, QDir::Files | QDir::Hidden)) {
        if (!isRegisterName(name))
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info {};
        // A run that still holds its lock is going on.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            removeListed(fd);
            ::unlink(path.constData());
        }
        ::close(fd);
    }
}

} // namespace veltrane::files
