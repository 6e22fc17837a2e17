/*
 * Gives a widget its frameless look and its dragging from outside, as an event filter on the
 * window and on the areas registered with it. Paint and resize events of the window draw the
 * background and recompute the shape; mouse events on registered areas go to dragEvent. A press
 * stores the offsets in the shared DragState, moves ask it for the snapped position, and endDrag
 * undoes what the press set up. Each background setter recomputes the mask as well as repainting,
 * because the shape is derived from the painted background.
 */
#include "ui/common/BorderlessWindow.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>

namespace veltrane::ui {

ScreenArea screenAreaOf(const platform::Desktop& desktop)
{
    return {desktop.workArea(), desktop.screenGeometry().width()};
}

BorderlessWindow::BorderlessWindow(QWidget* window, WindowKind kind, DragState& drag,
                                   const platform::Desktop& desktop)
    : QObject(window), m_window(window), m_drag(drag), m_desktop(desktop)
{
    m_window->setWindowFlags(flagsFor(kind));
    if (kind == WindowKind::Notification) {
        // The window flag refuses the focus; this attribute also keeps show() from activating the
        // window.
        m_window->setAttribute(Qt::WA_ShowWithoutActivating);
    }
    m_window->installEventFilter(this);
}

Qt::WindowFlags BorderlessWindow::flagsFor(WindowKind kind)
{
    switch (kind) {
    case WindowKind::StayOnTop:
        return Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
    case WindowKind::OwnTaskBarEntry:
        return Qt::Window | Qt::FramelessWindowHint;
    case WindowKind::Notification:
        return Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
               Qt::WindowDoesNotAcceptFocus;
    }
    return Qt::Window | Qt::FramelessWindowHint;
}

void BorderlessWindow::setStaysOnTop(QWidget* window, bool onTop)
{
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    if (flags == window->windowFlags())
        return;
    // This only changes the flags the widget records, without telling the window system, so the
    // native window, if there is one yet, gets them separately below.
    window->overrideWindowFlags(flags);
    if (QWindow* handle = window->windowHandle())
        handle->setFlags(flags);
}

void BorderlessWindow::setBackground(const QPixmap& picture)
{
    m_picture = picture;
    updateMask();
    m_window->update();
}

void BorderlessWindow::setBackground(const QColor& colour)
{
    m_colour = colour;
    updateMask();
    m_window->update();
}

void BorderlessWindow::setCornerPictures(const CornerPictures& corners)
{
    m_corners = corners;
    updateMask();
    m_window->update();
}

void BorderlessWindow::paintBackground(QPainter& painter, const QSize& size) const
{
    const QRect area(QPoint(0, 0), size);
    // A default QColor is invalid, so nothing is filled until a colour has been set.
    if (m_colour.isValid()) {
        painter.fillRect(area, m_colour);
    }
    if (!m_picture.isNull()) {
        painter.drawPixmap(area, m_picture);
    }
    const auto corner = [&painter](const QPixmap& picture, const QPoint& topLeft) {
        if (!picture.isNull()) {
            painter.drawPixmap(topLeft, picture);
        }
    };
    const auto extent = [](const QPixmap& picture) {
        // Sizes in window units, not image pixels: a corner 20 pixels wide at pixel ratio 2 counts
        // as 10, and in a window 300 wide it is drawn at x = 290.
        return picture.deviceIndependentSize().toSize();
    };
    corner(m_corners.topLeft, {0, 0});
    corner(m_corners.topRight, {size.width() - extent(m_corners.topRight).width(), 0});
    corner(m_corners.bottomLeft, {0, size.height() - extent(m_corners.bottomLeft).height()});
    corner(m_corners.bottomRight, {size.width() - extent(m_corners.bottomRight).width(),
                                   size.height() - extent(m_corners.bottomRight).height()});
}

// The window's shape leaves out every red pixel of the background. The shape is taken at one
// image pixel per window pixel, without smoothing, so the red of a picture drawn at a higher
// pixel ratio stays pure red.
void BorderlessWindow::updateMask()
{
    const QSize size = m_window->size();
    // There is no shape to take from an empty window; the resize event that gives it a size comes
    // back here.
    if (size.isEmpty()) {
        return;
    }
    QImage image(size, QImage::Format_RGB32);
    // White marks places the background leaves unpainted as part of the window.
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is read.
        QPainter painter(&image);
        paintBackground(painter, size);
    }
    const QRegion shape(QPixmap::fromImage(image).createMaskFromColor(QColor(transparentKey)));
    // With nothing cut out the window needs no mask, and one left from an earlier background has
    // to go.
    if (shape == QRegion(QRect(QPoint(0, 0), size))) {
        m_window->clearMask();
    } else {
        m_window->setMask(shape);
    }
}

