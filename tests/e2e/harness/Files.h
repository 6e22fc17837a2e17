#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <sys/types.h>

#include <optional>

namespace veltrane::e2e {

// The whole content of a file; nothing when it cannot be read.
std::optional<QByteArray> readFile(const QString& path);

// Writes `content` to a file, replacing it; false on failure.
bool writeFile(const QString& path, const QByteArray& content);

// The value of `key` in `[section]` of an ini file (lines `key=value`, LF or CR LF), trimmed;
// nothing when the file, the section or the key is missing. Names are matched exactly.
std::optional<QString> iniValue(const QString& path, const QString& section, const QString& key);

// The permission bits (including set-id and sticky bits) of a file or folder, without following
// a final symbolic link; nothing when it does not exist.
std::optional<unsigned> fileMode(const QString& path);

// The processes holding a flock() on `path`, as /proc/locks lists them. Reading the list does
// not touch the lock, so it cannot make a starting program believe the lock is taken.
QList<pid_t> flockHolders(const QString& path);

} // namespace veltrane::e2e
