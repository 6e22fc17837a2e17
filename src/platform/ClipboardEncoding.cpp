/*
 * Converts Unicode text and file lists between Qt values and their stored bytes. Both directions
 * handle UTF-16 units in little-endian order whatever the byte order of the machine, and the zero
 * unit that the encoders put after a text is where the decoders stop. File lists with 8-bit names
 * can be read, but the encoder writes wide names only. No state is kept between calls.
 */
#include "platform/ClipboardEncoding.h"

#include <QStringDecoder>
#include <QtEndian>

#include <cstdint>

namespace veltrane::platform {
namespace {

constexpr qsizetype FileListHeaderSize = 20;
constexpr qsizetype WideFlagOffset = 16;

// Writes the low byte of each unit first and closes with one zero unit, so "A" becomes the bytes
// 41 00 00 00.
void appendUtf16(QByteArray& out, QStringView text)
{
    for (QChar c : text) {
        const std::uint16_t unit = c.unicode();
        out.append(static_cast<char>(unit & 0xFF));
        out.append(static_cast<char>(unit >> 8));
    }
    out.append(2, '\0');
}

// The caller must make sure that four bytes lie at `offset`; nothing is checked here.
std::uint32_t readUInt32(QByteArrayView bytes, qsizetype offset)
{
    return qFromLittleEndian<std::uint32_t>(bytes.data() + offset);
}

// Splits zero-terminated UTF-16 names starting at `offset` until an empty name or the end.
QStringList readWideNames(QByteArrayView bytes, qsizetype offset)
{
    QStringList names;
    QString current;
    for (qsizetype i = offset; i + 1 < bytes.size(); i += 2) {
        const auto unit = qFromLittleEndian<std::uint16_t>(bytes.data() + i);
        if (unit != 0) {
            current.append(QChar(unit));
            continue;
        }
        // Two zero units in a row end the list. A name is added only when its zero unit is met, so
        // one cut off by the end of the block is dropped.
        if (current.isEmpty())
            break;
        names.append(current);
        current.clear();
    }
    return names;
}

QStringList readNarrowNames(QByteArrayView bytes, qsizetype offset)
{
    QStringList names;
    qsizetype start = offset;
    for (qsizetype i = offset; i < bytes.size(); ++i) {
        if (bytes[i] != '\0')
            continue;
        if (i == start)
            break;
        names.append(QString::fromUtf8(bytes.sliced(start, i - start)));
        start = i + 1;
    }
    return names;
}

} // namespace

QByteArray encodeUnicodeText(const QString& text)
{
    QByteArray out;
    out.reserve((text.size() + 1) * 2);
    appendUtf16(out, text);
    return out;
}

QByteArray encodeUnicodeTextFromUtf8(QByteArrayView utf8)
{
    // A leading byte order mark goes, as QString::fromUtf8 drops it.
    QStringDecoder decoder(QStringDecoder::Utf8);
    // requiredSpace gives an upper bound in UTF-16 units, hence the doubling to bytes, plus two
    // for the zero unit; the surplus is cut off once the real count is known.
    QByteArray out(decoder.requiredSpace(utf8.size()) * 2 + 2, Qt::Uninitialized);
    auto* units = reinterpret_cast<char16_t*>(out.data());
    const qsizetype count =
        reinterpret_cast<char16_t*>(decoder.appendToBuffer(reinterpret_cast<QChar*>(units), utf8)) -
        units;
    for (qsizetype i = 0; i < count; ++i)
        units[i] = qToLittleEndian(units[i]);
    units[count] = 0;
    out.truncate((count + 1) * 2);
    return out;
}

QString decodeUnicodeText(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size() / 2);
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const auto unit = qFromLittleEndian<std::uint16_t>(bytes.data() + i);
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

QByteArray encodeFileList(const QStringList& paths)
{
    QByteArray out(FileListHeaderSize, '\0');
    qToLittleEndian<std::uint32_t>(FileListHeaderSize, out.data());
    qToLittleEndian<std::uint32_t>(1, out.data() + WideFlagOffset);
    for (const QString& path : paths)
        appendUtf16(out, path);
    // An empty list therefore takes 22 bytes: the header and this closing unit.
    out.append(2, '\0');
    return out;
}

QStringList decodeFileList(QByteArrayView bytes)
{
    if (bytes.size() < FileListHeaderSize)
        return {};
    const std::uint32_t namesOffset = readUInt32(bytes, 0);
    // The names must start past the header and inside the block: in a block of 30 bytes, offsets
    // 20 to 29 pass.
    if (namesOffset < FileListHeaderSize || namesOffset >= static_cast<std::uint64_t>(bytes.size()))
        return {};
    const auto offset = static_cast<qsizetype>(namesOffset);
    return readUInt32(bytes, WideFlagOffset) != 0 ? readWideNames(bytes, offset)
                                                  : readNarrowNames(bytes, offset);
}

} // namespace veltrane::platform
