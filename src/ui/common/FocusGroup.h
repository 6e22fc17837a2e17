#pragma once

#include <QList>
#include <QObject>

#include <functional>

class QWidget;

namespace veltrane::ui {

// Windows that keep each other up: while one of them has the focus the others stay, and when the
// focus leaves them all, each member's leave action runs (the main window hides unless pinned,
// the editor unless pinned or saving). Reacts to focus changes; nothing is polled. A member's
// modal dialog (a folder picker) pauses the group while it runs.
class FocusGroup final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void add(QWidget* window, std::function<void()> onFocusLeft);
    // A member that goes away leaves the group first.
    void remove(const QWidget* window);
    // Nested pauses are counted; the group acts again after the last resume.
    void pause() { ++m_paused; }
    void resume() { --m_paused; }
    bool isPaused() const { return m_paused > 0; }

    // One of the members, or a window opened over one of them, has the focus.
    bool hasFocus() const;
    // Gives the focus to the first visible member other than `leaving`; false when there is none.
    bool handFocusFrom(const QWidget* leaving);

    // The focus moved: when it left every member, their leave actions run.
    void focusChanged();

private:
    struct Member {
        QWidget* window;
        std::function<void()> onFocusLeft;
    };
    QList<Member> m_members;
    int m_paused = 0;
};

} // namespace veltrane::ui
