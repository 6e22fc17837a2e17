#include "app/StateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <array>
#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

namespace veltrane::app {

namespace {

// A crash-safe replacement's temporary file is named after its target followed by this, the X's
// becoming six random letters or digits.
constexpr QStringView TemporarySuffix = u".XXXXXX";

bool isTemporaryNameOf(QStringView name, const QSet<QString>& targets)
{
    const qsizetype stem = name.size() - TemporarySuffix.size();
    if (stem <= 0 || name.at(stem) != u'.')
        return false;
    for (const QChar c : name.sliced(stem + 1)) {
        if (c.unicode() > 127 || !c.isLetterOrNumber())
            return false;
    }
    return targets.contains(name.first(stem).toString());
}

} // namespace

ReplacingFile::ReplacingFile(const QString& path, Durability durability)
    : m_path(path), m_durability(durability)
{
    if (durability == Durability::Synced)
        m_file = std::make_unique<QSaveFile>(path);
    else
        m_file = std::make_unique<QTemporaryFile>(path + TemporarySuffix.toString());
}

// An uncommitted QSaveFile or QTemporaryFile removes its temporary file on destruction.
ReplacingFile::~ReplacingFile() = default;

bool ReplacingFile::open()
{
    m_failed = !m_file->open(QIODevice::WriteOnly) ||
               // A QSaveFile's temporary file takes the old file's permissions; state files are
               // private.
               !m_file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return !m_failed;
}

bool ReplacingFile::write(QByteArrayView bytes)
{
    m_failed = m_failed || m_file->write(bytes.data(), bytes.size()) != bytes.size();
    return !m_failed;
}

bool ReplacingFile::commit()
{
    if (m_failed)
        return false;
    if (m_durability == Durability::Synced)
        return static_cast<QSaveFile&>(*m_file).commit();
    auto& temporary = static_cast<QTemporaryFile&>(*m_file);
    if (!temporary.flush())
        return false;
    // rename(2) replaces the target in one step; QFile::rename would refuse an existing target.
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(temporary.fileName()).toStdString(),
                            QFile::encodeName(m_path).toStdString(), error);
    if (error)
        return false;
    temporary.setAutoRemove(false);
    temporary.close();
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
