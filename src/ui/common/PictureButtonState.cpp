/*
 * Turns press, enter, leave and release into the look of one button, with a DragState shared
 * between buttons to hold hover changes back during a press.
 */
#include "ui/common/PictureButtonState.h"

namespace veltrane::ui {

bool releaseHitsButton(const QPoint& offset, const QSize& buttonSize)
{
    return offset.x() >= 0 && offset.x() <= buttonSize.width() && offset.y() >= 0 &&
           offset.y() <= buttonSize.height();
}

void PictureButtonState::press()
{
    m_drag.pressButton();
    m_look = ButtonLook::Pressed;
}

void PictureButtonState::enter()
{
    if (!m_drag.mouseHeld()) {
        m_look = ButtonLook::Hover;
    }
}

void PictureButtonState::leave()
{
    if (!m_drag.mouseHeld()) {
        m_look = ButtonLook::Normal;
    }
}

bool PictureButtonState::release(const QPoint& offset, const QSize& buttonSize)
{
    // Runs for a miss too, so that a press ended elsewhere no longer blocks enter and leave.
    m_drag.release();
    const bool click = releaseHitsButton(offset, buttonSize);
    m_look = click ? ButtonLook::Hover : ButtonLook::Normal;
    return click;
}

} // namespace veltrane::ui
