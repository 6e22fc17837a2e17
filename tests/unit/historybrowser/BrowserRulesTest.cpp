/*
 * Tables of cases pin down the rules the history browser works by: where the list scrolls to, what
 * a note shows, how an entry is captioned, and when the text pane needs a scroll bar or CRLF
 * breaks. The rules are free functions that take plain values, so the tests need no window. Only
 * the captions depend on shared state, the interface language, which is set for one case at a
 * time. A failing row names itself through the message streamed after its check.
 */
#include "ui/history/BrowserRules.h"

#include "../common/QtApplicationEnvironment.h"
#include "../common/TextLanguage.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;
using namespace veltrane::ui::browser;
using veltrane::history::HistoryEntry;
using veltrane::test::TextsIn;

// GoogleTest finds PrintTo by argument-dependent lookup, so this overload must sit in the global
// namespace, where QString lives. Without it a failure would not show the text as a readable
// string.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace veltrane::ui::browser {
// Stands in the namespace of ScrollRange for the same lookup reason; inside the unnamed namespace
// below it would not be found.
static void PrintTo(const ScrollRange& range, std::ostream* os)
{
    *os << "{min " << range.minimum << ", max " << range.maximum << ", position " << range.position
        << '}';
}
} // namespace veltrane::ui::browser

namespace {

// Runs during static initialisation, before any test starts. GoogleTest takes ownership of the
// environment, so nothing here deletes it.
[[maybe_unused]] const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new veltrane::test::QtApplicationEnvironment);

using enum veltrane::app::Language;
// Stored text holds this 16-character marker where the user sees a double quote.
const QString Token = u"<<!<tiravele>>!>"_s;

