#pragma once

#include <QString>
#include <QStringView>

namespace veltrane::ui {

// The interface language as the settings store it.
enum class Language : int { English = 0, Russian = 1 };

// Whether a stored language value names one of the two languages.
constexpr bool isKnownLanguage(int language)
{
    return language == static_cast<int>(Language::English) ||
           language == static_cast<int>(Language::Russian);
}

// Both texts of one element, kept as constants by the window that shows it.
struct BilingualText {
    QStringView english;
    QStringView russian;

    // The text in `language`; any value but Russian gives the English text.
    QString in(int language) const
    {
        return (language == static_cast<int>(Language::Russian) ? russian : english).toString();
    }
};

} // namespace veltrane::ui
