/*
 * Checks what a clipboard popup says and where it may stand. Most tests build a PopupContent by
 * hand, pass it to popupLabels and compare the content text, the word-wrap flag and the count
 * line. Where a case names a language, a TextsIn object is set up before the call, because the
 * finished strings come out in the language in force at that moment; the other tests compare with
 * the English lines. The last test is plain geometry on keepInside.
 */
#include "ui/notify/PopupRules.h"

#include "../common/QtApplicationEnvironment.h"
#include "../common/TextLanguage.h"
#include "ui/common/SnapRules.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;
using veltrane::capture::PopupContent;
using namespace veltrane::ui::notify;
using veltrane::ui::keepInside;

// QString lives in the global namespace, so argument-dependent lookup finds this printer only
// there, not inside the unnamed namespace below. Being static, it can't clash with a printer of
// the same signature in another test source.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The call must run before the tests start, so it hangs on the initialiser of a global that
// nothing reads. GoogleTest takes ownership of the environment and deletes it itself.
[[maybe_unused]] const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new veltrane::test::QtApplicationEnvironment);

using veltrane::test::TextsIn;

using enum veltrane::app::Language;

PopupContent textContent(const QString& text)
{
    return {true, text, false, {}};
}

// The file flag is set even for an empty list, which lets a case tell "zero files" apart from "no
// files at all".
PopupContent fileContent(const QStringList& files)
{
    return {false, {}, true, files};
}

QStringList paths(int count)
{
    QStringList list;
    for (int n = 1; n <= count; ++n)
        list.append(u"/home/user/file %1.txt"_s.arg(n));
    return list;
}

struct TextCase {
    const char* name;
    QString text;
    veltrane::app::Language language;
    QString countLine;
};

// The count is in UTF-16 units without any CR: "a\rb" has three units and counts 2, while "x" plus
// an emoji, which takes two units, counts 3. An empty text still has content, since its flag is
// set.
TEST(PopupRules, ATextIsShownWholeWithItsLengthLessTheCarriageReturns)
{
    const TextCase cases[] = {
        // Three lines, 20 units in all, two of them CRs.
        {"crlf lines", u"abcdefg\r\nhijklmn\r\nop"_s, English, u"... text length: 18 characters"_s},
        {"crlf lines, Russian", u"abcdefg\r\nhijklmn\r\nop"_s, Russian,
         u"... длина текста 18 символ(ов)"_s},
        {"lone line feeds count", u"a\nb\nc"_s, English, u"... text length: 5 characters"_s},
        {"a lone carriage return does not", u"a\rb"_s, English, u"... text length: 2 characters"_s},
        {"utf-16 units", u"x\U0001F600"_s, English, u"... text length: 3 characters"_s},
        {"empty text", QString(), English, u"... text length: 0 characters"_s},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TextsIn texts(c.language);
        const PopupLabels labels = popupLabels(textContent(c.text));
        EXPECT_TRUE(labels.hasContent);
        // Carriage returns are left out of the count only; the label text keeps them.
        EXPECT_EQ(labels.content, c.text);
        EXPECT_TRUE(labels.wordWrap);
        EXPECT_EQ(labels.countLine, c.countLine);
    }
}

struct LongTextCase {
    const char* name;
    QString text;
    QString content;
};

// The label takes at most 4096 units but never half a surrogate pair. After 4095 letters an emoji
// would fill units 4096 and 4097, so it is dropped and 4095 remain; after 4094 letters it ends
// exactly at 4096 and stays.
TEST(PopupRules, ALongTextIsCutForTheLabelButCountedWhole)
{
    const QString emoji = u"\U0001F600"_s;
    const LongTextCase cases[] = {
        {"just fits", QString(4096, u'a'), QString(4096, u'a')},
        {"megabytes", QString(2'000'000, u'b'), QString(4096, u'b')},
        {"a pair across the cut goes whole", QString(4095, u'c') + emoji + u"d"_s,
         QString(4095, u'c')},
        {"a pair before the cut stays", QString(4094, u'e') + emoji + u"f"_s,
         QString(4094, u'e') + emoji},
    };
    for (const LongTextCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PopupLabels labels = popupLabels(textContent(c.text));
        EXPECT_EQ(labels.content, c.content);
        // None of these texts holds a CR, so the plain size is the expected count, 4098 for the
        // pair across the cut.
        EXPECT_EQ(labels.countLine, u"... text length: %1 characters"_s.arg(c.text.size()));
    }
}

struct FilesCase {
    const char* name;
    QStringList files;
    veltrane::app::Language language;
    QString content;
    QString countLine;
};

