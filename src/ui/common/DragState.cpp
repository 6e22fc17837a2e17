/*
 * Stores the offsets taken when a window is pressed, so that dragTo can place it from the
 * pointer's position; a button press sets only the held flag.
 */
#include "ui/common/DragState.h"

namespace veltrane::ui {

void DragState::pressWindow(const QRect& window, const QPoint& pointer)
{
    m_offsets = dragOffsets(window, pointer);
    m_mouseHeld = true;
}

void DragState::pressButton()
{
    m_mouseHeld = true;
}

void DragState::release()
{
    m_mouseHeld = false;
}

QPoint DragState::dragTo(const QPoint& pointer, const QSize& windowSize,
                         const ScreenArea& screen) const
{
    return snappedPosition(pointer, m_offsets, windowSize, screen);
}

} // namespace veltrane::ui
