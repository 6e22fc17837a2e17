#pragma once

#include "platform/GlobalHotkeys.h"

#include <QLineEdit>

namespace veltrane::ui::options {

// A one-line box that shows a hotkey and, while it has the focus, takes the next key combination
// pressed as its new hotkey; a key other than a function key needs Shift, Ctrl or Alt with it, and
// a key alone leaves the box as it was and may serve the window (Esc alone closes the dialog).
// Backspace or Delete without a modifier clears it; Tab and Shift+Tab without another modifier
// move the focus on as in any box.
class HotkeyEdit final : public QLineEdit {
    Q_OBJECT
public:
    explicit HotkeyEdit(QWidget* parent = nullptr);

    platform::ShortcutCode code() const { return m_code; }
    // Shows `code` without reporting a change.
    void setCode(platform::ShortcutCode code);

Q_SIGNALS:
    // The user pressed a new combination, or cleared the box.
    void codeEdited(platform::ShortcutCode code);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A box without a hotkey says so in the language in use.
    void changeEvent(QEvent* event) override;

private:
    void showCode();

    platform::ShortcutCode m_code = 0;
};

} // namespace veltrane::ui::options
