#pragma once

namespace veltrane::app {

// The interface language, by the number line 1 of the options file stores for it.
enum class Language : int { English = 0, Russian = 1 };

// The language with the highest stored number.
inline constexpr Language LastLanguage = Language::Russian;

// The language a stored number names; a number that names none is English.
constexpr Language languageFromStored(int stored)
{
    return stored > 0 && stored <= static_cast<int>(LastLanguage) ? static_cast<Language>(stored)
                                                                  : Language::English;
}

constexpr int storedNumber(Language language)
{
    return static_cast<int>(language);
}

} // namespace veltrane::app
