#pragma once

#include "ui/common/Language.h"

#include <QLocale>

namespace veltrane::ui {

// Shows the interface in `language` from now on: installs that language's translation for the
// whole program, in place of the one before. English, the language of the source texts, has a
// translation of its plural forms only. Qt then sends every window a LanguageChange event.
// Returns false when the translation cannot be loaded; the texts then stay as they were.
bool useLanguage(Language language);

// How numbers are written in the language in use: digit groups and the decimal sign.
QLocale localeInUse();

} // namespace veltrane::ui
