#pragma once

#include "app/Language.h"
#include "ui/common/Translation.h"

#include <array>

namespace veltrane::test {

// Every interface language, for checks that go through them all.
inline constexpr auto EveryLanguage = [] {
    std::array<app::Language, ui::InterfaceLanguages.size()> languages{};
    for (std::size_t row = 0; row < languages.size(); ++row)
        languages[row] = ui::InterfaceLanguages[row].language;
    return languages;
}();

// The interface texts come in `language` while this lives, and in English again after it. Needs
// the application object (QtApplicationEnvironment).
class TextsIn {
public:
    explicit TextsIn(app::Language language) { ui::useLanguage(language); }
    ~TextsIn() { ui::useLanguage(app::Language::English); }
    TextsIn(const TextsIn&) = delete;
    TextsIn& operator=(const TextsIn&) = delete;
};

} // namespace veltrane::test
