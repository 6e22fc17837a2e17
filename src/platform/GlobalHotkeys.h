#pragma once

#include <QObject>

#include <cstdint>

namespace veltrane::platform {

// A hotkey as the options store it: the low byte is a Windows virtual-key code, 0x2000 adds
// Shift, 0x4000 Ctrl and 0x8000 Alt. Backends translate it to their own key names.
using ShortcutCode = std::uint16_t;

namespace shortcut {
inline constexpr ShortcutCode Shift = 0x2000;
inline constexpr ShortcutCode Ctrl = 0x4000;
inline constexpr ShortcutCode Alt = 0x8000;
inline constexpr int virtualKey(ShortcutCode code)
{
    return code & 0xFF;
}
} // namespace shortcut

// System-wide hotkeys, registered by a caller-chosen id.
class GlobalHotkeys : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Whether this desktop lets a program grab keys at all.
    virtual bool canRegister() const = 0;
    // Grabs the key; false when the desktop refuses it (another program holds it, or the key
    // has no counterpart here). Registering an id again replaces its key.
    virtual bool registerHotkey(int id, ShortcutCode code) = 0;
    virtual void unregisterHotkey(int id) = 0;

Q_SIGNALS:
    void activated(int id);
};

} // namespace veltrane::platform
