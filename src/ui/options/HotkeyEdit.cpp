#include "ui/options/HotkeyEdit.h"

#include "ui/options/ShortcutKeys.h"

#include <QKeyEvent>

namespace veltrane::ui::options {
namespace {

bool movesFocus(const QKeyEvent* event)
{
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    return tab && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

bool clears(const QKeyEvent* event)
{
    const bool key = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    return key && held == Qt::NoModifier;
}

} // namespace

HotkeyEdit::HotkeyEdit(QWidget* parent) : QLineEdit(parent)
{
    setReadOnly(true);
    setContextMenuPolicy(Qt::NoContextMenu);
    // Typing goes into the hotkey, never into an input method.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    showCode();
}

void HotkeyEdit::setCode(platform::ShortcutCode code)
{
    m_code = code;
    showCode();
}

void HotkeyEdit::setLanguage(int language)
{
    m_language = language;
    showCode();
}

void HotkeyEdit::showCode()
{
    setText(shortcutText(m_code, m_language));
}

bool HotkeyEdit::event(QEvent* event)
{
    // Every combination belongs to the box, not to a shortcut of the window.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void HotkeyEdit::keyPressEvent(QKeyEvent* event)
{
    if (movesFocus(event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    std::optional<platform::ShortcutCode> code;
    if (clears(event))
        code = 0;
    else
        code = shortcutForKeyPress(event->key(), event->modifiers());
    if (!code || *code == m_code)
        return;
    setCode(*code);
    Q_EMIT codeEdited(*code);
}

} // namespace veltrane::ui::options
