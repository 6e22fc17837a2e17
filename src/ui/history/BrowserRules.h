#pragma once

#include "history/StoredForm.h"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace veltrane::ui::browser {

// The rules of the history browser that do not need its widgets.

// The entry buttons; the scroll bar's page is as long as they are many.
inline constexpr int EntryCount = 6;
// A note line is taken from this many characters at the start of the stored text.
inline constexpr qsizetype NoteSourceLength = 255;
// Note lines per button with the pane closed and open.
inline constexpr qsizetype NotesPaneClosed = 3;
inline constexpr qsizetype NotesPaneOpen = 1;
// The pane shows a vertical scroll bar from this many lines on.
inline constexpr qsizetype PaneScrollBarLines = 14;

// The scroll bar over the rows of the view, in rows counted from 1. The buttons show the rows
// from `position` to `position` + 5; `maximum` is the last row the bar reaches.
struct ScrollRange {
    qsizetype minimum = 1;
    qsizetype maximum = 5;
    qsizetype position = 1;

    // The highest first row: the position at which the page ends at `maximum`.
    qsizetype lastPosition() const;

    friend bool operator==(const ScrollRange&, const ScrollRange&) = default;
};

// When the browser opens on `rows` rows: the last page, and a range as for five rows when there
// are none.
ScrollRange openingRange(qsizetype rows);
// After a search: the last page.
ScrollRange searchRange(qsizetype rows);
// After the worker changed the table: as after a search, but the bar stays at `previous` while
// the new maximum still reaches it.
ScrollRange refreshRange(qsizetype rows, qsizetype previous);

// The note lines of an entry from its stored text: the first `NoteSourceLength` characters split
// at their line breaks (CR LF, LF or CR), three lines with the pane closed and one with it open,
// missing lines empty, each read back from the stored form.
QStringList noteLines(QStringView storedText, bool paneOpen);
// The paths of a file entry: its lines that are not empty.
qsizetype fileCount(QStringView storedText);
// "Text (n)" with the stored length, "Files (n)" with the number of paths; empty for another
// kind.
QString entryLabel(const history::HistoryEntry& entry);
// "17. 05.03.2024 14:03:09 - Text (8)" for the entry at row `row` (counted from 1).
QString entryCaption(qsizetype row, const history::HistoryEntry& entry);

// Whether the pane needs its vertical scroll bar for a text of `lines` lines.
bool paneWantsScrollBar(qsizetype lines);

// Whether an entry's text writes its line breaks as CR LF.
bool usesCrLf(QStringView text);
// The pane's text, whose line breaks are LF, with CR LF breaks again when `crLf` is set, so an
// edited entry keeps the line breaks it had.
QString withLineBreaks(const QString& paneText, bool crLf);

} // namespace veltrane::ui::browser
