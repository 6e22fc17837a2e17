#pragma once

#include "ui/common/PictureButtonState.h"
#include "ui/common/pictures/Pictures.h"

#include <QIcon>
#include <QList>
#include <QWidget>

namespace veltrane::ui {

// The three pictures of a picture button. A picture left empty falls back to the normal one.
struct PictureSet {
    QIcon normal;
    QIcon hover;
    QIcon pressed;
};

// The normal, hover and pressed pictures of `picture`, drawn at `devicePixelRatio`.
PictureSet picturesOf(Picture picture, qreal devicePixelRatio);

// A button drawn from pictures that change on hover and press. A left release on the button (its
// right and bottom edges included) shows the hover picture and emits `clicked`; a release
// elsewhere shows the normal picture and does nothing. Buttons with two states hold one picture
// set per state and show the set of the current state.
class PictureButton : public QWidget {
    Q_OBJECT

public:
    explicit PictureButton(DragState& drag, QWidget* parent = nullptr);

    // One set for a button without states.
    void setPictures(const PictureSet& pictures);
    // One set per state; the current state becomes the first.
    void setPictureSets(const QList<PictureSet>& sets);
    void setCurrentSet(qsizetype index);
    qsizetype currentSet() const { return m_current; }

    ButtonLook look() const { return m_state.look(); }
    QSize sizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    const QIcon& shownPicture() const;

    PictureButtonState m_state;
    QList<PictureSet> m_sets;
    qsizetype m_current = 0;
};

// The 17 × 16 close button of a window, kept 25 px from the window's right edge at its top.
class CloseButton final : public PictureButton {
    Q_OBJECT

public:
    static constexpr QSize Size{17, 16};
    static constexpr int RightOffset = 25;

    CloseButton(DragState& drag, const PictureSet& pictures, QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeAtTopRight();
};

} // namespace veltrane::ui
