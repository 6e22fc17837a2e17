#pragma once

#include <QTimer>
#include <QWidget>

#include <chrono>

class QLabel;

namespace veltrane::app {
struct AppState;
}
namespace veltrane::capture {
struct ClipboardSeen;
struct PopupContent;
} // namespace veltrane::capture
namespace veltrane::platform {
class Desktop;
}

namespace veltrane::ui {
class BorderlessWindow;
class DragState;
} // namespace veltrane::ui

namespace veltrane::ui::notify {

// What the notification popup works with.
struct PopupServices {
    // The popup option, and the popup's place, kept in `placement.popup`.
    app::AppState& state;
    platform::Desktop& desktop;
    DragState& drag;
};

struct PopupTimings {
    // One step of the fade in and of the fade out: the opacity changes by 5 of 255 per step.
    std::chrono::milliseconds fadeStep{10};
    // How long the popup stays at full opacity before it fades out.
    std::chrono::milliseconds display{2500};
    // The latest a shown popup starts to fade out when nothing else made it.
    std::chrono::milliseconds fallback{3000};
};

// The small window that shows what the clipboard now holds: it fades in without taking the
// focus, stays a while and fades out. A click dismisses it; dragging it moves it and keeps it
// up for another display time. Nothing ticks while it is hidden.
class PopupWindow final : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize Size{272, 90};
    static constexpr int Opaque = 255;

    explicit PopupWindow(PopupServices services, PopupTimings timings = {});
    ~PopupWindow() override;

    // Shows `content`: a hidden popup fades in, a visible one shows it in place. Content without
    // text and without files shows nothing and leaves the labels as they are.
    void showPopup(const capture::PopupContent& content);
    // The clipboard changed: a popup that is visible at all comes back to full opacity and stays
    // another display time.
    void noticeClipboardChange();
    // Follows what the capture pipeline saw: a round of changes is noticed, and shown when it is
    // to pop up.
    void followClipboard(const capture::ClipboardSeen& seen);

    // 0 (see-through) to 255 (opaque).
    int opacity() const { return m_opacity; }
    QLabel& contentLabel() const { return *m_content; }
    QLabel& countLabel() const { return *m_count; }
    const QTimer& fadeInTimer() const { return m_fadeIn; }
    const QTimer& displayTimer() const { return m_display; }
    const QTimer& fadeOutTimer() const { return m_fadeOut; }
    const QTimer& fallbackTimer() const { return m_fallback; }

protected:
    void moveEvent(QMoveEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setOpacity(int opacity);
    void onFadeInStep();
    void onDisplayOver();
    void onFadeOutStep();
    void onFallback();
    void onDragPressed();
    void onDragReleased(bool windowMoved);
    void closePopup();
    void fitCountLine();

    PopupServices m_services;
    BorderlessWindow* m_frame;
    QLabel* m_content;
    QLabel* m_count;
    QTimer m_fadeIn;
    QTimer m_display;
    QTimer m_fadeOut;
    QTimer m_fallback;
    int m_opacity = 0;
    bool m_dragging = false;
};

} // namespace veltrane::ui::notify
