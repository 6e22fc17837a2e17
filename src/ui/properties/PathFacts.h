#pragma once

#include <QDateTime>
#include <QString>

#include <atomic>
#include <functional>

namespace veltrane::ui::properties {

enum class PathKind { Missing, File, Folder, Link, Other };

// What the file system says about one path, the path itself and not what a link points to.
struct PathFacts {
    QString path;
    QString name;
    PathKind kind = PathKind::Missing;
    // The path's own size: a file's length, a link's target text; folders are summed apart.
    qint64 size = 0;
    QDateTime modified;
    // The permission bits with set-user-id, set-group-id and sticky (07777).
    uint mode = 0;
    QString owner;
    QString group;
    // What a link points to, as written in the link.
    QString linkTarget;
};

PathFacts gatherFacts(const QString& path);

// The contents of a folder, counted without following symbolic links: a link counts with its
// own size, and a link to a folder is not entered.
struct FolderTotal {
    qint64 bytes = 0;
    qint64 files = 0;
    qint64 folders = 0;
    // False when a folder inside could not be read or the count was stopped.
    bool complete = true;
};

// Adds up everything below `folder`. Checks `stop` before each entry and reports the running
// total to `progress` every `progressEvery` entries.
FolderTotal sumFolder(const QString& folder, const std::atomic<bool>& stop,
                      const std::function<void(const FolderTotal&)>& progress = {},
                      int progressEvery = 1000);

} // namespace veltrane::ui::properties
