/*
 * Builds mouse events by hand and delivers them with sendEvent, so the widget and its event
 * filters have handled an event by the time the call returns. No event loop or real pointer takes
 * part, which lets a test check the result on the very next line.
 */
#include "MouseEvents.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QWidget>

namespace veltrane::test {

void press(QWidget* widget, const QPointF& local, const QPointF& global, Qt::MouseButton button)
{
    QMouseEvent event(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

void move(QWidget* widget, const QPointF& local, const QPointF& global, Qt::MouseButtons held)
{
    // A move is caused by no button, so NoButton stands first and the buttons held follow.
    QMouseEvent event(QEvent::MouseMove, local, global, Qt::NoButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

void release(QWidget* widget, const QPointF& local, const QPointF& global, Qt::MouseButton button)
{
    // At a release the button named has already left the set of held buttons, so that set is
    // empty.
    QMouseEvent event(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

void enter(QWidget* widget)
{
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), widget->mapToGlobal(QPointF(1, 1)));
    QCoreApplication::sendEvent(widget, &event);
}

void leave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace veltrane::test
