#include "capture/SnapshotFile.h"

#include "app/StateFile.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstdint>

namespace veltrane::capture {
namespace {

constexpr qint64 CountSize = 4;
constexpr qint64 HeaderSize = 8;
// Blocks of a stream, whose length is unknown, grow by at most this much at a time.
constexpr qint64 StreamChunk = qint64{1} << 20;

bool readFully(QIODevice& in, char* into, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const qint64 count = in.read(into + done, size - done);
        if (count <= 0)
            return false;
        done += count;
    }
    return true;
}

// Exactly `size` bytes, or nothing when the device ends first. On a device of known length the
// size is checked against what is left before any memory is taken; a stream's block grows with
// what arrives.
std::optional<QByteArray> readBlock(QIODevice& in, std::uint32_t size)
{
    const auto wanted = static_cast<qint64>(size);
    if (!in.isSequential()) {
        if (wanted > in.size() - in.pos())
            return std::nullopt;
        QByteArray block(static_cast<qsizetype>(wanted), Qt::Uninitialized);
        if (!readFully(in, block.data(), wanted))
            return std::nullopt;
        return block;
    }
    QByteArray block;
    while (block.size() < wanted) {
        const qint64 step = std::min(StreamChunk, wanted - block.size());
        const qsizetype start = block.size();
        block.resize(start + static_cast<qsizetype>(step));
        if (!readFully(in, block.data() + start, step))
            return std::nullopt;
    }
    return block;
}

std::array<char, HeaderSize> recordHeader(const platform::ClipboardFormat& record)
{
    std::array<char, HeaderSize> header{};
    qToLittleEndian<std::uint32_t>(record.id, header.data());
    qToLittleEndian<std::uint32_t>(static_cast<std::uint32_t>(record.bytes.size()),
                                   header.data() + 4);
    return header;
}

std::array<char, CountSize> countField(const SnapshotRecords& records)
{
    std::array<char, CountSize> field{};
    qToLittleEndian<std::int32_t>(static_cast<std::int32_t>(records.size()), field.data());
    return field;
}

} // namespace

SnapshotRecords readSnapshot(QIODevice& in)
{
    SnapshotRecords records;
    std::array<char, CountSize> countBytes{};
    if (!readFully(in, countBytes.data(), CountSize))
        return records;
    const auto count = qFromLittleEndian<std::int32_t>(countBytes.data());
    for (std::int32_t i = 0; i < count; ++i) {
        std::array<char, HeaderSize> header{};
        if (!readFully(in, header.data(), HeaderSize))
            break;
        const auto id = qFromLittleEndian<std::uint32_t>(header.data());
        const auto size = qFromLittleEndian<std::uint32_t>(header.data() + 4);
        auto block = readBlock(in, size);
        if (!block)
            break;
        records.append({id, std::move(*block)});
    }
    return records;
}

SnapshotRecords parseSnapshot(QByteArrayView bytes)
{
    QByteArray raw = QByteArray::fromRawData(bytes.data(), bytes.size());
    QBuffer buffer(&raw);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    return readSnapshot(buffer);
}

QByteArray serializeSnapshot(const SnapshotRecords& records)
{
    QByteArray out;
    const auto count = countField(records);
    out.append(count.data(), CountSize);
    for (const platform::ClipboardFormat& record : records) {
        const auto header = recordHeader(record);
        out.append(header.data(), HeaderSize);
        out.append(record.bytes);
    }
    return out;
}

bool writeSnapshotFile(const QString& path, const SnapshotRecords& records)
{
    app::ReplacingFile file(path, app::Durability::CrashSafe);
    if (!file.open())
        return false;
    const auto count = countField(records);
    if (!file.write({count.data(), CountSize}))
        return false;
    for (const platform::ClipboardFormat& record : records) {
        const auto header = recordHeader(record);
        if (!file.write({header.data(), HeaderSize}) || !file.write(record.bytes))
            return false;
    }
    return file.commit();
}

std::optional<SnapshotRecords> snapshotOf(const platform::ClipboardView& view)
{
    if (view.isSecret() || view.content().isEmpty())
        return std::nullopt;
    return view.content();
}

bool saveClipboardToFile(const platform::ClipboardView& view, const QString& path)
{
    const auto records = snapshotOf(view);
    return records && writeSnapshotFile(path, *records);
}

bool loadClipboardFromFile(platform::Clipboard& clipboard, const QString& path)
{
    // Only a regular file, never through a link: a pipe or device in its place could block or
    // never end. Parsed straight from the file, which is never read into memory whole.
    QFile file;
    if (!app::openStateFile(file, path))
        return false;
    const SnapshotRecords records = readSnapshot(file);
    file.close();
    if (records.isEmpty())
        return false;
    return clipboard.write(records);
}

} // namespace veltrane::capture
