#include "capture/SlotFiles.h"

#include <QString>

#include <algorithm>

namespace veltrane::capture {
namespace {

constexpr QStringView LineEnd = u"\r\n";
constexpr char16_t ByteOrderMark = 0xFEFF;

// The lines of a file; a line break at the very end does not start another line.
QStringList linesOf(QByteArrayView bytes)
{
    QString content = QString::fromUtf8(bytes);
    if (content.startsWith(QChar(ByteOrderMark)))
        content.remove(0, 1);
    if (content.isEmpty())
        return {};
    QStringList lines = content.split(LineEnd.toString());
    if (content.endsWith(LineEnd))
        lines.removeLast();
    return lines;
}

// The lines, each ended by CR LF, in UTF-8, without building them as one QString first: a large
// text is not held once more in UTF-16 on its way to a file.
QByteArray encodeLines(const QList<QStringView>& lines)
{
    QByteArray out;
    for (const QStringView line : lines) {
        out += line.toUtf8();
        out += "\r\n";
    }
    return out;
}

} // namespace

QByteArray encodeSlotRecord(const ClipSlot& slot)
{
    return encodeLines({storedKindName(slot.kind).toString(), slot.timeLabel, slot.text});
}

ClipSlot decodeSlotRecord(QByteArrayView bytes)
{
    ClipSlot slot;
    const QStringList lines = linesOf(bytes);
    if (!lines.isEmpty())
        slot.kind = slotKindNamed(lines[0]);
    if (lines.size() > 1)
        slot.timeLabel = lines[1];
    for (qsizetype i = 2; i < lines.size(); ++i) {
        if (slot.text.isEmpty()) {
            slot.text = lines[i];
        } else {
            slot.text.append(LineEnd);
            slot.text.append(lines[i]);
        }
    }
    return slot;
}

QByteArray encodeSlotList(const QStringList& files)
{
    return encodeLines({files.cbegin(), files.cend()});
}

QStringList decodeSlotList(QByteArrayView bytes)
{
    QStringList files = linesOf(bytes);
    files.removeAll(QString());
    return files;
}

QByteArray encodeIdFile(int usedCount)
{
    return QByteArray::number(usedCount) + "\r\n";
}

int decodeIdFile(QByteArrayView bytes)
{
    const QStringList lines = linesOf(bytes);
    if (lines.isEmpty())
        return 0;
    bool ok = false;
    const qlonglong value = lines[0].trimmed().toLongLong(&ok);
    return ok ? static_cast<int>(std::clamp<qlonglong>(value, 0, SlotCount)) : 0;
}

} // namespace veltrane::capture
