#pragma once

#include <QCoreApplication>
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

// The language a stored value names; any value but Russian's names English.
constexpr Language languageNamed(int stored)
{
    return stored == static_cast<int>(Language::Russian) ? Language::Russian : Language::English;
}

// A text of the interface: its English source and the context of its translation, marked for
// lupdate with QT_TRANSLATE_NOOP where it is written. text() gives it in the language installed
// at that moment (see useLanguage); a text without a source is empty in every language.
struct UiText {
    const char* context = nullptr;
    const char* source = nullptr;

    QString text() const
    {
        return source ? QCoreApplication::translate(context, source) : QString();
    }
};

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
