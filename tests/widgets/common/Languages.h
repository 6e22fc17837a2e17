#pragma once

#include "../../unit/common/TextLanguage.h"
#include "app/AppState.h"
#include "ui/common/Translation.h"

#include <QCoreApplication>
#include <QEvent>

namespace veltrane::test {

// What `text()` gives in `language`, which stays in use afterwards.
template <typename Text> auto readIn(app::Language language, Text text)
{
    ui::useLanguage(language);
    return text();
}

// Shows the windows in `language` without touching any settings, for windows that have none.
inline void showWindowsIn(app::Language language)
{
    ui::useLanguage(language);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

// Shows the windows in `language` as the language menu does: the settings keep it, its
// translation is installed, and every window has taken it when this returns.
inline void showInLanguage(app::AppState& state, app::Language language)
{
    state.settings.language = language;
    showWindowsIn(language);
}

} // namespace veltrane::test
