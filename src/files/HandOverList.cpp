/*
 * Turns a list of lines into bytes and back, and keeps such a list in a file that one side creates
 * under a random name and another reads by path. Creating makes the folder first, encodes the
 * lines, then tries names until an exclusive open succeeds; reading loads the whole file and
 * passes it to the decoder. Failures travel back as the system's error text, not as exceptions.
 */
#include "files/HandOverList.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QStringDecoder>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace veltrane::files {
namespace {

constexpr char utf8Bom[] = "\xEF\xBB\xBF";

QString systemError(int code)
{
    return qt_error_string(code);
}

// Creates `path` and every missing folder above it, each readable by the owner only. Returns the
// system's error text, empty on success.
QString makeOwnerFolder(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    QByteArray native = clean.toUtf8();
    struct stat info {};
    if (::stat(native.constData(), &info) == 0)
        return S_ISDIR(info.st_mode) ? QString() : systemError(ENOTDIR);
    const qsizetype slash = clean.lastIndexOf(u'/');
    // Recursion ends at a folder directly below the root, where the slash is at 0, or at a name
    // without a slash.
    if (slash > 0) {
        const QString error = makeOwnerFolder(clean.left(slash));
        if (!error.isEmpty())
            return error;
    }
    // EEXIST is success here, as another process may make the folder between the stat and this
    // call.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return systemError(errno);
    return {};
}

// Writes all of `bytes` to `fd`; returns 0 or the errno of the failure.
int writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // A write may take fewer bytes than asked, so the loop goes on from the first unwritten
        // one.
        data += written;
        left -= written;
    }
    return 0;
}

} // namespace

QByteArray encodeHandOverList(const QStringList& lines)
{
    QByteArray bytes(utf8Bom);
    for (const QString& line : lines) {
        bytes.append(line.toUtf8());
        bytes.append("\r\n");
    }
    return bytes;
}

QStringList decodeHandOverList(QByteArrayView bytes)
{
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    if (bytes.startsWith(utf8Bom)) {
        bytes = bytes.sliced(3);
    } else if (bytes.startsWith("\xFF\xFE")) {
        encoding = QStringConverter::Utf16LE;
        bytes = bytes.sliced(2);
    } else if (bytes.startsWith("\xFE\xFF")) {
        encoding = QStringConverter::Utf16BE;
        bytes = bytes.sliced(2);
    }
    // The mark is taken off above; another one after it belongs to the first line.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless |
                                         QStringConverter::Flag::ConvertInitialBom);
    const QString text = decoder.decode(bytes);

    QStringList lines;
    qsizetype start = 0;
    // Text ending in a line break leaves `start` at the size, so no empty line follows.
    // "a\r\n\r\nb" gives "a", "" and "b".
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0) {
            lines.append(text.sliced(start));
            break;
        }
        const qsizetype next = end + 1;
        // The test of `end > start` keeps an empty first line from reading index -1.
        if (end > start && text.at(end - 1) == u'\r')
            --end;
        lines.append(text.sliced(start, end - start));
        start = next;
    }
    return lines;
}

HandOverFile createHandOverList(const QString& folder, const QString& prefix, quint32 maxNumber,
                                const QStringList& lines)
{
    HandOverFile result;
    result.error = makeOwnerFolder(folder);
    if (!result.error.isEmpty())
        return result;

    const QByteArray bytes = encodeHandOverList(lines);
    const QDir dir(folder);
    // Counted in 64 bits, because the largest `maxNumber` plus one would wrap to 0 in 32.
    const quint64 numbers = quint64(maxNumber) + 1;
    QSet<quint64> taken;
    for (;;) {
        const quint64 number = QRandomGenerator::global()->bounded(numbers);
        const QString path = dir.filePath(prefix + QString::number(number));
        const QByteArray native = path.toUtf8();
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            const int code = errno;
            if (code == EINTR)
                continue;
            if (code == EEXIST) {
                // The set holds distinct numbers, so a repeated draw doesn't count twice. With
                // `maxNumber` 2 the search fails with EEXIST only once 0, 1 and 2 have all been
                // found in use.
                taken.insert(number);
                if (quint64(taken.size()) < numbers)
                    continue;
            }
            result.error = systemError(code);
            return result;
        }
        int code = writeAll(fd, bytes);
        // Closing can report a write failure that came late, so it counts too, but an earlier
        // error from writing is kept.
        if (::close(fd) != 0 && code == 0)
            code = errno;
        if (code != 0) {
            ::unlink(native.constData());
            result.error = systemError(code);
            return result;
        }
        result.path = path;
        return result;
    }
}

std::optional<QStringList> readHandOverList(const QString& path, QString* error)
{
    if (path.isEmpty()) {
        if (error)
            *error = systemError(ENOENT);
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // `readAll` returns whatever it got before a failure, so only the file's error state tells a
    // cut-off list from a whole one.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return decodeHandOverList(bytes);
}

} // namespace veltrane::files
