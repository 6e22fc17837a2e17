#pragma once

#include "app/Language.h"
#include "ui/common/Translation.h"

#include <array>

namespace veltrane::test {

// Every interface language, for checks that go through them all.
inline constexpr std::array EveryLanguage{app::Language::English, app::Language::Russian};
static_assert(EveryLanguage.back() == app::LastLanguage);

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
