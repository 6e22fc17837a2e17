/*
 * Computes positions for the main window and the editor from rectangles alone and moves no window
 * itself. One function corrects a window that sticks out of the work area, the other picks a first
 * place from the tray icon. Both settle the two axes separately.
 */
#include "ui/main/Placement.h"

namespace veltrane::ui {

ShownPlacement placeWhenShown(const QRect& window, const QRect& editor, const QRect& workArea)
{
    ShownPlacement placement{window.topLeft(), editor.topLeft()};
    // One past the last pixel, unlike QRect::right(), so a window flush with the edge still counts
    // as inside.
    const int right = workArea.left() + workArea.width();
    const int bottom = workArea.top() + workArea.height();
    if (window.left() < workArea.left() || window.left() + window.width() > right) {
        placement.mainWindow.setX(right - window.width());
        placement.editor.setX(placement.mainWindow.x() - editor.width() - 5);
    }
    // Without a vertical correction the editor keeps its own y.
    if (window.top() < workArea.top() || window.top() + window.height() > bottom) {
        placement.mainWindow.setY(bottom - window.height());
        placement.editor.setY(placement.mainWindow.y());
    }
    return placement;
}

ShownPlacement placeNearTrayIcon(const QRect& icon, QSize size, QSize editor, const QRect& workArea)
{
    const QPoint middle = workArea.center();
    const bool left = icon.center().x() < middle.x();
    const bool top = icon.center().y() < middle.y();
    QRect window({}, size);
    if (left)
        window.moveLeft(workArea.left());
    else
        window.moveRight(workArea.right());
    if (top)
        window.moveTop(workArea.top());
    else
        window.moveBottom(workArea.bottom());
    if (window.intersects(icon)) {
        if (top)
            window.moveTop(icon.bottom() + 1);
        else
            window.moveBottom(icon.top() - 1);
    }
    // QRect::right() is the last pixel inside: a 440 px window at 0 ends at 439, so the editor
    // starts at 445.
    const int editorX = left ? window.right() + 1 + 5 : window.left() - 5 - editor.width();
    return {window.topLeft(), {editorX, window.top()}};
}

} // namespace veltrane::ui
