/*
 * Checks how slot texts and history rows are written out, as a line of tab-separated fields, as
 * bare content and as JSON. A line has to stay one line with its fields intact, so it replaces
 * control characters and cuts long texts, while the content and JSON forms keep the entry whole.
 */
#include "control/EntryOutput.h"

#include "capture/ClipSlot.h"
#include "history/StoredForm.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane::control;

namespace {

TEST(EntryOutput, APreviewIsTheFirstLineOnOneLineOfFields)
{
    const QString emoji = u"😀"_s;
    // A tab and an escape character each become one space, and a text that starts with a line
    // break has an empty preview. An emoji takes two units: after PreviewLength - 1 letters it
    // would end one past the limit and is dropped whole, after PreviewLength - 2 it just fits.
    const struct {
        QString text;
        QString preview;
    } cases[] = {
        {u"one\ntwo"_s, u"one"_s},
        {u"one\r\ntwo"_s, u"one"_s},
        {u"\nsecond"_s, u""_s},
        {u"a\tb\x1b[0m"_s, u"a b [0m"_s},
        {QString(130, u'x'), QString(PreviewLength, u'x')},
        // A character of two units is not cut in half.
        {QString(PreviewLength - 1, u'x') + emoji, QString(PreviewLength - 1, u'x')},
        {QString(PreviewLength - 2, u'x') + emoji, QString(PreviewLength - 2, u'x') + emoji},
    };
    for (const auto& c : cases)
        EXPECT_EQ(previewOf(c.text), c.preview) << c.text.toStdString();
}

TEST(EntryOutput, ARowShowsItsStoredTextAsTheUserCopiedIt)
{
    const QDateTime when(QDate(2026, 12, 16), QTime(10, 11, 12));
    veltrane::history::HistoryEntry text{7, u"16.12.2026 10:11:12"_s, {}, u"CF_TEXT"_s, {}};
    // The stored form is taken from textRow(), so the checks cover reading back what the history
    // itself would write.
    text.storedText = veltrane::history::textRow(u"line \"one\"\r\nline two"_s, when).storedText;
    EXPECT_EQ(rowLine(text), "7\t16.12.2026 10:11:12\ttext\tline \"one\"\n");
    EXPECT_EQ(rowContent(text), "line \"one\"\r\nline two");
    EXPECT_EQ(rowJson(text), R"({"date":"16.12.2026 10:11:12","id":7,"kind":"text",)"
                             R"("text":"line \"one\"\r\nline two"})");

    veltrane::history::HistoryEntry files{8, u"16.12.2026 10:11:12"_s, {}, u"CF_HDROP"_s, {}};
    files.storedText = veltrane::history::fileRow({u"/a/b c"_s, u"/d\te"_s}, when).storedText;
    EXPECT_EQ(rowPaths(files), (QStringList{u"/a/b c"_s, u"/d\te"_s}));
    // The tab in the second path becomes a space here only; rowContent() and rowJson() keep it, as
    // the path would otherwise name another file.
    EXPECT_EQ(rowLine(files), "8\t16.12.2026 10:11:12\tfiles\t/a/b c\t/d e\n");
    EXPECT_EQ(rowContent(files), "/a/b c\n/d\te\n");
    EXPECT_EQ(rowJson(files),
              R"({"date":"16.12.2026 10:11:12","files":["/a/b c","/d\te"],"id":8,"kind":"files"})");
}

TEST(EntryOutput, AJsonArrayIsWholeWithAndWithoutItems)
{
    // The flag says that nothing was written before. An array without items therefore gets both
    // brackets from its end, while otherwise the first item has opened it.
    EXPECT_EQ(jsonArrayEnd(true), "[]\n");
    EXPECT_EQ(jsonArrayItem("{}", true) + jsonArrayItem("{}", false) + jsonArrayEnd(false),
              "[\n{},\n{}\n]\n");
}

} // namespace
