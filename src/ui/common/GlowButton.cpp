/*
 * Paints a two-part gradient button with text and sorts its mouse events by button. Setters and
 * pointer entry or exit only request a repaint; paintEvent then asks shownColours which set
 * applies at that moment, so no look is stored. Left clicks are left to QAbstractButton, while
 * right and middle events are handled here and do not reach it.
 */
#include "ui/common/GlowButton.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltrane::ui {
namespace {

constexpr qreal CornerRadius = 3.0;
constexpr int TextMargin = 6;
constexpr QRgb CaptionColour = 0xFF000000;
constexpr QRgb DisabledTextColour = 0xFF808080;
// The inner rim that gives the surface its gloss.
constexpr QRgb GlossColour = 0x70FFFFFF;

QFont tahoma(bool bold)
{
    QFont font(u"Tahoma"_s);
    font.setPointSize(8);
    font.setBold(bold);
    return font;
}

QLinearGradient gradient(qreal top, qreal bottom, QRgb from, QRgb to)
{
    QLinearGradient fill(0.0, top, 0.0, bottom);
    fill.setColorAt(0.0, QColor(from));
    fill.setColorAt(1.0, QColor(to));
    return fill;
}

} // namespace

GlowButton::GlowButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

QFont GlowButton::captionFont()
{
    return tahoma(true);
}

QFont GlowButton::noteFont()
{
    return tahoma(false);
}

void GlowButton::setCaption(const QString& caption)
{
    m_caption = caption;
    update();
}

void GlowButton::setNoteLines(const QStringList& lines)
{
    m_noteLines = lines;
    update();
}

void GlowButton::setColourSet(const GlowColourSet& colours)
{
    m_colourSet = colours;
    update();
}

GlowColourSet GlowButton::shownColours() const
{
    // The order matters, since several states can hold at once: a pressed button is usually under
    // the pointer too, and must look pressed rather than hot.
    if (!isEnabled()) {
        return DisabledColourSet;
    }
    if (isDown()) {
        return PressedColourSet;
    }
    if (underMouse()) {
        return HotColourSet;
    }
    return m_colourSet;
}

QSize GlowButton::sizeHint() const
{
    return {209, 56};
}

void GlowButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const GlowColourSet colours = shownColours();

    // Half-pixel insets put the 1 px border on whole pixels at every pixel ratio.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(frame, CornerRadius, CornerRadius);
    const qreal middle = height() / 2.0;
    QPainterPath upperHalf;
    upperHalf.addRect(QRectF(0.0, 0.0, width(), middle));
    QPainterPath lowerHalf;
    lowerHalf.addRect(QRectF(0.0, middle, width(), height() - middle));

    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient(0.0, middle, colours.colour, colours.colourTo));
    // Cutting the rounded outline with a plain rectangle keeps the outer corners round and the
    // seam in the middle straight.
    painter.drawPath(outline.intersected(upperHalf));
    painter.setBrush(gradient(middle, height(), colours.mirrorColour, colours.mirrorColourTo));
    painter.drawPath(outline.intersected(lowerHalf));

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgba(GlossColour), 1.0));
    // The gloss lies one pixel inside the border; its radius is smaller by the same pixel, so both
    // curves share a centre.
    painter.drawRoundedRect(frame.adjusted(1.0, 1.0, -1.0, -1.0), CornerRadius - 1.0,
                            CornerRadius - 1.0);
    // Drawn after the fills and the gloss, so that the border covers their smoothed edges.
    painter.setPen(QPen(QColor(colours.border), 1.0));
    painter.drawPath(outline);

    // Caption and notes as one block, centred vertically, one line each, cut at the border.
    const QFont caption = captionFont();
    const QFont notes = noteFont();
    const int captionHeight = QFontMetrics(caption).height();
    const int noteHeight = QFontMetrics(notes).height();
    const auto lineCount = static_cast<int>(m_noteLines.size());
    const int blockHeight = captionHeight + lineCount * noteHeight;
    // At height 56, a caption and two notes of 13 each make a block of 39 and start at (56 - 39) /
    // 2 = 8. A block of 60 would give -2; the lower bound of 1 keeps the caption in view, and the
    // last note is cut instead.
    int y = std::max(1, (height() - blockHeight) / 2);
    const int textWidth = width() - 2 * TextMargin;
    // A line break inside a text is drawn as a space, which keeps the heights counted above right.
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

    painter.setClipRect(rect().adjusted(1, 1, -1, -1));
    painter.setPen(QColor(isEnabled() ? CaptionColour : DisabledTextColour));
    painter.setFont(caption);
    painter.drawText(QRect(TextMargin, y, textWidth, captionHeight), flags, m_caption);
    y += captionHeight;
    painter.setFont(notes);
    for (const QString& line : m_noteLines) {
        painter.drawText(QRect(TextMargin, y, textWidth, noteHeight), flags, line);
        y += noteHeight;
    }
}

void GlowButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        // Accepting stops the event from passing on to the parent, which might take the press as
        // its own.
        event->accept();
        Q_EMIT rightPressed(event->globalPosition().toPoint());
        return;
    }
    // A middle press sends no signal, but it is still accepted to keep it from the parent; only
    // its release is reported.
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QAbstractButton::mousePressEvent(event);
}

void GlowButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        // No check is made that the pointer is still over the button; receivers get the screen
        // position and can judge for themselves.
        Q_EMIT rightReleased(event->globalPosition().toPoint());
        return;
    }
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        Q_EMIT middleReleased(event->globalPosition().toPoint());
        return;
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void GlowButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    // shownColours reads underMouse(), so the hot look appears only if a repaint follows the
    // change; leaving needs the same.
    update();
}

void GlowButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    update();
}

} // namespace veltrane::ui
