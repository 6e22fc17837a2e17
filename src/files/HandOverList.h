#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

namespace veltrane::files {

// The bytes of a hand-over list: UTF-8 with a byte-order mark, every line ended by CR LF.
QByteArray encodeHandOverList(const QStringList& lines);

// The lines of a hand-over list. A byte-order mark selects UTF-8, UTF-16LE or UTF-16BE; without
// one the bytes are UTF-8. Lines end at CR LF (a lone LF also ends a line); a final line break
// adds no empty line. Empty lines are kept (callers skip them).
QStringList decodeHandOverList(QByteArrayView bytes);

struct HandOverFile {
    QString path;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// Writes `lines` to a new file `folder/prefix + N`, N a random decimal number 0..maxNumber,
// created exclusively (never replacing an existing file: another number is drawn), readable by
// the owner only. The folder is created, owner-only, when missing. On failure `error` holds the
// system's error text and no file is left behind.
HandOverFile createHandOverList(const QString& folder, const QString& prefix, quint32 maxNumber,
                                const QStringList& lines);

// Reads a list file; nothing and the system's error text when it cannot be read.
std::optional<QStringList> readHandOverList(const QString& path, QString* error);

} // namespace veltrane::files
