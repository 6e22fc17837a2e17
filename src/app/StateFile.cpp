#include "app/StateFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <array>

namespace veltrane::app {

bool writeStateFile(const QString& path, QByteArrayView bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // QSaveFile gives the temporary file the old file's permissions; state files are private.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        return false;
    }
    if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
        return false;
    }
    // Without a commit the destructor removes the temporary file and the target stays untouched.
    return file.commit();
}

std::optional<QByteArray> readStateFile(const QString& path, qint64 maxBytes)
{
    // Checked before opening, so that a FIFO or device in place of the file cannot block or
    // stream endlessly.
    const QFileInfo info(path);
    if (maxBytes < 0 || !info.isFile() || info.size() > maxBytes) {
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // Read in chunks rather than trusting the size seen above: the file may grow meanwhile.
    QByteArray bytes;
    std::array<char, 16 * 1024> chunk{};
    for (;;) {
        const qint64 count = file.read(chunk.data(), static_cast<qint64>(chunk.size()));
        if (count < 0) {
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        if (bytes.size() + count > maxBytes) {
            return std::nullopt;
        }
        bytes.append(chunk.data(), static_cast<qsizetype>(count));
    }
    return bytes;
}

} // namespace veltrane::app
