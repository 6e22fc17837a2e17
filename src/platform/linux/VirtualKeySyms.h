#pragma once

#include "platform/GlobalHotkeys.h"

#include <cstdint>
#include <optional>

namespace veltrane::platform::linux_backend {

// An X keysym, as a plain number so that callers need no X11 headers.
using KeySym = std::uint32_t;

// The keysym of the key a Windows virtual-key code names; nothing for a code with no key here
// (modifier and lock keys among them).
std::optional<KeySym> keysymForVirtualKey(int virtualKey);

// A hotkey as the X server takes it: the keysym and the core modifier mask (Shift, Control and
// Mod1 for Alt).
struct X11Key {
    KeySym keysym = 0;
    std::uint16_t modifiers = 0;

    friend bool operator==(const X11Key&, const X11Key&) = default;
};

// The X form of a stored hotkey; nothing when its virtual key has no keysym.
std::optional<X11Key> x11KeyFor(ShortcutCode code);

} // namespace veltrane::platform::linux_backend
