#include "ui/main/Placement.h"

namespace veltrane::ui {

ShownPlacement placeWhenShown(const QRect& window, const QRect& editor, const QRect& workArea)
{
    ShownPlacement placement{window.topLeft(), editor.topLeft()};
    const int right = workArea.left() + workArea.width();
    const int bottom = workArea.top() + workArea.height();
    if (window.left() < workArea.left() || window.left() + window.width() > right) {
        placement.mainWindow.setX(right - window.width());
        placement.editor.setX(placement.mainWindow.x() - editor.width() - 5);
    }
    if (window.top() < workArea.top() || window.top() + window.height() > bottom) {
        placement.mainWindow.setY(bottom - window.height());
        placement.editor.setY(placement.mainWindow.y());
    }
    return placement;
}

} // namespace veltrane::ui
