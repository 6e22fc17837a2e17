#include "text/ErrorKeyboard.h"

#include <QString>
#include <QtEndian>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace veltrane::text;

namespace {

// The little-endian UTF-16 units of `bytes`, whether or not they pair up into characters.
QString utf16Units(QByteArrayView bytes)
{
    QString text;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text.append(QChar(qFromLittleEndian<quint16>(bytes.data() + i)));
    return text;
}

template <typename Keys> bool isKeyOf(const Keys& keys, QChar unit)
{
    return std::find(keys.begin(), keys.end(), unit.unicode()) != keys.end();
}

// Converting `text` in `direction` (1 or 2) and back: the length never changes, each key of the
// layout converted from becomes another character, a key of the other layout, any other unit
// stays, and every unit but a key of the other layout alone comes back as it was. Converting two
// pieces one after the other gives the conversion of the whole.
void checkWayThereAndBack(const QString& text, qsizetype split, int direction)
{
    const auto& from = direction == englishToRussian ? englishKeys : russianKeys;
    const auto& to = direction == englishToRussian ? russianKeys : englishKeys;
    const int back = direction == englishToRussian ? russianToEnglish : englishToRussian;

    const QString there = ErrorKeyboard(text, direction);
    const QString again = ErrorKeyboard(there, back);
    if (there.size() != text.size() || again.size() != text.size())
        std::abort();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool fromKey = isKeyOf(from, text[i]);
        const bool toKey = isKeyOf(to, text[i]);
        if (fromKey ? there[i] == text[i] || !isKeyOf(to, there[i]) : there[i] != text[i])
            std::abort();
        if ((fromKey || !toKey) && again[i] != text[i])
            std::abort();
    }
    if (ErrorKeyboard(text.first(split), direction) +
            ErrorKeyboard(text.sliced(split), direction) !=
        there)
        std::abort();
}

} // namespace

// The direction taken from `text` is the one its first deciding character gives alone, and no
// character before it decides. A deciding character is a key of the layout it is converted from
// and not of the other, so that a text typed in the other layout could not hold it; the
// conversion changes it. A text without one is left as it is.
void checkDecidingCharacter(const QString& text, int decided)
{
    qsizetype at = 0;
    while (at < text.size() && layoutDirection(text.sliced(at, 1)) == decideDirection)
        ++at;
    if (at == text.size()) {
        if (decided != decideDirection || ErrorKeyboard(text, decideDirection) != text)
            std::abort();
        return;
    }
    if (layoutDirection(text.sliced(at, 1)) != decided)
        std::abort();
    const auto& from = decided == englishToRussian ? englishKeys : russianKeys;
    const auto& to = decided == englishToRussian ? russianKeys : englishKeys;
    if (!isKeyOf(from, text[at]) || isKeyOf(to, text[at]) ||
        ErrorKeyboard(text, decideDirection)[at] == text[at])
        std::abort();
}

// The first byte chooses how the rest is read (UTF-8, or UTF-16 units that may be halves of
// characters) and a direction, known or not; the second where the text is split in two.
// Whatever the text, its length is kept, a direction the code does not know leaves it as it is,
// and a text converted in the direction taken from it is converted as in that direction.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const QByteArrayView bytes(data + 2, static_cast<qsizetype>(size - 2));
    const QString text = (data[0] & 1) != 0 ? utf16Units(bytes) : QString::fromUtf8(bytes);
    const int direction = (data[0] >> 1) % 5 - 1;
    const qsizetype split = data[1] % (text.size() + 1);

    const QString converted = ErrorKeyboard(text, direction);
    if (converted.size() != text.size())
        std::abort();
    if (direction != decideDirection && direction != englishToRussian &&
        direction != russianToEnglish && converted != text)
        std::abort();

    const int decided = layoutDirection(text);
    const QString byTheText = ErrorKeyboard(text, decideDirection);
    if (byTheText != ErrorKeyboard(text, decided))
        std::abort();
    checkDecidingCharacter(text, decided);

    checkWayThereAndBack(text, split, englishToRussian);
    checkWayThereAndBack(text, split, russianToEnglish);
    return 0;
}
