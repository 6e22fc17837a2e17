#pragma once

#include "ui/options/OptionsForm.h"

#include <array>

namespace veltrane::platform {
class GlobalHotkeys;
}

namespace veltrane::ui::options {

// Registers hotkeys 1 to 6 (ids 1 to 6) with `codes`, replacing what each id held. A hotkey
// without a key is only let go. Tells for each whether it works: false where the desktop refused
// the key; a hotkey without a key counts as working, since there is nothing to reconfigure.
std::array<bool, app::HotkeyCount> registerHotkeys(platform::GlobalHotkeys& hotkeys,
                                                   const HotkeyCodes& codes);
// Lets ids 1 to 6 go.
void unregisterHotkeys(platform::GlobalHotkeys& hotkeys);

} // namespace veltrane::ui::options
