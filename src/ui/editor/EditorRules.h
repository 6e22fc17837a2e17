#pragma once

#include "capture/EditorAccept.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

namespace veltrane::ui::editor {

// The rules of the slot editor that do not need its widgets.

inline constexpr QSize DesignSize{440, 409};

// Rows and symbols of the counter line.
struct TextCount {
    qsizetype rows = 0;
    qsizetype symbols = 0;
};

// Symbols as counted after an edit: a line break counts as one symbol.
qsizetype symbolsCountingBreaks(QStringView text);
// Symbols as counted when the language is applied: line breaks do not count.
qsizetype symbolsWithoutBreaks(QStringView text);
// "Lines: L; Characters: S" in the language in use.
QString counterLine(TextCount count);

// The edit box shows a vertical scroll bar from this many display rows on.
inline constexpr qsizetype ScrollBarRows = 26;

// Which buttons a text change shows.
struct ButtonVisibility {
    // The commands that act on the text: the text page's layout, copy, cut and case commands and
    // every command of the files page.
    bool commands = false;
    // "Accept changes" on both pages.
    bool accept = false;
};
ButtonVisibility buttonsFor(capture::EditedSlot edited, capture::EditedKind kind, bool textEmpty);

// What "Run" does with a text.
enum class RunAction {
    // An existing executable file: start it.
    Start,
    // Another existing path or a web address: open it with the desktop's default application.
    Open,
    // Anything else.
    Nothing,
};
struct RunTarget {
    RunAction action = RunAction::Nothing;
    // The path made absolute against the base, or the web address as written.
    QString target;
};
// A text that names an existing item, made absolute against `base`, is started or opened by that
// absolute path, so a program's name never goes through the search path.
RunTarget runTargetFor(const QString& text, const QString& base);

// The save dialog's two filters.
enum class SaveFilter { TextFiles, AllFiles };
inline constexpr QStringView SaveFilters = u"Text File (*.txt);;All Files (*)";
// The file name a save writes to: with the text filter ".txt" is appended unless the name
// already ends in exactly ".txt" (letter case counts); with the other filter the name as typed.
QString saveFileName(const QString& typed, SaveFilter filter);

// The places of the window's parts for a window of `size`.
struct EditorLayout {
    QRect close;
    QRect pin;
    QRect pager;
    QRect edit;
    QRect counter;
    QRect grip;
    QRect topRightCorner;
    QRect bottomRightCorner;
    QRect bottomLeftCorner;
};
EditorLayout layoutFor(QSize size);

// The resize grip: a press at `inGrip` inside the grip, pointer at `pointer` (screen), on a
// window standing at `frame`, gives the offset that later moves keep.
QPoint gripOffset(const QRect& frame, QPoint inGrip, QPoint pointer);
// The window size while the grip is dragged: never below the design size, never above the work
// area's size.
QSize gripResize(const QRect& frame, QPoint offset, QPoint pointer, QSize workArea);

// Where the editor stands when shown: at the saved place (-9, -9) it goes left of the main
// window, 5 px apart and level with it; then it is kept inside the work area, tested left,
// right, top, bottom in that order.
QPoint placeWhenShown(const QRect& editor, const QRect& mainWindow, const QRect& workArea);

} // namespace veltrane::ui::editor
