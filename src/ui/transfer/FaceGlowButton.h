#pragma once

#include "ui/common/GlowButton.h"

namespace veltrane::ui::transfer {

// A glow button whose face shows its text centred in the button's own font, or its picture
// centred and shrunk to fit, instead of the caption and note lines of the slot buttons.
class FaceGlowButton final : public ui::GlowButton {
    Q_OBJECT

public:
    explicit FaceGlowButton(QWidget* parent = nullptr);

    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};

} // namespace veltrane::ui::transfer
