#pragma once

#include "platform/GlobalHotkeys.h"

#include <QLatin1StringView>
#include <QList>

#include <array>
#include <optional>

namespace veltrane::app {

// The six actions a global hotkey runs, by the names a desktop's own key binding calls them with
// (`veltrane action NAME`). The number is the hotkey's id, 1 to 6, in the options' order; the
// description is what a desktop that binds the keys itself shows beside them.
struct NamedAction {
    int hotkeyId;
    QLatin1StringView name;
    QLatin1StringView description;
};

inline constexpr std::array<NamedAction, 6> NamedActions{{
    {1, QLatin1StringView("show-popup"), QLatin1StringView("Show what the clipboard holds")},
    {2, QLatin1StringView("clear-clipboard"), QLatin1StringView("Clear the clipboard")},
    {3, QLatin1StringView("toggle-tracking"), QLatin1StringView("Pause or resume tracking")},
    {4, QLatin1StringView("capture-now"), QLatin1StringView("Add the clipboard to the list")},
    {5, QLatin1StringView("show-window"), QLatin1StringView("Show the Veltrane window")},
    {6, QLatin1StringView("fix-layout"),
     QLatin1StringView("Correct text typed in the wrong keyboard layout")},
}};

// The six as a desktop lists them among its shortcuts.
inline QList<platform::HotkeyDescription> hotkeyDescriptions()
{
    QList<platform::HotkeyDescription> descriptions;
    for (const NamedAction& action : NamedActions)
        descriptions.append(
            {action.hotkeyId, action.name.toString(), action.description.toString()});
    return descriptions;
}

// The hotkey id an action name stands for; nothing for an unknown name.
inline std::optional<int> hotkeyIdOfAction(QLatin1StringView name)
{
    for (const NamedAction& action : NamedActions) {
        if (action.name == name)
            return action.hotkeyId;
    }
    return std::nullopt;
}

// The name of hotkey `id`'s action; empty outside 1 to 6.
inline QLatin1StringView actionNameOf(int hotkeyId)
{
    for (const NamedAction& action : NamedActions) {
        if (action.hotkeyId == hotkeyId)
            return action.name;
    }
    return {};
}

} // namespace veltrane::app
