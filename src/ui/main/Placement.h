#pragma once

#include <QPoint>
#include <QRect>

namespace veltrane::ui {

// Where the main window and the slot editor beside it stand once the main window is shown.
struct ShownPlacement {
    QPoint mainWindow;
    QPoint editor;
};

// Brings a main window that stands outside the work area back in: one that sticks out left or
// right goes against the right edge (with the editor to its left, 5 px apart), one that sticks
// out at the top or bottom against the bottom edge (the editor level with it). A work area that
// does not start at the origin (a panel on the left or at the top, a second screen) counts from
// its own edges.
ShownPlacement placeWhenShown(const QRect& window, const QRect& editor, const QRect& workArea);

// Where a main window of `size` that has no place of its own yet first comes up, the tray icon
// standing at `icon`: in the corner of the work area nearest the icon, but below (or above) the
// icon rather than over it where a panel that reserves no room leaves the icon inside the work
// area. The editor stands beside it on the side towards the middle of the work area, 5 px apart
// and level with it.
ShownPlacement placeNearTrayIcon(const QRect& icon, QSize size, QSize editor,
                                 const QRect& workArea);

} // namespace veltrane::ui
