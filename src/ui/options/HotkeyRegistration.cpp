/*
 * Takes or frees all hotkey ids in one pass; id n belongs to index n - 1.
 */
#include "ui/options/HotkeyRegistration.h"

#include "platform/GlobalHotkeys.h"

namespace veltrane::ui::options {

std::array<bool, app::HotkeyCount> registerHotkeys(platform::GlobalHotkeys& hotkeys,
                                                   const HotkeyCodes& codes)
{
    std::array<bool, app::HotkeyCount> working{};
    for (int id = 1; id <= app::HotkeyCount; ++id) {
        const auto i = static_cast<std::size_t>(id - 1);
        // Let go even when the new code has no key, so clearing a hotkey frees its old
        // combination.
        hotkeys.unregisterHotkey(id);
        // The short circuit keeps a code without a key from registerHotkey().
        working[i] =
            platform::shortcut::virtualKey(codes[i]) == 0 || hotkeys.registerHotkey(id, codes[i]);
    }
    return working;
}

void unregisterHotkeys(platform::GlobalHotkeys& hotkeys)
{
    for (int id = 1; id <= app::HotkeyCount; ++id)
        hotkeys.unregisterHotkey(id);
}

} // namespace veltrane::ui::options
