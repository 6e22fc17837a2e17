#pragma once

#include "platform/Clipboard.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

class QIODevice;

namespace veltrane::capture {

// The formats of one clipboard content, in the clipboard's order, as a snapshot file holds them.
using SnapshotRecords = QList<platform::ClipboardFormat>;

// Snapshot file layout, all integers little-endian: a signed 32-bit count, then per record a
// 32-bit format id, a 32-bit size and that many bytes.

// Reads the records of a snapshot from the device's current position. Nothing in the data is
// trusted: a negative count reads as 0, and the first record that is cut short or whose size
// exceeds what the device still holds ends the reading, keeping the complete records before it.
// Memory is taken only for bytes that are actually there.
SnapshotRecords readSnapshot(QIODevice& in);
// The same, over bytes in memory.
SnapshotRecords parseSnapshot(QByteArrayView bytes);
// The file form of `records`.
QByteArray serializeSnapshot(const SnapshotRecords& records);

// Replaces the file at `path` with a snapshot of `records`: written to a temporary file beside it,
// owner-only, and renamed over the target, so a failure leaves the old file as it was. Streams
// record by record; no second copy of the data is built.
bool writeSnapshotFile(const QString& path, const SnapshotRecords& records);

// Every format of the view, in its order. Nothing at all when the content is secret or holds no
// format.
std::optional<SnapshotRecords> snapshotOf(const platform::ClipboardView& view);

// Dumps a read of the clipboard to `path`. The file is left untouched when the view holds no
// format or secret content. Returns whether the file was written.
bool saveClipboardToFile(const platform::ClipboardView& view, const QString& path);

// Puts every complete record of the snapshot at `path` on the clipboard in one write. The caller
// empties the clipboard first. Nothing is written when the file is missing, unreadable or holds
// no record. Returns whether anything was written.
bool loadClipboardFromFile(platform::Clipboard& clipboard, const QString& path);

} // namespace veltrane::capture
