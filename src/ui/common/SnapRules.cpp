/*
 * Computes where a dragged window goes, one axis at a time: the offsets taken at the press turn a
 * pointer position into a candidate corner, which snaps to a near edge or stays.
 */
#include "ui/common/SnapRules.h"

namespace veltrane::ui {

DragOffsets dragOffsets(const QRect& window, const QPoint& pointer)
{
    return {window.x() + window.width() - pointer.x(), window.y() + window.height() - pointer.y()};
}

int horizontalSnapDistance(int screenWidth)
{
    return screenWidth / 100;
}

int verticalSnapDistance(int screenWidth)
{
    // Both divisions truncate: a width of 1920 gives 19, then 6, then 12.
    return 2 * ((screenWidth / 100) / 3);
}

int snappedStart(int candidate, int extent, int areaStart, int areaEnd, int distance)
{
    // The start edge is tested first and wins when both are near. With the area starting at 0 and
    // a distance of 19, candidates -18 to 18 snap.
    if (candidate < areaStart + distance) {
        return candidate > areaStart - distance ? areaStart : candidate;
    }
    const int end = candidate + extent;
    if (end > areaEnd - distance && end < areaEnd + distance) {
        return areaEnd - extent;
    }
    return candidate;
}

QPoint snappedPosition(const QPoint& pointer, const DragOffsets& offsets, const QSize& windowSize,
                       const ScreenArea& screen)
{
    const QRect& area = screen.workArea;
    const int left =
        snappedStart(pointer.x() + offsets.x - windowSize.width(), windowSize.width(), area.x(),
                     area.x() + area.width(), horizontalSnapDistance(screen.screenWidth));
    const int top =
        snappedStart(pointer.y() + offsets.y - windowSize.height(), windowSize.height(), area.y(),
                     area.y() + area.height(), verticalSnapDistance(screen.screenWidth));
    return {left, top};
}

QPoint keepInside(const QPoint& topLeft, const QSize& size, const QRect& workArea)
{
    const int right = workArea.x() + workArea.width();
    const int bottom = workArea.y() + workArea.height();
    QPoint place = topLeft;
    // Later tests win: a window 120 wide in an area from 0 to 100 ends at -20, its right edge
    // flush.
    if (place.x() < workArea.x())
        place.setX(workArea.x());
    if (place.x() + size.width() > right)
        place.setX(right - size.width());
    if (place.y() < workArea.y())
        place.setY(workArea.y());
    if (place.y() + size.height() > bottom)
        place.setY(bottom - size.height());
    return place;
}

} // namespace veltrane::ui
