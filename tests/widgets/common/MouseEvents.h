#pragma once

#include <QPointF>

class QWidget;

namespace veltrane::test {

// Mouse events sent straight to a widget (through its event filters), with the local and screen
// positions given apart so tests choose both.
void press(QWidget* widget, const QPointF& local, const QPointF& global,
           Qt::MouseButton button = Qt::LeftButton);
void move(QWidget* widget, const QPointF& local, const QPointF& global,
          Qt::MouseButtons held = Qt::LeftButton);
void release(QWidget* widget, const QPointF& local, const QPointF& global,
             Qt::MouseButton button = Qt::LeftButton);
void enter(QWidget* widget);
void leave(QWidget* widget);

} // namespace veltrane::test
