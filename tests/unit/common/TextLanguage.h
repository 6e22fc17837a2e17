#pragma once

#include "ui/common/Translation.h"

namespace veltrane::test {

// The interface texts come in `language` (0 English, 1 Russian) while this lives, and in English
// again after it. Needs the application object (QtApplicationEnvironment).
class TextsIn {
public:
    explicit TextsIn(int language) { ui::useLanguage(ui::languageNamed(language)); }
    ~TextsIn() { ui::useLanguage(ui::Language::English); }
    TextsIn(const TextsIn&) = delete;
    TextsIn& operator=(const TextsIn&) = delete;
};

} // namespace veltrane::test
