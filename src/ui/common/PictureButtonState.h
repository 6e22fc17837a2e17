#pragma once

#include "ui/common/DragState.h"

#include <QPoint>
#include <QSize>

namespace veltrane::ui {

// Which of its three pictures a picture button shows.
enum class ButtonLook { Normal, Hover, Pressed };

// Whether a release at `offset` from a button's top-left corner lies on the button. The right and
// bottom ends are included, so one pixel beyond the last column or row still counts.
bool releaseHitsButton(const QPoint& offset, const QSize& buttonSize);

// The press, hover and release rules of one picture button. Hover changes wait while any press of
// the process is held, so a held button freezes the pictures of all the others.
class PictureButtonState {
public:
    explicit PictureButtonState(DragState& drag) : m_drag(drag) {}

    ButtonLook look() const { return m_look; }

    // Left button only; the caller filters the others out.
    void press();
    void enter();
    void leave();
    // Left button only. True when the release is a click that runs the button's action.
    bool release(const QPoint& offset, const QSize& buttonSize);

private:
    DragState& m_drag;
    ButtonLook m_look = ButtonLook::Normal;
};

} // namespace veltrane::ui
