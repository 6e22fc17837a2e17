#pragma once

#include "app/AppState.h"
#include "ui/common/Translation.h"

#include <QCoreApplication>
#include <QEvent>

namespace veltrane::test {

// What `text()` gives in `language` (0 English, 1 Russian), which stays in use afterwards.
template <typename Text> auto readIn(int language, Text text)
{
    ui::useLanguage(ui::languageNamed(language));
    return text();
}

// Shows the windows in `language` without touching any settings, for windows that have none.
inline void showWindowsIn(int language)
{
    ui::useLanguage(ui::languageNamed(language));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

// Shows the windows in `language` (0 English, 1 Russian) as the language menu does: the settings
// keep it, its translation is installed, and every window has taken it when this returns.
inline void showInLanguage(app::AppState& state, int language)
{
    state.settings.language = language;
    showWindowsIn(language);
}

} // namespace veltrane::test
