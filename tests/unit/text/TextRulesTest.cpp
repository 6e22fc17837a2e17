/*
 * Checks three text helpers. ReplaceStr swaps every occurrence of one string for another in a
 * single pass from left to right, matching case exactly. The functions lowerCase and upperCase map
 * each UTF-16 unit on its own, so their results must keep the length of the input, which is
 * compared next to the text itself.
 */
#include "text/TextRules.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;
using veltrane::text::lowerCase;
using veltrane::text::ReplaceStr;
using veltrane::text::upperCase;

// GoogleTest calls this for QString values in failure messages; it must share QString's global
// namespace to be found.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

TEST(ReplaceStr, ReplacesLeftToRightWithoutOverlapsOrRescanning)
{
    struct Case {
        const char* name;
        QString text;
        QString what;
        QString with;
        QString expected;
    };
    // The search goes on in the source behind each match and never reads inserted text. In aab the
    // match at index 1 becomes b and gives ab; scanning again would shrink that to b. An empty
    // search string matches nowhere, while an empty replacement deletes. In the token case the
    // match begins at the second bracket, so a failed try at the first may skip only one
    // character.
    const Case cases[] = {
        {"Quotes", u"say \"hi\""_s, u"\""_s, u"<<!<tiravele>>!>"_s,
         u"say <<!<tiravele>>!>hi<<!<tiravele>>!>"_s},
        {"OverlapTakesTheLeftmost", u"aaa"_s, u"aa"_s, u"b"_s, u"ba"_s},
        {"BackToBack", u"aaaa"_s, u"aa"_s, u"b"_s, u"bb"_s},
        {"OverlapInTheMiddle", u"ababa"_s, u"aba"_s, u"X"_s, u"Xba"_s},
        {"ReplacementHoldsWhat", u"xax"_s, u"a"_s, u"aa"_s, u"xaax"_s},
        {"ReplacementBuildsWhatWithNeighbour", u"aab"_s, u"ab"_s, u"b"_s, u"ab"_s},
        {"ReplacementIsWhat", u"abab"_s, u"ab"_s, u"abab"_s, u"abababab"_s},
        {"EmptyWhatReplacesNothing", u"abc"_s, QString(), u"X"_s, u"abc"_s},
        {"EmptyText", QString(), u"a"_s, u"b"_s, QString()},
        {"NoOccurrence", u"abc"_s, u"d"_s, u"X"_s, u"abc"_s},
        {"CaseSensitive", u"Hello hello"_s, u"h"_s, u"J"_s, u"Hello Jello"_s},
        {"CyrillicCaseSensitive", u"Привет привет"_s, u"п"_s, u"П"_s, u"Привет Привет"_s},
        {"EmptyWithDeletes", u"a.b.c."_s, u"."_s, QString(), u"abc"_s},
        {"WholeText", u"token"_s, u"token"_s, u"\""_s, u"\""_s},
        {"TokenBackToQuote", u"<<<!<tiravele>>!>>"_s, u"<<!<tiravele>>!>"_s, u"\""_s, u"<\">"_s},
        {"CrLf", u"a\r\nb\r\n"_s, u"\r\n"_s, u"|"_s, u"a|b|"_s},
        {"SurrogatePair", u"x😀y😀"_s, u"😀"_s, u"-"_s, u"x-y-"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReplaceStr(c.text, c.what, c.with), c.expected);
    }
}

TEST(LowerCase, MapsEachUtf16UnitAndKeepsTheLength)
{
    struct Case {
        const char* name;
        QString text;
        QString expected;
    };
    // A unit is mapped without looking at its neighbours, so the last letter of ΣΟΦΟΣ becomes σ
    // and not the word-final ς.
    const Case cases[] = {
        {"Empty", QString(), QString()},
        {"Latin", u"Hello WORLD 42!"_s, u"hello world 42!"_s},
        {"Cyrillic", u"ПРИВЕТ"_s, u"привет"_s},
        {"CyrillicYo", u"ЁЛКА Ёж"_s, u"ёлка ёж"_s},
        {"SharpSStaysOneUnit", u"Straße"_s, u"straße"_s},
        {"CapitalSharpS", u"\u1E9E"_s, u"ß"_s},
        // Its lower case is two units ("i" and a combining dot), so one unit stays as it is.
        {"DottedCapitalI", u"\u0130"_s, u"\u0130"_s},
        {"GreekSigmaWithoutFinalForm", u"ΣΟΦΟΣ"_s, u"σοφοσ"_s},
        {"AccentedLatin", u"ÀÉÎÕÜ"_s, u"àéîõü"_s},
        {"Token", u"<<!<TIRAVELE>>!>"_s, u"<<!<tiravele>>!>"_s},
        // Each unit of a surrogate pair has no case of its own.
        {"OutsideTheBasicPlane", u"\U00010400"_s, u"\U00010400"_s},
        {"ControlCharacters", u"A\r\nB\t"_s, u"a\r\nb\t"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString lowered = lowerCase(c.text);
        EXPECT_EQ(lowered, c.expected);
        // Offsets found in the lowered copy fit the original only while both have the same length.
        EXPECT_EQ(lowered.size(), c.text.size());
    }
}

// The editor's upper-case command keeps a selection's start and length, so no unit may grow.
TEST(UpperCase, MapsEachUnitAndKeepsTheLength)
{
    struct Case {
        const char* name;
        QString text;
        QString expected;
    };
    // Both σ and the final ς become Σ, so lowering the result again would not bring ς back.
    const Case cases[] = {
        {"Empty", QString(), QString()},
        {"Latin", u"Hello world 42!"_s, u"HELLO WORLD 42!"_s},
        {"Cyrillic", u"привет ёж"_s, u"ПРИВЕТ ЁЖ"_s},
        // Its full upper case is "SS", two units; one unit stays as it is.
        {"SharpSStaysOneUnit", u"straße"_s, u"STRAßE"_s},
        // The ligature's upper case is "FI"; one unit stays.
        {"Ligature", u"\uFB01"_s, u"\uFB01"_s},
        {"FinalSigma", u"σοφος"_s, u"ΣΟΦΟΣ"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString upper = upperCase(c.text);
        EXPECT_EQ(upper, c.expected);
        EXPECT_EQ(upper.size(), c.text.size());
    }
}

} // namespace
