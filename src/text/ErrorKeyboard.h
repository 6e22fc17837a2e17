#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>

namespace veltrane::text {

// The keys of the US English and the Russian keyboard layouts: row i of the English column and
// row i of the Russian column are the same key in the same shift state. Every character occurs
// once in its column.
inline constexpr std::size_t keyRowCount = 74;

inline constexpr std::array<char16_t, keyRowCount> englishKeys{
    u'~', u'`', u'@', u'#',  u'$', u'^', u'&', u'Q', u'W', u'E', u'R', u'T', u'Y', u'U', u'I',
    u'O', u'P', u'{', u'}',  u'|', u'A', u'S', u'D', u'F', u'G', u'H', u'J', u'K', u'L', u':',
    u'"', u'Z', u'X', u'C',  u'V', u'B', u'N', u'M', u'<', u'>', u'?', u'q', u'w', u'e', u'r',
    u't', u'y', u'u', u'i',  u'o', u'p', u'[', u']', u'a', u's', u'd', u'f', u'g', u'h', u'j',
    u'k', u'l', u';', u'\'', u'z', u'x', u'c', u'v', u'b', u'n', u'm', u',', u'.', u'/',
};

inline constexpr std::array<char16_t, keyRowCount> russianKeys{
    u'Ё', u'ё', u'"', u'№', u';', u':', u'?', u'Й', u'Ц', u'У', u'К', u'Е', u'Н', u'Г', u'Ш',
    u'Щ', u'З', u'Х', u'Ъ', u'/', u'Ф', u'Ы', u'В', u'А', u'П', u'Р', u'О', u'Л', u'Д', u'Ж',
    u'Э', u'Я', u'Ч', u'С', u'М', u'И', u'Т', u'Ь', u'Б', u'Ю', u',', u'й', u'ц', u'у', u'к',
    u'е', u'н', u'г', u'ш', u'щ', u'з', u'х', u'ъ', u'ф', u'ы', u'в', u'а', u'п', u'р', u'о',
    u'л', u'д', u'ж', u'э', u'я', u'ч', u'с', u'м', u'и', u'т', u'ь', u'б', u'ю', u'.',
};

// The conversions `ErrorKeyboard` knows.
inline constexpr int decideDirection = 0;
inline constexpr int englishToRussian = 1;
inline constexpr int russianToEnglish = 2;

// The direction the first deciding character of `text` gives: a Latin letter or one of
// # $ & ' < > @ [ ] ^ ` { | } ~ gives English to Russian, a Russian letter gives Russian to
// English. 0 when no character decides.
int layoutDirection(QStringView text);

// `text` as if it had been typed in the other keyboard layout: in direction 1 every character of
// the English column becomes the Russian character on its key, in direction 2 the other way
// round, and direction 0 takes the direction from `layoutDirection`. Each character is looked up
// once, so the length never changes. Any other direction, or a text without a deciding
// character, comes back unchanged.
QString ErrorKeyboard(QStringView text, int direction);

} // namespace veltrane::text
