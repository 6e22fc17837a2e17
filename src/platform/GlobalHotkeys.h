#pragma once

#include <QObject>
#include <QString>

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

// How the hotkeys reach the program on this desktop.
enum class HotkeyMechanism {
    // The program grabs each key itself and knows at once whether it got it.
    KeyGrabs,
    // The desktop binds the keys once the user agrees, and may choose other keys than the ones
    // the program asked for.
    DesktopShortcuts,
    // Neither: only the desktop's own keyboard settings can run the program's actions.
    None,
};

// A hotkey as a desktop that binds the keys itself lists it to the user: the id the program
// registers it by, the name the desktop keeps its keys under from one run to the next, and what
// it does.
struct HotkeyDescription {
    int id = 0;
    QString name;
    QString description;
};

// System-wide hotkeys, registered by a caller-chosen id.
class GlobalHotkeys : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual HotkeyMechanism mechanism() const = 0;
    // Whether this desktop lets a program have hotkeys at all.
    bool canRegister() const { return mechanism() != HotkeyMechanism::None; }
    // Grabs the key; false when the desktop refuses it (another program holds it, or the key
    // has no counterpart here). Registering an id again replaces its key. Where the desktop binds
    // the keys, true only means the key was passed on: the desktop answers later.
    virtual bool registerHotkey(int id, ShortcutCode code) = 0;
    virtual void unregisterHotkey(int id) = 0;
    // The keys that run hotkey `id` as the desktop describes them ("Ctrl+Shift+V"), where the
    // desktop chooses them; empty otherwise, and while the desktop has bound no key to it.
    virtual QString triggerDescription(int id) const
    {
        Q_UNUSED(id);
        return {};
    }

Q_SIGNALS:
    void activated(int id);
    void mechanismChanged();
    // The desktop reported other keys for some hotkeys.
    void triggersChanged();
};

} // namespace veltrane::platform
