#pragma once

#include "app/Version.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace veltrane::update {

using app::ProgramVersion;

// What the server's version file says about the running version.
enum class VersionAnswer {
    Latest,
    NewVersion,
    // No file, an empty one, or an error page in its place.
    Unavailable,
};

struct VersionCheck {
    VersionAnswer answer = VersionAnswer::Unavailable;
    // The server's version text when it names a new version.
    QString newVersion;
};

// Judges the first line of the version file (UTF-8, LF or CR LF ends) as a whole against the
// running version. Any other text counts as newer here, for what the About window says; whether
// a release may be installed is its signed manifest's question (see `UpdateService`).
VersionCheck judgeVersionFile(const std::optional<QByteArray>& content);

// Reads the downloaded version file, deletes it, and judges what it said.
VersionCheck takeVersionFile(const QString& path);

} // namespace veltrane::update
