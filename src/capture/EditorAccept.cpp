/*
 * Turns edited text into lines and absolute paths, and carries an accepted edit to the clipboard
 * and the slot table. acceptChanges first refuses what cannot be accepted, then takes one of two
 * ways. For an entry that left the table the listener is on again before the content is put, so
 * the normal capture makes the new slot; for a slot still in use, clipboard and slot are both
 * written with the listener off.
 */
#include "capture/EditorAccept.h"

#include "capture/CopyFiles.h"
#include "capture/EditedSlotTracker.h"
#include "capture/SlotTable.h"
#include "platform/Clipboard.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace veltrane::capture {

QStringList editorLines(QStringView text)
{
    QStringList lines;
    for (QStringView line : text.split(u'\n')) {
        // One CR at the end of a piece goes: "a\r\nb" gives "a" and "b", while a CR inside a line
        // stays.
        if (line.endsWith(u'\r'))
            line.chop(1);
        lines.append(line.toString());
    }
    return lines;
}

QStringList nonEmptyLines(QStringView text)
{
    QStringList lines = editorLines(text);
    // A null QString equals an empty one, so this drops the empty lines; a line of spaces stays.
    lines.removeAll(QString());
    return lines;
}

QString editorPathBase()
{
    return QDir::homePath();
}

QString absoluteEditorPath(const QString& line, const QString& base)
{
    if (line.startsWith(u'/'))
        return line;
    // A base of "/" gives "/a" for "a", not "//a".
    return base.endsWith(u'/') ? base + line : base + u'/' + line;
}

QStringList absoluteEditorPaths(QStringView text, const QString& base)
{
    QStringList paths = nonEmptyLines(text);
    for (QString& path : paths)
        path = absoluteEditorPath(path, base);
    return paths;
}

bool isAcceptOffered(EditedSlot edited, EditedKind kind, bool textEmpty)
{
    if (edited.hasLeftTable())
        return kind != EditedKind::None;
    return edited.number() && !textEmpty;
}

namespace {

void putOnClipboard(platform::Clipboard& clipboard, bool asFileList, const QString& text)
{
    if (asFileList)
        copyFilesToClipboard(clipboard, absoluteEditorPaths(text, editorPathBase()), false);
    else
        clipboard.setText(text);
}

} // namespace

AcceptOutcome acceptChanges(platform::Clipboard& clipboard, SlotTable& table,
                            EditedSlotTracker& editor, EditedKind& kind, const QString& text,
                            bool fromTextPage)
{
    const EditedSlot edited = editor.edited();
    // isAcceptOffered ignores its last argument for an entry that left the table, so empty text
    // has to be stopped here.
    if (text.isEmpty() || !isAcceptOffered(edited, kind, false))
        return AcceptOutcome::Nothing;
    const int n = edited.number().value_or(0);
    if (!edited.hasLeftTable() && n > table.usedCount())
        return AcceptOutcome::Nothing;

    // Off before the clear, so that the emptying is not captured as a change.
    clipboard.setListening(false);
    clipboard.clear();
    if (edited.hasLeftTable()) {
        // Captured like any other change: the entry comes back as the newest slot.
        clipboard.setListening(true);
        putOnClipboard(clipboard, kind == EditedKind::FileList, text);
        kind = EditedKind::None;
        editor.setEdited({});
        return AcceptOutcome::NewEntry;
    }

    editor.setEditorWriting(fromTextPage);
    // The slot's own kind, not `kind`, picks the format from here on.
    ClipSlot slot = table.slot(n);
    const bool fileList = slot.kind == SlotKind::FileList;
    putOnClipboard(clipboard, fileList, text);
    if (fileList) {
        slot.files = absoluteEditorPaths(text, editorPathBase());
        slot.text.clear();
    } else {
        slot.text = text;
    }
    // The content was just put there by us: its snapshot is read back without asking anyone.
    const auto view = clipboard.ownContent();
    table.rewrite(n, slot, view.get());
    clipboard.setListening(true);
    editor.setEditorWriting(false);
    return AcceptOutcome::SlotRewritten;
}

} // namespace veltrane::capture
