/*
 * Checks the text steps that turn one string into a new file name, each called directly as a free
 * function with no files on disk. Most tests walk a table of named rows, so a new case is a new
 * row. The steps are tested apart but lean on one another: the forbidden-character step can leave
 * a slash in the text, and the case step then cuts at the last slash. The other checks cover the
 * table cell that shows an old name and the rule for which names are valid.
 */
#include "rename/NameTransforms.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;
using namespace veltrane::rename;

// GoogleTest finds this overload by argument-dependent lookup, which searches the namespace of
// QString, the global one. Inside the unnamed namespace below it would not be found, and a failure
// message would show the text in a far less readable form.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The search resumes right after each match in the source, not inside the text just inserted.
// "aaa" with "aa" to "b" gives "ba": the match at 0 uses two letters and the one left is too
// short. Ignoring case has to compare letter for letter: if ß were expanded to "ss", "STRAßE"
// would match "sse" and match positions would no longer fit the source. An empty search returns
// the source unchanged.
TEST(ReplaceStrEx, FindsLeftToRightWithoutOverlapsOrRescanning)
{
    struct Case {
        const char* name;
        QString source;
        QString search;
        QString replacement;
        bool caseSensitive;
        QString expected;
    };
    const Case cases[] = {
        {"InsensitiveMatchesEveryCase", u"Foo.FOO.txt"_s, u"foo"_s, u"bar"_s, false,
         u"bar.bar.txt"_s},
        {"SensitiveLeavesOtherCase", u"Foo.FOO.txt"_s, u"foo"_s, u"bar"_s, true, u"Foo.FOO.txt"_s},
        {"InsertedTextNotSearchedAgain", u"banana"_s, u"a"_s, u"aa"_s, false, u"baanaanaa"_s},
        {"InsertedTextNotSearchedAgainSensitive", u"banana"_s, u"a"_s, u"aa"_s, true,
         u"baanaanaa"_s},
        {"NoOverlap", u"aaa"_s, u"aa"_s, u"b"_s, false, u"ba"_s},
        {"NoOverlapMixedCase", u"AaA"_s, u"aa"_s, u"b"_s, false, u"bA"_s},
        {"UpperSearchFindsLower", u"abc"_s, u"B"_s, u"x"_s, false, u"axc"_s},
        {"ReplacementAsWritten", u"abc"_s, u"B"_s, u"XyZ"_s, false, u"aXyZc"_s},
        {"SourceKeepsItsOwnCaseAround", u"ПрИвЕт МИР"_s, u"мир"_s, u"Мир"_s, false,
         u"ПрИвЕт Мир"_s},
        {"CyrillicYo", u"ЁЖИК ёжик"_s, u"ёж"_s, u"-"_s, false, u"-ИК -ик"_s},
        {"EmptySearchChangesNothing", u"abc"_s, QString(), u"x"_s, false, u"abc"_s},
        {"EmptySearchChangesNothingSensitive", u"abc"_s, QString(), u"x"_s, true, u"abc"_s},
        {"EmptyReplacementDeletes", u"a-b-C"_s, u"-"_s, QString(), false, u"abC"_s},
        {"SharpSKeepsPlaces", u"STRAßE straße"_s, u"sse"_s, u"x"_s, false, u"STRAßE straße"_s},
        {"EmptySource", QString(), u"a"_s, u"b"_s, false, QString()},
    };
    for (const Case& c : cases) {
        // The row's name is added to any failure in this scope. EXPECT_EQ, unlike ASSERT_EQ, lets
        // the later rows run after a failure.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReplaceStrEx(c.source, c.search, c.replacement, c.caseSensitive), c.expected);
    }
}

