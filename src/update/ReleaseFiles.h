#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <sys/types.h>

#include <optional>

namespace veltrane::update {

// The files of an update, read and written so that the bytes checked are the bytes used.

// Writes `bytes` into a new file at `path` with exactly `mode`. Whatever had that name is
// removed first and the file is created afresh, never through a symbolic link, so no other
// program holds it open. True once the content is on disk; a failure leaves nothing at `path`.
bool writeNewFile(const QString& path, QByteArrayView bytes, mode_t mode);

enum class Links { Refuse, Follow };

// The content of the regular file at `path`, read through one descriptor; nothing when it
// cannot be read, is no regular file, holds more than `limit` bytes, or is reached through a
// symbolic link that `links` refuses.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 limit,
                                          Links links = Links::Refuse);

} // namespace veltrane::update
