#pragma once

#include "ui/common/SnapRules.h"

namespace veltrane::ui {

// The drag state of one process, shared by all its windows: whoever creates the windows owns one
// and hands it to each of them. At most one drag or picture-button press is under way at a time.
class DragState {
public:
    DragState() = default;
    DragState(const DragState&) = delete;
    DragState& operator=(const DragState&) = delete;

    // A left press on a draggable area or a picture button has not been released yet.
    bool mouseHeld() const { return m_mouseHeld; }
    DragOffsets offsets() const { return m_offsets; }

    // A left press on a draggable area of a window standing at `window`, pointer at `pointer`.
    void pressWindow(const QRect& window, const QPoint& pointer);
    // A left press on a picture button.
    void pressButton();
    // The left release that ends either press.
    void release();

    // Where a window of `windowSize` goes while the pointer drags it to `pointer`.
    QPoint dragTo(const QPoint& pointer, const QSize& windowSize, const ScreenArea& screen) const;

private:
    bool m_mouseHeld = false;
    DragOffsets m_offsets;
};

} // namespace veltrane::ui