// Characters take their turns in the order of ForbiddenChars, which is why the first check pins
// that order and not just the set. In "a?b.txt" with ":" as the replacement, the colon's turn is
// over before "?" is handled, so the colon stays in the result.
TEST(ForbiddenChars, EachIsReplacedInOrder)
{
    EXPECT_EQ(ForbiddenChars, u"/\\*:?\"<>|");
    struct Case {
        const char* name;
        QString text;
        QString replacement;
        QString expected;
    };
    const Case cases[] = {
        {"Clean", u"a.txt"_s, u"_"_s, u"a.txt"_s},
        {"EveryOne", u"a/b\\c*d:e?f\"g<h>i|j"_s, u"_"_s, u"a_b_c_d_e_f_g_h_i_j"_s},
        {"FullPathFromTheTemplate", u"/dir/a.txt"_s, u"_"_s, u"_dir_a.txt"_s},
        {"EmptyRemoves", u"a<<b>>.txt"_s, QString(), u"ab.txt"_s},
        {"LongerReplacement", u"a?b"_s, u"--"_s, u"a--b"_s},
        // A replacement holding a later forbidden character is replaced again by that
        // character's turn: "/" becomes "*", and "*" becomes "*".
        {"ReplacementHoldsALaterOne", u"a/b"_s, u"*"_s, u"a*b"_s},
        {"ReplacementIsAColon", u"a?b.txt"_s, u":"_s, u"a:b.txt"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(replaceForbiddenChars(c.text, c.replacement), c.expected);
    }
}

// The text is cut after its last slash, then split at the last dot, and the dot goes with the
// extension. So "name.tar.gz" changes only ".gz", and ".htaccess" has an empty name part that the
// name modes leave empty. For words, a space is the sole separator: "my file-name_v2" becomes "My
// File-name_v2". Upper case keeps the length, so ß stays ß.
TEST(CaseStep, NameAndExtensionModes)
{
    using N = NameCaseMode;
    using E = ExtCaseMode;
    struct Case {
        const char* name;
        QString text;
        NameCaseMode nameCase;
        ExtCaseMode extCase;
        QString expected;
    };
    const Case cases[] = {
        {"NoChange", u"MiXeD nAmE.TxT"_s, N::NoChange, E::NoChange, u"MiXeD nAmE.TxT"_s},
        {"Upper", u"MiXeD nAmE.TxT"_s, N::Upper, E::NoChange, u"MIXED NAME.TxT"_s},
        {"Lower", u"MiXeD nAmE.TxT"_s, N::Lower, E::NoChange, u"mixed name.TxT"_s},
        {"FirstUpperRestLower", u"mIXED nAME.TxT"_s, N::FirstUpperRestLower, E::NoChange,
         u"Mixed name.TxT"_s},
        {"FirstLowerRestUpper", u"Mixed name.TxT"_s, N::FirstLowerRestUpper, E::NoChange,
         u"mIXED NAME.TxT"_s},
        {"EveryWordOnlySpaceStartsAWord", u"my file-name_v2.TXT"_s, N::EveryWordCapitalised,
         E::Lower, u"My File-name_v2.txt"_s},
        {"EveryWordDoubleSpaceAndDots", u"a  bC.dE f.x"_s, N::EveryWordCapitalised, E::NoChange,
         u"A  Bc.de F.x"_s},
        {"EveryWordLeadingSpace", u" ab cd"_s, N::EveryWordCapitalised, E::NoChange, u" Ab Cd"_s},
        {"ExtUpper", u"name.tar.gz"_s, N::NoChange, E::Upper, u"name.tar.GZ"_s},
        {"ExtLower", u"NAME.TXT"_s, N::NoChange, E::Lower, u"NAME.txt"_s},
        {"NoExtension", u"readme"_s, N::FirstUpperRestLower, E::Upper, u"Readme"_s},
        {"EmptyNamePartStaysEmpty", u".htaccess"_s, N::FirstUpperRestLower, E::NoChange,
         u".htaccess"_s},
        {"EmptyNamePartExtensionUpper", u".htaccess"_s, N::EveryWordCapitalised, E::Upper,
         u".HTACCESS"_s},
        {"TrailingDot", u"name."_s, N::Upper, E::Upper, u"NAME."_s},
        {"CyrillicUpper", u"ёлка в лесу.джпг"_s, N::Upper, E::Upper, u"ЁЛКА В ЛЕСУ.ДЖПГ"_s},
        {"CyrillicEveryWord", u"ЁЛКА В ЛЕСУ.ДЖПГ"_s, N::EveryWordCapitalised, E::Lower,
         u"Ёлка В Лесу.джпг"_s},
        {"SharpSKeepsTheLength", u"straße.txt"_s, N::Upper, E::NoChange, u"STRAßE.txt"_s},
        {"OtherCharactersUnchanged", u"1-2_3 №…😀.7z"_s, N::Upper, E::Upper, u"1-2_3 №…😀.7Z"_s},
        {"Empty", QString(), N::FirstLowerRestUpper, E::Upper, QString()},
        // A slash the forbidden-character replacement put in never leads into another folder.
        {"CutAtTheLastSlash", u"a/b.txt"_s, N::NoChange, E::NoChange, u"b.txt"_s},
        {"CutAtTheLastSlashWithModes", u"x/../Up.TXT"_s, N::Lower, E::Lower, u"up.txt"_s},
        {"BackslashAndColonStay", u"a:b\\c.txt"_s, N::Upper, E::NoChange, u"A:B\\C.txt"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(applyCaseModes(c.text, c.nameCase, c.extCase), c.expected);
    }
}

// The cell takes the whole path but shows just the file name, with each "=" drawn as U+2248. The
// "=" in the folder "/d=x/" disappears together with the folder.
TEST(OldNameCell, ShowsTheNameWithEqualsSignsAsAlmostEqual)
{
    EXPECT_EQ(oldNameCell(u"/d/a=b==c.txt"), u"a\u2248b\u2248\u2248c.txt"_s);
    EXPECT_EQ(oldNameCell(u"/d=x/plain.txt"), u"plain.txt"_s);
}

// Two lengths are limited at once: 244 UTF-16 units, and the bytes of the name in UTF-8. 127
// letters "ж" take 254 bytes and pass, while one more fails. The literal with \0 keeps all three
// characters because the _s suffix receives the length and does not stop at the zero.
TEST(IsValidNewName, RefusesWhatNoFileCanBeCalled)
{
    struct Case {
        const char* name;
        QString text;
        bool valid;
    };
    const Case cases[] = {
        {"Plain", u"01-a.txt"_s, true},
        {"Hidden", u".htaccess"_s, true},
        {"ThreeDots", u"..."_s, true},
        {"Empty", QString(), false},
        {"Dot", u"."_s, false},
        {"DotDot", u".."_s, false},
        {"Slash", u"a/b"_s, false},
        {"Nul", u"a\0b"_s, false},
        {"244Units", QString(244, u'a'), true},
        {"245Units", QString(245, u'a'), false},
        // 128 Cyrillic letters are 256 bytes in UTF-8: too long for the file system although
        // far below 244 units.
        {"127Cyrillic", QString(127, u'ж'), true},
        {"128Cyrillic", QString(128, u'ж'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isValidNewName(c.text), c.valid);
    }
}

} // namespace
