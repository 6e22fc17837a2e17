#pragma once

#include <QCoreApplication>
#include <QString>

namespace veltrane::ui {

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
    // A text marked with QT_TRANSLATE_N_NOOP, in the plural form `count` asks for.
    QString text(int count) const
    {
        return source ? QCoreApplication::translate(context, source, nullptr, count) : QString();
    }
};

// The count that picks the plural form of a count too large for an int: its last six digits, kept
// above one, since plural rules look at the last two digits and at whether the count is one.
constexpr int pluralCount(qint64 count)
{
    return count <= 1'000'000 ? static_cast<int>(count)
                              : static_cast<int>(count % 1'000'000 + 1'000'000);
}

} // namespace veltrane::ui
