#pragma once

#include "platform/Desktop.h"
#include "ui/common/DragState.h"
#include "ui/common/pictures/Pictures.h"

#include <QColor>
#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QPoint>

#include <functional>

class QMouseEvent;
class QPainter;
class QWidget;

namespace veltrane::ui {

// How a window sits on the desktop.
enum class WindowKind {
    // Stays on top, no task-bar button of its own.
    StayOnTop,
    // A task-bar button of its own, not on top.
    OwnTaskBarEntry,
    // Stays on top, no task-bar button, and never takes the focus when shown.
    Notification,
};

// The four corner pictures that round a window: red outside the curve.
struct CornerPictures {
    QPixmap topLeft;
    QPixmap topRight;
    QPixmap bottomLeft;
    QPixmap bottomRight;
};

ScreenArea screenAreaOf(const platform::Desktop& desktop);

// What every window of the program shares: no frame, its own background with red pixels cut out
// of the window's shape, and dragging by its background and other chosen areas with snapping to
// the edges of the work area. Attach one to a top-level widget in its constructor; it becomes a
// child of that widget.
class BorderlessWindow final : public QObject {
    Q_OBJECT

public:
    BorderlessWindow(QWidget* window, WindowKind kind, DragState& drag,
                     const platform::Desktop& desktop);

    static Qt::WindowFlags flagsFor(WindowKind kind);
    // Switches staying on top on the live window: setting a visible widget's flags would hide it.
    static void setStaysOnTop(QWidget* window, bool onTop);

    QWidget* window() const { return m_window; }
    DragState& dragState() const { return m_drag; }

    // The background, drawn under everything the window paints itself; a picture is stretched
    // over the whole window, on top of the colour.
    void setBackground(const QPixmap& picture);
    void setBackground(const QColor& colour);
    void setCornerPictures(const CornerPictures& corners);
    // Draws background and corners, for painting the same look elsewhere.
    void paintBackground(QPainter& painter, const QSize& size) const;

    // A left press on `area` drags the window; the window itself may be one of them.
    void addDraggableArea(QWidget* area);
    // A draggable area that also runs `action` on a left release when the window has not moved
    // since the press.
    void addClickableArea(QWidget* area, std::function<void()> action);
    // Press, move and release on the draggable areas are ignored while this says no.
    void setDragAllowed(std::function<bool()> allowed);

Q_SIGNALS:
    void dragPressed();
    void dragReleased(bool windowMoved);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool dragEvent(QObject* area, QMouseEvent* event);
    void endDrag();
    void updateMask();

    QWidget* m_window;
    DragState& m_drag;
    const platform::Desktop& m_desktop;
    QColor m_colour;
    QPixmap m_picture;
    CornerPictures m_corners;
    QHash<QObject*, std::function<void()>> m_actions;
    std::function<bool()> m_allowed;
    bool m_dragging = false;
    QPoint m_pressPosition;
};

} // namespace veltrane::ui
