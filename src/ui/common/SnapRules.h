#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace veltrane::ui {

// The pointer's distance from the window's right and bottom edges, fixed at the press.
struct DragOffsets {
    int x = 0;
    int y = 0;

    friend bool operator==(const DragOffsets&, const DragOffsets&) = default;
};

// The screen a window is dragged on: the work area (the screen without panels and task bars) and
// the width of the whole screen, from which the snap distances derive.
struct ScreenArea {
    QRect workArea;
    int screenWidth = 0;
};

// Offsets for a press at `pointer` on a window standing at `window` (screen coordinates).
DragOffsets dragOffsets(const QRect& window, const QPoint& pointer);

// How close an edge of the window must come to an edge of the work area to snap to it.
int horizontalSnapDistance(int screenWidth);
int verticalSnapDistance(int screenWidth);

// One axis of the snapping: the start of a window of `extent` whose candidate start is
// `candidate`, between area edges `areaStart` and `areaEnd` (the first position past the area).
int snappedStart(int candidate, int extent, int areaStart, int areaEnd, int distance);

// Where a window of `size` standing at `topLeft` goes to be inside `workArea`: an edge that sticks
// out is brought flush with the work area's edge on that side, tested left, right, top, bottom in
// that order.
QPoint keepInside(const QPoint& topLeft, const QSize& size, const QRect& workArea);

// Where the window's top-left corner goes while the pointer drags it to `pointer`.
QPoint snappedPosition(const QPoint& pointer, const DragOffsets& offsets, const QSize& windowSize,
                       const ScreenArea& screen);

} // namespace veltrane::ui
