#pragma once

#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QTimer>

namespace veltrane::ui::about {

// The 16 by 16 status icon: a turning wheel of eleven pictures while a check or download runs,
// a still picture after it, and a failure picture. The wheel's timer runs only while it turns.
class StatusIcon : public QLabel {
    Q_OBJECT

public:
    enum class Look { None, Turning, Done, Failed };

    explicit StatusIcon(QWidget* parent = nullptr);

    void setLook(Look look);
    Look look() const { return m_look; }
    bool isTurning() const { return m_timer.isActive(); }
    int frame() const { return m_frame; }

private:
    void step();

    QList<QPixmap> m_frames;
    QPixmap m_done;
    QPixmap m_failed;
    QTimer m_timer;
    int m_frame = 0;
    Look m_look = Look::None;
};

} // namespace veltrane::ui::about
