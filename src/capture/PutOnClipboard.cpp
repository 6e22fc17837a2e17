/*
 * Puts a stored history entry back on the clipboard. File lists pass through absoluteEditorPaths
 * and then the caller's check, so relative lines resolve as they do in the editor.
 */
#include "capture/PutOnClipboard.h"

#include "capture/CopyFiles.h"
#include "capture/EditorAccept.h"
#include "history/StoredForm.h"
#include "platform/Clipboard.h"

#include <QFileInfo>

namespace veltrane::capture {

bool pathExists(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows a link to its target and is false for a dangling one; isSymLink() still
    // finds the link itself.
    return info.exists() || info.isSymLink();
}

QStringList existingPaths(QStringView source, const QString& base, const PathCheck& exists)
{
    QStringList paths;
    for (const QString& path : absoluteEditorPaths(source, base)) {
        if (exists(path))
            paths.append(path);
    }
    return paths;
}

QStringList existingPaths(QStringView source, const PathCheck& exists)
{
    return existingPaths(source, editorPathBase(), exists);
}

PutOutcome putHistoryEntry(platform::Clipboard& clipboard, QStringView kind, const QString& source,
                           bool cut, const PathCheck& exists)
{
    if (kind == history::TextKind) {
        clipboard.clear();
        clipboard.setText(source);
        return PutOutcome::Text;
    }
    if (kind != history::FileListKind)
        return PutOutcome::Nothing;
    const QStringList paths = existingPaths(source, exists);
    // Decided before the clear, so a list whose files are all gone leaves the clipboard's present
    // content alone.
    if (paths.isEmpty())
        return PutOutcome::Nothing;
    clipboard.clear();
    copyFilesToClipboard(clipboard, paths, cut);
    return PutOutcome::FileList;
}

} // namespace veltrane::capture