TEST(BrowserScrollRules, OpeningAndSearchEndOnTheLastPage)
{
    struct Case {
        qsizetype rows;
        ScrollRange opening;
        ScrollRange search;
    };
    // A page holds six rows, so the position is rows - 6 + 1 but at least 1: 7 rows give 2 and 100
    // give 95. With no rows the two functions differ, since opening keeps a maximum of 5 and a
    // search drops it to 1.
    const Case cases[] = {
        {0, {1, 5, 1}, {1, 1, 1}}, {1, {1, 1, 1}, {1, 1, 1}}, {3, {1, 3, 1}, {1, 3, 1}},
        {6, {1, 6, 1}, {1, 6, 1}}, {7, {1, 7, 2}, {1, 7, 2}}, {100, {1, 100, 95}, {1, 100, 95}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(openingRange(c.rows), c.opening) << c.rows << " rows";
        EXPECT_EQ(searchRange(c.rows), c.search) << c.rows << " rows";
    }
}

TEST(BrowserScrollRules, ARefreshKeepsThePositionWhileTheMaximumReachesIt)
{
    struct Case {
        qsizetype rows;
        qsizetype previous;
        ScrollRange expected;
    };
    // The old position stays as long as it is not above the new maximum: 50 of 50 is kept, while
    // 51 of 50 falls back to the last page, 50 - 6 + 1 = 45. An empty list still has a maximum of
    // 1.
    const Case cases[] = {
        {100, 40, {1, 100, 40}},
        // The page clamps this one to 94 when it is filled.
        {99, 95, {1, 99, 95}},
        {50, 95, {1, 50, 45}},
        {50, 50, {1, 50, 50}},
        {50, 51, {1, 50, 45}},
        {3, 3, {1, 3, 3}},
        {0, 1, {1, 1, 1}},
        {0, 2, {1, 1, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refreshRange(c.rows, c.previous), c.expected)
            << c.rows << " rows, previous " << c.previous;
}

TEST(BrowserScrollRules, TheLastPositionEndsThePageAtTheMaximum)
{
    // The maximum is 5 here, and 5 - 6 + 1 = 0 is raised to 1, the lowest position.
    EXPECT_EQ(openingRange(0).lastPosition(), 1);
    EXPECT_EQ(openingRange(3).lastPosition(), 1);
    EXPECT_EQ(openingRange(6).lastPosition(), 1);
    EXPECT_EQ(openingRange(7).lastPosition(), 2);
    EXPECT_EQ(searchRange(100).lastPosition(), 95);
}

TEST(BrowserNotes, TheFirstLinesOfTheStartOfTheStoredText)
{
    const QString x254(254, u'x');
    const QString x255(255, u'x');
    struct Case {
        const char* name;
        QString storedText;
        QStringList closed;
        QString open;
    };
    // A closed note has three lines, padded with empty strings, and an open one has just the
    // first. The text is cut to 255 characters before the tokens are replaced: after 250 x only
    // "<<!<t" of the token fits, which no longer matches and so stays as it is.
    const Case cases[] = {
        {"empty", QString(), {QString(), QString(), QString()}, QString()},
        {"one line", u"one"_s, {u"one"_s, QString(), QString()}, u"one"_s},
        {"four lines", u"a\r\nb\r\nc\r\nd"_s, {u"a"_s, u"b"_s, u"c"_s}, u"a"_s},
        {"LF breaks", u"a\nb"_s, {u"a"_s, u"b"_s, QString()}, u"a"_s},
        {"CR breaks", u"a\rb"_s, {u"a"_s, u"b"_s, QString()}, u"a"_s},
        {"a final break adds no line", u"a\r\n"_s, {u"a"_s, QString(), QString()}, u"a"_s},
        {"an empty first line", u"\r\nb"_s, {QString(), u"b"_s, QString()}, QString()},
        {"tokens become quotes",
         u"say "_s + Token + u"hi"_s + Token,
         {u"say \"hi\""_s, QString(), QString()},
         u"say \"hi\""_s},
        {"only 255 characters count",
         x254 + u"yz\r\nsecond"_s,
         {x254 + u'y', QString(), QString()},
         x254 + u'y'},
        {"a break right after 255", x255 + u"\r\nnext"_s, {x255, QString(), QString()}, x255},
        {"a token cut at 255 stays cut",
         QString(250, u'x') + Token,
         {QString(250, u'x') + u"<<!<t"_s, QString(), QString()},
         QString(250, u'x') + u"<<!<t"_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(noteLines(c.storedText, false), c.closed) << c.name;
        EXPECT_EQ(noteLines(c.storedText, true), QStringList{c.open}) << c.name;
    }
}

TEST(BrowserCaptions, LabelsAndCaptionsInBothLanguages)
{
    // The token counts as one character in the caption's size: the stored text has 4 + 16 + 2 + 16
    // = 38 characters, the shown one 8.
    const HistoryEntry text{4, u"05.03.2024 14:03:09"_s, u"say "_s + Token + u"hi"_s + Token,
                            u"CF_TEXT"_s, u"8"_s};
    const HistoryEntry files{9, u"06.03.2024"_s, u"/a\r\n\r\n/b c\r\n/d\r\n"_s, u"CF_HDROP"_s,
                             std::nullopt};
    const HistoryEntry other{2, u"07.03.2024 00:00:01"_s, u"x"_s, u"CF_OTHER"_s, u"1"_s};
    struct Case {
        HistoryEntry entry;
        veltrane::app::Language language;
        qsizetype row;
        QString caption;
    };
    // The number in front is the row passed in, not the entry's id. Files are counted from the
    // text, where the blank line is skipped, so the missing size does no harm. A format that is
    // neither text nor files leaves nothing after the dash, even with a size.
    const Case cases[] = {
        {text, English, 17, u"17. 05.03.2024 14:03:09 - Text (8)"_s},
        {text, Russian, 17, u"17. 05.03.2024 14:03:09 - Текст (8)"_s},
        {files, English, 1, u"1. 06.03.2024 - Files (3)"_s},
        {files, Russian, 100, u"100. 06.03.2024 - Файлы (3)"_s},
        {other, English, 3, u"3. 07.03.2024 00:00:01 - "_s},
    };
    for (const Case& c : cases) {
        // Must exist before entryCaption() is called, which takes no language of its own.
        const TextsIn texts(c.language);
        EXPECT_EQ(entryCaption(c.row, c.entry), c.caption) << c.caption.toStdString();
    }
}

TEST(BrowserCaptions, FilesCountTheLinesThatAreNotEmpty)
{
    struct Case {
        QString storedText;
        qsizetype count;
    };
    const Case cases[] = {
        {QString(), 0},         {u"/a\r\n"_s, 1},         {u"/a"_s, 1},
        {u"/a\r\n/b\r\n"_s, 2}, {u"\r\n/a\r\n\r\n"_s, 1}, {u"/a\n/b\n/c"_s, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fileCount(c.storedText), c.count) << c.storedText.toStdString();
}

TEST(BrowserPane, AScrollBarFromFourteenLines)
{
    for (const qsizetype lines : {0, 1, 13})
        EXPECT_FALSE(paneWantsScrollBar(lines)) << lines;
    for (const qsizetype lines : {14, 15, 1000})
        EXPECT_TRUE(paneWantsScrollBar(lines)) << lines;
}

TEST(BrowserPane, AnEditedEntryKeepsItsLineBreaks)
{
    EXPECT_TRUE(usesCrLf(u"a\r\nb"_s));
    EXPECT_FALSE(usesCrLf(u"a\nb"_s));
    EXPECT_FALSE(usesCrLf(u"a\rb"_s));
    struct Case {
        QString pane;
        bool crLf;
        QString stored;
    };
    // Breaks that are already CRLF must not be doubled when the lone LF beside them is converted.
    const Case cases[] = {
        {u"a\nb"_s, false, u"a\nb"_s},
        {u"a\nb\n"_s, true, u"a\r\nb\r\n"_s},
        {u"a\r\nb\nc"_s, true, u"a\r\nb\r\nc"_s},
        {u"abc"_s, true, u"abc"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withLineBreaks(c.pane, c.crLf), c.stored) << c.pane.toStdString();
}

} // namespace
