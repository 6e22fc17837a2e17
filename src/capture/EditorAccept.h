#pragma once

#include "capture/EditedSlot.h"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace veltrane::platform {
class Clipboard;
}

namespace veltrane::capture {

class EditedSlotTracker;
class SlotTable;

// The kind of the entry as the editor opened it: none (the clipboard view), a text or a file list.
enum class EditedKind { None, Text, FileList };

// The lines of an edited text; a line ends at a line break (LF, or CR LF), never at a wrapped
// display row.
QStringList editorLines(QStringView text);
// Every line that is not empty, in order.
QStringList nonEmptyLines(QStringView text);

// The folder a relative line of the editor's file list is taken from: the user's home folder, the
// same whichever folder the program runs in (a restart starts it in the program's folder).
QString editorPathBase();
// `line` as the absolute path it names: unchanged when it starts with "/", else `base`, "/" and
// the line. Nothing else changes: ".." and links are left for the system to resolve, so the path
// that is checked, shown and handed over is the one acted on.
QString absoluteEditorPath(const QString& line, const QString& base);
// The non-empty lines of `text`, each made absolute by absoluteEditorPath.
QStringList absoluteEditorPaths(QStringView text, const QString& base);

// Whether "Accept changes" is offered for a non-empty text: never for the clipboard view, for an
// entry that left the slot table only when its kind is known, always for a slot.
bool isAcceptOffered(EditedSlot edited, EditedKind kind, bool textEmpty);

enum class AcceptOutcome {
    // Nothing was offered or the text is empty.
    Nothing,
    // The entry had left the slot table: the text went to the clipboard as a new capture, and the
    // editor now shows no slot.
    NewEntry,
    // The slot, its files and the clipboard now hold the edited entry.
    SlotRewritten,
};

// "Accept changes": puts the edited `text` back, as its kind says, onto the clipboard and, while
// the edited slot is still in the table, into that slot's record, record files and snapshot, so
// all of them hold the same content. A file list takes the non-empty lines as its paths, made
// absolute against editorPathBase(), marked for copying. The clipboard listener is off while the
// slot is written, so the write is not captured again; it is always on again at the end.
// `fromTextPage` marks the editor's own writing for the tracker while it lasts. The slot keeps
// its time label.
AcceptOutcome acceptChanges(platform::Clipboard& clipboard, SlotTable& table,
                            EditedSlotTracker& editor, EditedKind& kind, const QString& text,
                            bool fromTextPage);

} // namespace veltrane::capture
