/*
 * Converts text typed in the wrong keyboard layout. `layoutDirection` finds the direction from the
 * first telling character, and `ErrorKeyboard` then swaps characters between two parallel key
 * columns.
 */
#include "text/ErrorKeyboard.h"

#include <algorithm>

namespace veltrane::text {
namespace {

bool decidesEnglishToRussian(char16_t unit)
{
    switch (unit) {
    case u'#':
    case u'$':
    case u'&':
    case u'\'':
    case u'<':
    case u'>':
    case u']':
    case u'^':
        return true;
    default:
        // The ranges take in the signs next to the letters: "@" and "[" around the capitals, "`"
        // and "{|}~" around the small letters.
        return (unit >= u'@' && unit <= u'[') || (unit >= u'`' && unit <= u'~');
    }
}

bool decidesRussianToEnglish(char16_t unit)
{
    // Ё and ё lie outside the range from А to я in Unicode, so they are tested separately.
    return unit == u'Ё' || unit == u'ё' || (unit >= u'А' && unit <= u'я');
}

} // namespace

int layoutDirection(QStringView text)
{
    for (const QChar character : text) {
        const char16_t unit = character.unicode();
        if (decidesEnglishToRussian(unit)) {
            return englishToRussian;
        }
        if (decidesRussianToEnglish(unit)) {
            return russianToEnglish;
        }
    }
    return decideDirection;
}

QString ErrorKeyboard(QStringView text, int direction)
{
    if (direction == decideDirection) {
        direction = layoutDirection(text);
    }
    if (direction != englishToRussian && direction != russianToEnglish) {
        return text.toString();
    }
    const auto& from = direction == englishToRussian ? englishKeys : russianKeys;
    const auto& to = direction == englishToRussian ? russianKeys : englishKeys;

    QString result = text.toString();
    // Each character is replaced once: "@" becomes a quotation mark, which isn't then turned into
    // "Э".
    for (QChar& character : result) {
        const auto row = std::find(from.begin(), from.end(), character.unicode());
        if (row != from.end()) {
            character = QChar(to[static_cast<std::size_t>(row - from.begin())]);
        }
    }
    return result;
}

} // namespace veltrane::text
