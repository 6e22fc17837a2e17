#include "ui/common/FocusGroup.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace veltrane::ui {

void FocusGroup::add(QWidget* window, std::function<void()> onFocusLeft)
{
    if (m_members.isEmpty())
        connect(qApp, &QGuiApplication::focusWindowChanged, this, &FocusGroup::focusChanged);
    m_members.append({window, std::move(onFocusLeft)});
}

void FocusGroup::remove(const QWidget* window)
{
    m_members.removeIf([window](const Member& member) { return member.window == window; });
}

bool FocusGroup::hasFocus() const
{
    // A message box or dialog that a member opened over itself counts as that member.
    for (const QWindow* focus = QGuiApplication::focusWindow(); focus;
         focus = focus->transientParent()) {
        for (const Member& member : m_members) {
            if (member.window->windowHandle() == focus)
                return true;
        }
    }
    return false;
}

bool FocusGroup::handFocusFrom(const QWidget* leaving)
{
    for (const Member& member : m_members) {
        if (member.window != leaving && member.window->isVisible()) {
            member.window->raise();
            member.window->activateWindow();
            return true;
        }
    }
    return false;
}

void FocusGroup::focusChanged()
{
    // A menu of ours (the tray menu, a mode menu) keeps the windows up.
    if (isPaused() || hasFocus() || QApplication::activePopupWidget())
        return;
    for (const Member& member : m_members)
        member.onFocusLeft();
}

} // namespace veltrane::ui
