#pragma once

#include "app/OptionsFile.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace veltrane::app {

inline constexpr QSize MainWindowSize{440, 409};
inline constexpr QSize EditorMinimumSize{440, 409};
inline constexpr QSize PopupSize{272, 90};

// Where the three remembered windows stand; kept in the options file with the language.
struct WindowPlacement {
    QPoint mainWindow;
    QRect editor;
    QPoint popup;
    // Whether the main window has a place of its own: read from the options file, dragged there,
    // or next to the tray icon where it first came up. Until then it shows in the default place.
    bool mainWindowChosen = false;

    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// The places used when no options file exists: the main window in the bottom-right corner of the
// work area, the editor to its left, the popup in the bottom-left corner.
WindowPlacement defaultPlacement(const QRect& workArea);

// The language and placement read from the leading `lines` of an options file. Missing lines
// keep what the arguments held; a number that names no language is English; the editor is at least
// its minimum size and at most the work area. The main window's place counts as chosen when
// both of its lines are there.
void applyOptionsLines(const QList<int>& lines, const QRect& workArea, Language& language,
                       WindowPlacement& placement);
OptionsLines optionsLinesFor(Language language, const WindowPlacement& placement);

} // namespace veltrane::app
