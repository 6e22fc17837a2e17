#include "app/StateFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

using namespace Qt::StringLiterals;

namespace veltrane::app {

namespace {

// The random part of a temporary file's name, after the target's name and a dot.
constexpr qsizetype RandomLength = 6;
constexpr int CreateAttempts = 100;
constexpr mode_t OwnerOnly = S_IRUSR | S_IWUSR;
// A copy holds this much of the file in memory at a time.
constexpr qsizetype CopyChunkSize = 256 * 1024;

bool isTemporaryNameOf(QStringView name, const QSet<QString>& targets)
{
    const qsizetype stem = name.size() - RandomLength - 1;
    if (stem <= 0 || name.at(stem) != u'.')
        return false;
    for (const QChar c : name.sliced(stem + 1)) {
        if (c.unicode() > 127 || !c.isLetterOrNumber())
            return false;
    }
    return targets.contains(name.first(stem).toString());
}

QByteArray randomLettersAndDigits()
{
    static constexpr char Alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray letters(RandomLength, '\0');
    for (char& c : letters)
        c = Alphabet[QRandomGenerator::global()->bounded(int(sizeof(Alphabet) - 1))];
    return letters;
}

// The folder's entry of a renamed file reaches the device only with the folder itself.
void syncFolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? path.first(slash) : QByteArray(slash == 0 ? "/" : ".");
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // Some file systems cannot sync a folder; the file itself is on the device already.
    static_cast<void>(::fsync(fd));
    ::close(fd);
}

// A regular file opened for reading, with its size at the open; fd is -1 when there is none.
struct OpenedFile {
    int fd = -1;
    qint64 size = 0;
};

// The regular file at `name`, opened for reading. The name is looked at first, so that a FIFO or
// device in the file's place is never opened; the open neither follows a link nor waits should
// the name have become a FIFO since, and what it opened must be the file looked at.
OpenedFile openRegularFile(const QByteArray& name)
{
    struct stat seen {};
    if (::lstat(name.constData(), &seen) != 0 || !S_ISREG(seen.st_mode))
        return {};
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != seen.st_dev ||
        opened.st_ino != seen.st_ino) {
        ::close(fd);
        return {};
    }
    return {fd, static_cast<qint64>(opened.st_size)};
}

// Bytes read into `into`: 0 at the end of the file, -1 on an error.
ssize_t readSome(int fd, char* into, size_t size)
{
    ssize_t count = 0;
    do {
        count = ::read(fd, into, size);
    } while (count < 0 && errno == EINTR);
    return count;
}

} // namespace

ReplacingFile::ReplacingFile(const QString& path, Durability durability)
    : m_path(QFile::encodeName(path)), m_durability(durability)
{}

ReplacingFile::~ReplacingFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
}

bool ReplacingFile::open()
{
    for (int attempt = 0; attempt < CreateAttempts && m_fd < 0; ++attempt) {
        const QByteArray name = m_path + '.' + randomLettersAndDigits();
        // Exclusive creation never follows a link or reuses a file someone else put there.
        m_fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      OwnerOnly);
        if (m_fd >= 0)
            m_temporary = name;
        else if (errno != EEXIST)
            break;
    }
    // The umask may have taken bits away; state files are always private and writable.
    m_failed = m_fd < 0 || ::fchmod(m_fd, OwnerOnly) != 0;
    return !m_failed;
}

bool ReplacingFile::write(QByteArrayView bytes)
{
    m_failed = m_failed || m_fd < 0 || !writeAll(m_fd, bytes);
    return !m_failed;
}

bool ReplacingFile::commit()
{
    if (m_failed || m_fd < 0)
        return false;
    const bool synced = m_durability != Durability::Synced || ::fsync(m_fd) == 0;
    const bool closed = ::close(m_fd) == 0;
    m_fd = -1;
    // rename(2) replaces the target in one step, and a link there rather than what it points to.
    if (!synced || !closed || ::rename(m_temporary.constData(), m_path.constData()) != 0)
        return false;
    m_temporary.clear();
    if (m_durability == Durability::Synced)
        syncFolderOf(m_path);
    return true;
}

void removeUnfinishedReplacements(const QString& folder, const QSet<QString>& targets)
{
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (isTemporaryNameOf(name, targets))
            QFile::remove(dir.filePath(name));
    }
}

bool writeStateFile(const QString& path, QByteArrayView bytes, Durability durability)
{
    ReplacingFile file(path, durability);
    return file.open() && file.write(bytes) && file.commit();
}

bool openStateFile(QFile& file, const QString& path)
{
    const int fd = openRegularFile(QFile::encodeName(path)).fd;
    if (fd < 0)
        return false;
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    return false;
}

bool copyStateFile(const QString& from, const QString& to, Durability durability)
{
    const int fd = openRegularFile(QFile::encodeName(from)).fd;
    if (fd < 0)
        return false;
    ReplacingFile copy(to, durability);
    bool copied = copy.open();
    QByteArray chunk(CopyChunkSize, Qt::Uninitialized);
    while (copied) {
        const ssize_t count = readSome(fd, chunk.data(), static_cast<size_t>(chunk.size()));
        if (count == 0)
            break;
        copied = count > 0 && copy.write({chunk.constData(), static_cast<qsizetype>(count)});
    }
    ::close(fd);
    return copied && copy.commit();
}

std::optional<QByteArray> readStateFile(const QString& path, qint64 maxBytes)
{
    const OpenedFile file = maxBytes < 0 ? OpenedFile{} : openRegularFile(QFile::encodeName(path));
    if (file.fd < 0)
        return std::nullopt;
    std::optional<QByteArray> bytes;
    if (file.size <= maxBytes)
        bytes.emplace();
    // Read in chunks rather than trusting the size seen at the open: the file may grow meanwhile.
    std::array<char, 16 * 1024> chunk{};
    while (bytes) {
        const ssize_t count = readSome(file.fd, chunk.data(), chunk.size());
        if (count == 0)
            break;
        if (count < 0 || bytes->size() + count > maxBytes)
            bytes.reset();
        else
            bytes->append(chunk.data(), static_cast<qsizetype>(count));
    }
    ::close(file.fd);
    return bytes;
}

bool writeAll(int fd, QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const ssize_t written = ::write(fd, bytes.data(), static_cast<size_t>(bytes.size()));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes = bytes.sliced(written);
    }
    return true;
}

} // namespace veltrane::app