void BorderlessWindow::addDraggableArea(QWidget* area)
{
    // The window already has this filter from the constructor.
    if (area != m_window) {
        area->installEventFilter(this);
    }
    // The key alone makes the area draggable; the empty function means a click does nothing.
    // Adding an area again replaces its earlier action.
    m_actions.insert(area, {});
}

void BorderlessWindow::addClickableArea(QWidget* area, std::function<void()> action)
{
    addDraggableArea(area);
    // Must follow addDraggableArea, which would overwrite the action with an empty one.
    m_actions.insert(area, std::move(action));
}

void BorderlessWindow::setDragAllowed(std::function<bool()> allowed)
{
    m_allowed = std::move(allowed);
}

bool BorderlessWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Paint: {
            // The filter runs before the widget's own paintEvent, which puts the background
            // underneath. The painter ends with this block, and the event then goes on to the
            // widget.
            QPainter painter(m_window);
            paintBackground(painter, m_window->size());
            break;
        }
        case QEvent::Resize:
            updateMask();
            break;
        case QEvent::Hide:
            // A window hidden in mid-drag may not get the release, which would leave the override
            // cursor and the shared held flag set. No signal is sent and no action runs in this
            // case.
            if (m_dragging) {
                endDrag();
            }
            break;
        default:
            break;
        }
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        if (m_actions.contains(watched)) {
            return dragEvent(watched, static_cast<QMouseEvent*>(event));
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool BorderlessWindow::dragEvent(QObject* area, QMouseEvent* event)
{
    if (m_allowed && !m_allowed()) {
        return false;
    }
    // Screen coordinates, because positions relative to the area would shift as the window moves
    // under the pointer.
    const QPoint pointer = event->globalPosition().toPoint();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (event->button() != Qt::LeftButton) {
            return false;
        }
        m_drag.pressWindow(m_window->frameGeometry(), pointer);
        // Override cursors stack up, so a second press during a drag must not push another:
        // endDrag restores just one.
        if (!m_dragging) {
            QGuiApplication::setOverrideCursor(Qt::SizeAllCursor);
        }
        m_dragging = true;
        m_pressPosition = m_window->pos();
        Q_EMIT dragPressed();
        return true;
    case QEvent::MouseMove:
        if (!m_dragging || !m_drag.mouseHeld()) {
            return false;
        }
        m_window->move(m_drag.dragTo(pointer, m_window->size(), screenAreaOf(m_desktop)));
        return true;
    case QEvent::MouseButtonRelease: {
        if (event->button() != Qt::LeftButton || !m_dragging) {
            return false;
        }
        // The drag ends before the signal and the action, so both find the cursor and the drag
        // state already restored.
        endDrag();
        // Compares end positions only: a window dragged away and brought back to where it was
        // pressed counts as not moved, and its action runs.
        const bool moved = m_window->pos() != m_pressPosition;
        Q_EMIT dragReleased(moved);
        // A copy, so the function stays alive even if the action changes m_actions.
        const std::function<void()> action = m_actions.value(area);
        if (!moved && action) {
            action();
        }
        return true;
    }
    default:
        return false;
    }
}

void BorderlessWindow::endDrag()
{
    m_dragging = false;
    QGuiApplication::restoreOverrideCursor();
    m_drag.release();
}

} // namespace veltrane::ui
