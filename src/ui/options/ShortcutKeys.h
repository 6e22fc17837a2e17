#pragma once

#include "platform/GlobalHotkeys.h"

#include <QString>

#include <optional>

namespace veltrane::ui::options {

// What a hotkey box shows for `code`: the held modifiers, then the key ("Ctrl+Shift+V"). A code
// without a key shows "None" ("Нет").
QString shortcutText(platform::ShortcutCode code);

// The name of a Windows virtual key: "V", "7", "F5", "Num 3", "PgUp", ";" and so on; a key
// without a name of ours shows its number.
QString virtualKeyName(int virtualKey);

// The virtual key of a key the toolkit reports, 0 when it has none. `keypad` tells a key of the
// numeric pad. A symbol typed with Shift counts as its key on a US keyboard ("!" is the 1 key),
// and a Cyrillic letter as the Latin key in the same place of the keyboard ("Й" is the Q key).
int virtualKeyOf(int key, bool keypad);

// The hotkey a key press records: the key with Shift, Ctrl and Alt. Nothing for a lone modifier,
// a key without a virtual key, a press with the Meta key held, which a hotkey cannot store, or a
// key other than a function key pressed without Ctrl or Alt.
std::optional<platform::ShortcutCode> shortcutForKeyPress(int key, Qt::KeyboardModifiers modifiers);

} // namespace veltrane::ui::options
