#pragma once

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>

namespace veltrane::fuzz {

// One private folder per fuzz process for the files a parser reads and writes. It lives in memory
// where the system offers a folder for that: the state files are flushed to disk on every write,
// which would otherwise slow a run down to a few inputs a second.
inline const QTemporaryDir& sandbox()
{
    static const QTemporaryDir dir([] {
        const QFileInfo memory(QStringLiteral("/dev/shm"));
        const QString parent =
            memory.isDir() && memory.isWritable() ? memory.filePath() : QDir::tempPath();
        return parent + QStringLiteral("/veltrane-fuzz-XXXXXX");
    }());
    if (!dir.isValid())
        std::abort();
    return dir;
}

// Replaces the file at `path` with `bytes`.
inline void writeFile(const QString& path, QByteArrayView bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes.data(), bytes.size()) != bytes.size())
        std::abort();
}

} // namespace veltrane::fuzz
