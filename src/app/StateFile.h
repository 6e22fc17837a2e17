#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace veltrane::app {

// Replaces the file at `path` with `bytes` in one step: the data goes to a temporary file in the
// same folder, which is flushed to disk and then renamed over the target, so a crash or a full
// disk leaves either the old file or the new one, never a mix. The result is readable and
// writable by the owner only (0600), whatever the old file's permissions were. Returns false on
// any failure; the old file then stays as it was.
bool writeStateFile(const QString& path, QByteArrayView bytes);

// The whole content of the regular file at `path`, or nothing when it is missing, unreadable, not
// a regular file or larger than `maxBytes`. Never reads more than `maxBytes` + 1 bytes, so a huge
// file costs no memory.
std::optional<QByteArray> readStateFile(const QString& path, qint64 maxBytes);

} // namespace veltrane::app
