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

// The code a key press gives the box: 0 when it clears the box, nothing when the box refuses it.
std::optional<platform::ShortcutCode> recordedCode(const QKeyEvent* event)
{
    if (clears(event))
        return 0;
    return shortcutForKeyPress(event->key(), event->modifiers());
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

void HotkeyEdit::showCode()
{
    setText(shortcutText(m_code));
}

void HotkeyEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        showCode();
}

bool HotkeyEdit::event(QEvent* event)
{
    // Every combination the box records belongs to it, not to a shortcut of the window; a key it
    // refuses, such as Esc alone, is left to the window.
    if (event->type() == QEvent::ShortcutOverride) {
        event->setAccepted(recordedCode(static_cast<QKeyEvent*>(event)).has_value());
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
    const std::optional<platform::ShortcutCode> code = recordedCode(event);
    if (!code || *code == m_code)
        return;
    setCode(*code);
    Q_EMIT codeEdited(*code);
}

} // namespace veltrane::ui::options
