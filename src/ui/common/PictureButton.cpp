/*
 * Implements a button made of pictures, and a close button that stays at its parent's top right.
 * Mouse and pointer events go to m_state, which decides the look and whether a release counts as a
 * click; each is followed by a repaint, where shownPicture maps the look to an icon of the current
 * set. There is at least one set and m_current is a valid index into the list, so the set can be
 * read without a check.
 */
#include "ui/common/PictureButton.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace veltrane::ui {

PictureSet picturesOf(Picture picture, qreal devicePixelRatio)
{
    return {QIcon(pixmap(picture, Variant::Normal, devicePixelRatio)),
            QIcon(pixmap(picture, Variant::Hover, devicePixelRatio)),
            QIcon(pixmap(picture, Variant::Pressed, devicePixelRatio))};
}

namespace {

// The pixel under the pointer, so a fractional position inside a pixel counts as that pixel.
QPoint pixelAt(const QPointF& position)
{
    // A plain cast rounds towards zero: -0.4, just outside the left edge, would become 0 and count
    // as inside. Rounding down gives -1.
    return {static_cast<int>(std::floor(position.x())), static_cast<int>(std::floor(position.y()))};
}

} // namespace

PictureButton::PictureButton(DragState& drag, QWidget* parent)
    : QWidget(parent), m_state(drag), m_sets(1)
{}

void PictureButton::setPictures(const PictureSet& pictures)
{
    setPictureSets({pictures});
}

void PictureButton::setPictureSets(const QList<PictureSet>& sets)
{
    // An empty list becomes one set of null icons, which keeps m_sets[m_current] valid.
    m_sets = sets.isEmpty() ? QList<PictureSet>(1) : sets;
    // The old index may lie past the end of the new list.
    m_current = 0;
    updateGeometry();
    update();
}

void PictureButton::setCurrentSet(qsizetype index)
{
    // An index outside the list is ignored and the current set stays.
    if (index < 0 || index >= m_sets.size() || index == m_current) {
        return;
    }
    m_current = index;
    update();
}

QSize PictureButton::sizeHint() const
{
    const QIcon& normal = m_sets[m_current].normal;
    const QList<QSize> sizes = normal.availableSizes();
    return sizes.isEmpty() ? QSize() : sizes.first();
}

const QIcon& PictureButton::shownPicture() const
{
    const PictureSet& set = m_sets[m_current];
    const QIcon* picture = &set.normal;
    if (look() == ButtonLook::Hover) {
        picture = &set.hover;
    } else if (look() == ButtonLook::Pressed) {
        picture = &set.pressed;
    }
    // A set without a hover or pressed picture shows its normal one instead. The reference points
    // into m_sets and holds only until the sets are replaced.
    return picture->isNull() ? set.normal : *picture;
}

void PictureButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    shownPicture().paint(&painter, rect());
}

void PictureButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        // Lets the parent widget handle the other buttons.
        event->ignore();
        return;
    }
    m_state.press();
    update();
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const bool click = m_state.release(pixelAt(event->position()), size());
    update();
    if (click) {
        // Sent last, once the press is over and the repaint is requested.
        Q_EMIT clicked();
    }
}

void PictureButton::enterEvent(QEnterEvent*)
{
    m_state.enter();
    update();
}

void PictureButton::leaveEvent(QEvent*)
{
    m_state.leave();
    update();
}

CloseButton::CloseButton(DragState& drag, const PictureSet& pictures, QWidget* window)
    : PictureButton(drag, window)
{
    setPictures(pictures);
    setFixedSize(Size);
    placeAtTopRight();
    // The parent's resize events are the cue to move; the filter passes them on, so the parent
    // still handles them.
    window->installEventFilter(this);
}

bool CloseButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        placeAtTopRight();
    }
    return PictureButton::eventFilter(watched, event);
}

void CloseButton::placeAtTopRight()
{
    // RightOffset runs from the parent's right edge to this button's left edge, so it includes the
    // button's own width.
    move(parentWidget()->width() - RightOffset, 0);
}

} // namespace veltrane::ui
