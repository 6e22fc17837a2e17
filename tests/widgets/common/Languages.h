#pragma once

#include "app/AppState.h"
#include "ui/common/Translation.h"

#include <QCoreApplication>
#include <QEvent>

namespace veltrane::test {

// Shows the windows in `language` (0 English, 1 Russian) as the language menu does: the settings
// keep it, its translation is installed, and every window has taken it when this returns.
inline void showInLanguage(app::AppState& state, int language)
{
    state.settings.language = language;
    ui::useLanguage(ui::languageNamed(language));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

} // namespace veltrane::test