// Every path shown ends in a line break, the last one too, and is cut to 260 units before that
// break. With 259 letters and an emoji the cut would split the pair, so only 259 units stay.
TEST(PopupRules, AFileListShowsItsFirstFourPathsAndTheirNumber)
{
    const QString longPath = u'/' + QString(300, u'x');
    const FilesCase cases[] = {
        {"six files", paths(6), English,
         u"/home/user/file 1.txt\n/home/user/file 2.txt\n/home/user/file 3.txt\n"
         u"/home/user/file 4.txt\n"_s,
         u"... total files: 6"_s},
        {"six files, Russian", paths(6), Russian,
         u"/home/user/file 1.txt\n/home/user/file 2.txt\n/home/user/file 3.txt\n"
         u"/home/user/file 4.txt\n"_s,
         u"... всего 6 файла(ов)"_s},
        {"one file", paths(1), English, u"/home/user/file 1.txt\n"_s, u"... total files: 1"_s},
        {"a long path is cut",
         {longPath},
         English,
         longPath.left(260) + u'\n',
         u"... total files: 1"_s},
        {"a pair across the cut goes whole",
         {QString(259, u'p') + u"\U0001F600"_s},
         English,
         QString(259, u'p') + u'\n',
         u"... total files: 1"_s},
        {"an empty list", {}, English, QString(), u"... total files: 0"_s},
    };
    for (const FilesCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TextsIn texts(c.language);
        const PopupLabels labels = popupLabels(fileContent(c.files));
        EXPECT_TRUE(labels.hasContent);
        EXPECT_EQ(labels.content, c.content);
        EXPECT_FALSE(labels.wordWrap);
        EXPECT_EQ(labels.countLine, c.countLine);
    }
}

TEST(PopupRules, TextAndFilesShowTheTextThenThePathsOnLinesOfTheirOwn)
{
    PopupContent both{true, u"two names"_s, true, paths(2)};
    PopupLabels labels = popupLabels(both);
    EXPECT_EQ(labels.content, u"two names\n/home/user/file 1.txt\n/home/user/file 2.txt\n"_s);
    EXPECT_FALSE(labels.wordWrap);
    EXPECT_EQ(labels.countLine, u"... total files: 2"_s);

    // The text already ends in a line feed, so no second one goes in before the first path; "two
    // names" above needed one added.
    both.text = u"ends in a break\r\n"_s;
    labels = popupLabels(both);
    EXPECT_EQ(labels.content,
              u"ends in a break\r\n/home/user/file 1.txt\n/home/user/file 2.txt\n"_s);
}

TEST(PopupRules, NeitherTextNorFilesShowsNothing)
{
    const PopupLabels labels = popupLabels({});
    EXPECT_FALSE(labels.hasContent);
    EXPECT_TRUE(labels.content.isEmpty());
    EXPECT_TRUE(labels.countLine.isEmpty());
}

struct PlaceCase {
    const char* name;
    QRect workArea;
    QPoint place;
    QPoint kept;
};

TEST(PopupRules, APopupIsKeptInsideTheWorkArea)
{
    // For a popup of 272 × 90 the largest place on the primary screen is x = 1920 - 272 = 1648 and
    // y = 1040 - 90 = 950. With the panels the bottom edge lies at 30 + 1050 = 1080, which gives y
    // = 990.
    const QSize size(272, 90);
    const QRect primary(0, 0, 1920, 1040);
    // A panel on the left and one at the top.
    const QRect panels(60, 30, 1860, 1050);
    // The primary screen stands right of another one.
    const QRect rightScreen(1920, 0, 1920, 1040);
    const PlaceCase cases[] = {
        {"inside stays", primary, {500, 400}, {500, 400}},
        {"flush stays", primary, {1648, 950}, {1648, 950}},
        {"left of the area", primary, {-40, 400}, {0, 400}},
        {"past the right edge", primary, {1700, 400}, {1648, 400}},
        {"above the area", primary, {500, -10}, {500, 0}},
        {"below the area", primary, {500, 5000}, {500, 950}},
        {"a corner far out", primary, {-300, 5000}, {0, 950}},
        {"left of a panel", panels, {10, 400}, {60, 400}},
        {"past the right edge beside a panel", panels, {1800, 400}, {1648, 400}},
        {"under a top panel", panels, {500, 10}, {500, 30}},
        {"below the area under a top panel", panels, {500, 1050}, {500, 990}},
        {"on the other screen", rightScreen, {100, 400}, {1920, 400}},
        {"past the right edge of a screen that starts at 1920",
         rightScreen,
         {3700, 400},
         {3568, 400}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint kept = keepInside(c.place, size, c.workArea);
        EXPECT_EQ(kept, c.kept);
        // Guards the expected values as well: a popup at x = 1648 covers pixels up to 1919, the
        // last one of the area, so flush counts as inside.
        EXPECT_TRUE(c.workArea.contains(QRect(kept, size)));
    }
}

} // namespace
