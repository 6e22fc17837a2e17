/*
 * Draws the pictures of a small status label once, in the constructor, and afterwards only swaps
 * between them. setLook shows a still picture or starts the timer, whose timeout runs step to show
 * the next wheel frame. Any look but the turning one stops the timer first, so step cannot replace
 * a still picture.
 */
#include "ui/about/StatusIcon.h"

#include <QPainter>
#include <QPolygonF>
#include <QtMath>

namespace veltrane::ui::about {
namespace {

constexpr int FrameCount = 11;
constexpr int FrameMs = 55;
constexpr int Side = 16;

QPixmap blank()
{
    QPixmap picture(Side, Side);
    picture.fill(Qt::transparent);
    return picture;
}

// Eleven dots on a circle; the lit one moves a place per frame and the two behind it fade.
QPixmap wheel(int lit)
{
    QPixmap picture = blank();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int dot = 0; dot < FrameCount; ++dot) {
        // How many places this dot trails the lit one round the circle; FrameCount is added
        // because % keeps a negative sign. With lit 1, dot 10 gives (1 - 10 + 11) % 11 = 2 and so
        // shade 255 - 140 = 115.
        const int behind = (lit - dot + FrameCount) % FrameCount;
        const int shade = behind < 3 ? 255 - 70 * behind : 60;
        painter.setBrush(QColor(0, 0, 0, shade));
        const qreal angle = 2 * M_PI * dot / FrameCount;
        // Sine for x and minus cosine for y put dot 0 at the top, (8, 2), and run clockwise, since
        // y grows downwards.
        painter.drawEllipse(QPointF(8 + 6 * qSin(angle), 8 - 6 * qCos(angle)), 1.5, 1.5);
    }
    return picture;
}

QPixmap disc(const QColor& colour, bool cross)
{
    QPixmap picture = blank();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(1, 1, 14, 14));
    painter.setPen(QPen(Qt::white, 2));
    if (cross) {
        painter.drawLine(QPointF(5, 5), QPointF(11, 11));
        painter.drawLine(QPointF(11, 5), QPointF(5, 11));
    } else {
        painter.drawPolyline(QPolygonF({{4.5, 8}, {7, 10.5}, {11.5, 5.5}}));
    }
    return picture;
}

} // namespace

StatusIcon::StatusIcon(QWidget* parent)
    : QLabel(parent), m_done(disc(QColor(40, 120, 40), false)),
      m_failed(disc(QColor(190, 30, 30), true))
{
    for (int frame = 0; frame < FrameCount; ++frame)
        m_frames.append(wheel(frame));
    setFixedSize(Side, Side);
    m_timer.setInterval(FrameMs);
    connect(&m_timer, &QTimer::timeout, this, &StatusIcon::step);
}

void StatusIcon::setLook(Look look)
{
    m_look = look;
    if (look == Look::Turning) {
        m_frame = 0;
        setPixmap(m_frames.first());
        m_timer.start();
        return;
    }
    m_timer.stop();
    switch (look) {
    case Look::Done:
        setPixmap(m_done);
        return;
    case Look::Failed:
        setPixmap(m_failed);
        return;
    case Look::None:
    // Turning has returned above; it is listed so that the switch names every look.
    case Look::Turning:
        clear();
        return;
    }
}

void StatusIcon::step()
{
    m_frame = (m_frame + 1) % FrameCount;
    setPixmap(m_frames[m_frame]);
}

} // namespace veltrane::ui::about
