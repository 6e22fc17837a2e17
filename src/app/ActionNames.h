#pragma once

#include <QLatin1StringView>

#include <array>
#include <optional>

namespace veltrane::app {

// The six actions a global hotkey runs, by the names a desktop's own key binding calls them with
// (`veltrane action NAME`). The number is the hotkey's id, 1 to 6, in the options' order.
struct NamedAction {
    int hotkeyId;
    QLatin1StringView name;
};

inline constexpr std::array<NamedAction, 6> NamedActions{{
    {1, QLatin1StringView("show-popup")},
    {2, QLatin1StringView("clear-clipboard")},
    {3, QLatin1StringView("toggle-tracking")},
    {4, QLatin1StringView("capture-now")},
    {5, QLatin1StringView("show-window")},
    {6, QLatin1StringView("fix-layout")},
}};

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
