#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace veltrane::platform {

// The stored forms of the two fixed formats that every backend shares, so that a snapshot file
// holds the same bytes whichever desktop wrote it.

// Unicode text: UTF-16 little-endian code units followed by one terminating zero unit.
QByteArray encodeUnicodeText(const QString& text);
// The same for a text in UTF-8, decoded straight into the stored form without a QString between:
// a large text is held once in each encoding, not twice in UTF-16.
QByteArray encodeUnicodeTextFromUtf8(QByteArrayView utf8);
// Reads up to the first zero unit (or the end); an odd trailing byte is ignored.
QString decodeUnicodeText(QByteArrayView bytes);

// File list: a 20-byte header (offset of the names, a point, two flags; the last flag says the
// names are wide), then each path as UTF-16 little-endian ended by a zero unit, then one more
// zero unit.
QByteArray encodeFileList(const QStringList& paths);
// Reads the paths of a stored file list; a damaged header or block gives the paths that are
// complete before the damage. Names in 8-bit form are read as UTF-8.
QStringList decodeFileList(QByteArrayView bytes);

} // namespace veltrane::platform
