#pragma once

#include "app/Language.h"

#include <QLatin1StringView>
#include <QLocale>
#include <QStringView>

#include <array>

namespace veltrane::ui {

// A language the interface can be shown in: the code of its translation file
// (translations/veltrane_<code>.ts) and its name as its own speakers write it, which the language
// menus show in every language.
struct InterfaceLanguage {
    app::Language language;
    QLatin1StringView code;
    QStringView name;
};

// Every language, in the order of the language menus and of the stored numbers.
inline constexpr std::array InterfaceLanguages{
    InterfaceLanguage{app::Language::English, QLatin1StringView("en"), u"English"},
    InterfaceLanguage{app::Language::Russian, QLatin1StringView("ru"), u"Русский"},
};
static_assert(
    [] {
        for (std::size_t row = 0; row < InterfaceLanguages.size(); ++row)
            if (app::storedNumber(InterfaceLanguages[row].language) != static_cast<int>(row))
                return false;
        return InterfaceLanguages.size() == app::storedNumber(app::LastLanguage) + 1;
    }(),
    "one row a language, in the order of their stored numbers");

// The row of `language` in InterfaceLanguages.
constexpr const InterfaceLanguage& interfaceLanguage(app::Language language)
{
    return InterfaceLanguages.at(static_cast<std::size_t>(app::storedNumber(language)));
}

// Shows the interface in `language` from now on: installs that language's translation for the
// whole program, in place of the one before. English, the language of the source texts, has a
// translation of its plural forms only. Qt then sends every window a LanguageChange event.
// Returns false when the translation cannot be loaded; the texts then stay as they were.
bool useLanguage(app::Language language);

// How numbers are written in the language in use: digit groups and the decimal sign.
QLocale localeInUse();

} // namespace veltrane::ui
