#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

namespace veltrane::platform {
class Clipboard;
}

namespace veltrane::capture {

// Asks the file system whether a path names a file or a folder.
using PathCheck = std::function<bool(const QString&)>;

// Whether `path` names something the file commands can act on: a file, a folder, or a symbolic
// link, even a dangling one.
bool pathExists(const QString& path);

// The paths a file command acts on: every non-empty line of `source`, made absolute against
// `base` (absoluteEditorPath), that names an existing file or folder. The paths are checked,
// shown and handed over in that form, so each names the same item for every reader.
QStringList existingPaths(QStringView source, const QString& base, const PathCheck& exists);
// The same against editorPathBase().
QStringList existingPaths(QStringView source, const PathCheck& exists);

// What went on the clipboard.
enum class PutOutcome { Nothing, Text, FileList };

// Puts a history row's `source` on the clipboard as an entry of `kind` (its stored kind name): a
// text goes on it as it is; of a file list the lines that name an existing file or folder go on
// it as files to copy, or to move when `cut` is set, and nothing happens when there is none. The
// clipboard is emptied first. The change is captured like any other.
PutOutcome putHistoryEntry(platform::Clipboard& clipboard, QStringView kind, const QString& source,
                           bool cut, const PathCheck& exists);

} // namespace veltrane::capture
