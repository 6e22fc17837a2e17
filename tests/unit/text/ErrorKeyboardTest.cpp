/*
 * Checks the repair of text typed with the wrong keyboard layout, English or Russian.
 * ErrorKeyboard exchanges characters one for one through two parallel columns, englishKeys and
 * russianKeys, paired by row. Direction 1 goes from English to Russian and 2 goes back, while 0
 * leaves the choice to the text, by the rule that layoutDirection exposes. The tests pin the table
 * and that rule, then show which texts survive a conversion there and back.
 */
#include "text/ErrorKeyboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <set>

using namespace Qt::StringLiterals;
using veltrane::text::englishKeys;
using veltrane::text::ErrorKeyboard;
using veltrane::text::keyRowCount;
using veltrane::text::layoutDirection;
using veltrane::text::russianKeys;

// Kept beside QString in the global namespace so that GoogleTest's lookup finds it.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

TEST(ErrorKeyboard, CorrectsTextTypedInTheWrongLayout)
{
    struct Case {
        const char* name;
        QString text;
        int direction;
        QString expected;
    };
    // With direction 0 the first deciding character settles the direction for the whole text, even
    // for what stands before it: in .,руддщ the р makes the leading signs / and ?. Characters
    // missing from the source column stay, which is why мир survives in the Hello case. A
    // direction outside 0 to 2 changes nothing.
    const Case cases[] = {
        {"EnglishKeysMeantRussian", u"ghbdtn"_s, 0, u"привет"_s},
        {"RussianKeysMeantEnglish", u"руддщ"_s, 0, u"hello"_s},
        {"CapitalYoAndShiftedKeys", u"Ёлка"_s, 0, u"~krf"_s},
        {"FirstLetterDecidesOtherLayoutKept", u"Hello, мир"_s, 0, u"Руддщб мир"_s},
        {"LeadingCommaDoesNotDecide", u", ghbdtn"_s, 0, u"б привет"_s},
        {"LeadingDigitsDoNotDecide", u"2 руддщ"_s, 0, u"2 hello"_s},
        {"LeadingPunctuationConvertedBackwards", u".,руддщ"_s, 0, u"/?hello"_s},
        {"ShiftedSymbolDecides", u"@ЙЦ"_s, 0, u"\"ЙЦ"_s},
        {"CaseFollowsTheTable", u"QqЙй"_s, 0, u"ЙйЙй"_s},
        {"NumberSignAndDigit", u"№5"_s, 0, u"№5"_s},
        {"DigitsOnly", u"12345"_s, 0, u"12345"_s},
        {"Empty", QString(), 0, QString()},
        {"OnlyNonDecidingKeys", u",.;:?/\""_s, 0, u",.;:?/\""_s},
        {"KeysOfNeitherLayout", u"1-=+%*()\\_ \r\n"_s, 0, u"1-=+%*()\\_ \r\n"_s},
        {"ForcedEnglishToRussian", u",./"_s, 1, u"бю."_s},
        {"ForcedRussianToEnglishOnEnglishText", u"a,b."_s, 2, u"a?b/"_s},
        {"ForcedAgainstTheFirstLetter", u"мир hello"_s, 1, u"мир руддщ"_s},
        {"EachPositionConvertedOnce", u"?,"_s, 1, u",б"_s},
        {"UnknownDirection", u"ghbdtn"_s, 3, u"ghbdtn"_s},
        {"NegativeDirection", u"руддщ"_s, -1, u"руддщ"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each position is looked up once. In direction 1 a question mark becomes a comma and a
        // comma becomes б, so ?, gives ,б; a second pass would turn the new comma into б too.
        const QString result = ErrorKeyboard(c.text, c.direction);
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(result.size(), c.text.size());
    }
}

TEST(ErrorKeyboard, DirectionComesFromTheFirstDecidingCharacter)
{
    // Signs found in both columns, such as the comma, do not decide, and neither does №: in № ? ~
    // it is the ~ that gives 1. A text with no deciding character gives 0.
    const struct {
        QString text;
        int direction;
    } cases[] = {
        {u"ghbdtn"_s, 1},     {u"руддщ"_s, 2}, {u"12 ; , . ё"_s, 2}, {u"№ ? ~"_s, 1},
        {u"'ф"_s, 1},         {u"ёf"_s, 2},    {u"Ё"_s, 2},          {u"]"_s, 1},
        {u"\" / : ; ,"_s, 0}, {u"№5"_s, 0},    {QString(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(layoutDirection(c.text), c.direction) << c.text.toStdString();
    }
}

TEST(ErrorKeyboard, KeyTableHasEachCharacterOncePerColumn)
{
    ASSERT_EQ(englishKeys.size(), 74u);
    ASSERT_EQ(russianKeys.size(), keyRowCount);
    // A set drops repeats, so a full count proves that a lookup within one column has a single
    // answer. The same sign may still stand in both columns, as the comma does.
    EXPECT_EQ(std::set<char16_t>(englishKeys.begin(), englishKeys.end()).size(), keyRowCount);
    EXPECT_EQ(std::set<char16_t>(russianKeys.begin(), russianKeys.end()).size(), keyRowCount);

    // The first, a middle and the last row pin the order of the two columns.
    EXPECT_EQ(englishKeys[0], u'~');
    EXPECT_EQ(russianKeys[0], u'Ё');
    EXPECT_EQ(englishKeys[40], u'?');
    EXPECT_EQ(russianKeys[40], u',');
    EXPECT_EQ(englishKeys[73], u'/');
    EXPECT_EQ(russianKeys[73], u'.');
}

TEST(ErrorKeyboard, EveryLetterKeyPairsCapitalsWithCapitals)
{
    int letters = 0;
    for (std::size_t row = 0; row < keyRowCount; ++row) {
        const QChar english(englishKeys[row]);
        const QChar russian(russianKeys[row]);
        // A row counts as a letter row by its English key alone, so ~ with Ё is skipped although Ё
        // is a letter.
        if (!english.isLetter()) {
            continue;
        }
        ++letters;
        SCOPED_TRACE(row);
        ASSERT_TRUE(russian.isLetter());
        EXPECT_EQ(english.isUpper(), russian.isUpper());
        // The other case of the English letter sits on the other case of the Russian one.
        const char16_t otherEnglish =
            english.isUpper() ? english.toLower().unicode() : english.toUpper().unicode();
        const auto other = std::find(englishKeys.begin(), englishKeys.end(), otherEnglish);
        ASSERT_NE(other, englishKeys.end());
        // The position found in one column addresses the other, which is how the columns are
        // paired.
        const QChar otherRussian(
            russianKeys[static_cast<std::size_t>(other - englishKeys.begin())]);
        EXPECT_EQ(otherRussian.toLower(), russian.toLower());
    }
    // 26 letters in two cases; a smaller count would mean that the loop had skipped some.
    EXPECT_EQ(letters, 52);
}

TEST(ErrorKeyboard, EveryRussianLetterConvertsAndDecides)
{
    QString alphabet;
    // Ё and ё lie outside the run from А to я, so they are added separately: 2 + 64 = 66.
    alphabet.append(u'Ё').append(u'ё');
    for (char16_t unit = u'А'; unit <= u'я'; ++unit) {
        alphabet.append(QChar(unit));
    }
    ASSERT_EQ(alphabet.size(), 66);
    const QString english = ErrorKeyboard(alphabet, 0);
    for (qsizetype i = 0; i < alphabet.size(); ++i) {
        EXPECT_EQ(layoutDirection(alphabet.mid(i, 1)), 2) << i;
        EXPECT_NE(english[i], alphabet[i]) << i;
        EXPECT_LT(english[i].unicode(), 0x80) << i;
    }
    // Getting all 66 back proves that no two Russian letters share an English key.
    EXPECT_EQ(ErrorKeyboard(english, 1), alphabet);
}

// Text drawn from the English column and from keys of neither layout.
QString englishText(std::mt19937& random, int length)
{
    static const QString neither = u"0123456789 -=+%*()\\_\r\n"_s;
    // The upper bound is inclusive: 74 rows and the 22 characters of the string above give 0 to
    // 95. The 21 must change with that string, or the index would overrun it or miss its end.
    std::uniform_int_distribution<std::size_t> pick(0, keyRowCount + 21);
    QString text;
    for (int i = 0; i < length; ++i) {
        const std::size_t n = pick(random);
        text.append(n < keyRowCount ? QChar(englishKeys[n])
                                    : neither[static_cast<qsizetype>(n - keyRowCount)]);
    }
    return text;
}

TEST(ErrorKeyboard, EnglishTextSurvivesTheWayThereAndBack)
{
    std::mt19937 random(20240611);
    for (int round = 0; round < 200; ++round) {
        // Lengths run from 0 to 39 and repeat five times, so empty text is covered as well.
        const QString text = englishText(random, round % 40);
        // Both directions are forced, since a random text may contain no deciding character.
        const QString russian = ErrorKeyboard(text, 1);
        EXPECT_EQ(ErrorKeyboard(russian, 2), text) << text.toStdString();
    }
}

TEST(ErrorKeyboard, MixedTextDoesNotSurviveTheWayThereAndBack)
{
    // Russian characters present from the start pass the first conversion unchanged, but the
    // second one converts them along with the rest, so мир ends as vbh.
    for (const QString& text : {u"Hello мир"_s, u"ok ё"_s, u"№1 done"_s}) {
        const QString back = ErrorKeyboard(ErrorKeyboard(text, 1), 2);
        EXPECT_NE(back, text) << text.toStdString();
        EXPECT_EQ(back.size(), text.size());
    }
    EXPECT_EQ(ErrorKeyboard(ErrorKeyboard(u"Hello мир"_s, 1), 2), u"Hello vbh"_s);
}

} // namespace
