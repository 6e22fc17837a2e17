#pragma once

#include "platform/GlobalHotkeys.h"

#include <QAbstractNativeEventFilter>
#include <QMap>

#include <cstdint>

namespace veltrane::platform::linux_backend {

// Hotkeys as passive key grabs on the root window, through Qt's own X11 connection. The X
// server matches a grab against the exact modifier state, so each hotkey is grabbed again with
// Caps Lock, Num Lock and both, and works whichever of them is on. Nothing can be grabbed off
// X11 (offscreen, Wayland).
class X11GlobalHotkeys final : public GlobalHotkeys, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    X11GlobalHotkeys();
    ~X11GlobalHotkeys() override;
    X11GlobalHotkeys(const X11GlobalHotkeys&) = delete;
    X11GlobalHotkeys& operator=(const X11GlobalHotkeys&) = delete;

    HotkeyMechanism mechanism() const override
    {
        return m_root != 0 ? HotkeyMechanism::KeyGrabs : HotkeyMechanism::None;
    }
    bool registerHotkey(int id, ShortcutCode code) override;
    void unregisterHotkey(int id) override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    // A key combination as grabbed: a keycode and the modifiers without the lock keys.
    struct Grab {
        std::uint8_t keycode = 0;
        std::uint16_t modifiers = 0;

        friend bool operator==(const Grab&, const Grab&) = default;
    };

    bool grab(const Grab& grab);
    void ungrab(const Grab& grab);

    std::uint32_t m_root = 0;
    QMap<int, Grab> m_grabs;
};

} // namespace veltrane::platform::linux_backend
