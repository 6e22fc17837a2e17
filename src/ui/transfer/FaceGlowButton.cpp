/*
 * Paints a picture, a text or both over the face that the base glow button draws. Setting a
 * picture only stores it and asks for a repaint; the fitting is done on each paint from the
 * current size.
 */
#include "ui/transfer/FaceGlowButton.h"

#include <QPainter>

namespace veltrane::ui::transfer {
namespace {

constexpr QRgb TextColour = 0xFF000000;
constexpr QRgb DisabledTextColour = 0xFF808080;

} // namespace

FaceGlowButton::FaceGlowButton(QWidget* parent) : GlowButton(parent) {}

void FaceGlowButton::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    update();
}

void FaceGlowButton::paintEvent(QPaintEvent* event)
{
    GlowButton::paintEvent(event);
    QPainter painter(this);
    if (!m_picture.isNull()) {
        // Only a picture larger than the button is scaled, keeping its proportions: 38x32 on a
        // 19x32 button becomes 19x16, while a smaller one keeps its size.
        QSize fitted = m_picture.deviceIndependentSize().toSize();
        if (fitted.width() > width() || fitted.height() > height())
            fitted.scale(size(), Qt::KeepAspectRatio);
        QRect place(QPoint(0, 0), fitted);
        place.moveCenter(rect().center());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(place, m_picture);
    }
    if (!text().isEmpty()) {
        painter.setFont(font());
        painter.setPen(QColor(isEnabled() ? TextColour : DisabledTextColour));
        painter.drawText(rect().adjusted(1, 1, -1, -1), Qt::AlignCenter | Qt::TextSingleLine,
                         text());
    }
}

} // namespace veltrane::ui::transfer
