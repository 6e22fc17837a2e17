#pragma once

#include "ui/common/Language.h"

namespace veltrane::ui {

// Shows the interface in `language` from now on: installs that language's translation for the
// whole program (English, the language of the source texts, needs none). Qt then sends every
// window a LanguageChange event. Returns false when the translation cannot be loaded; the texts
// then stay English.
bool useLanguage(Language language);

// The language whose translation is installed.
Language languageInUse();

} // namespace veltrane::ui
