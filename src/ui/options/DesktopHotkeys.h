#pragma once

#include <QString>

namespace veltrane::ui::options {

// What the hotkeys page shows beside a hotkey's box where the desktop binds the keys itself: the
// keys it reports ("Desktop: Ctrl+Shift+V"), or that it has bound none yet.
QString desktopTriggerText(const QString& description);

// The command a desktop's own key binding runs for hotkey `hotkeyId` (1 to 6), where no program
// may have global hotkeys: "veltrane action show-popup".
QString actionCommand(int hotkeyId);

} // namespace veltrane::ui::options
