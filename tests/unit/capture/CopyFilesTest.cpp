/*
 * Checks how a list of file names is tidied before it goes on the clipboard, and that
 * copyFilesToClipboard writes the tidied list together with its cut mark.
 */
#include "capture/CopyFiles.h"

#include "TestSupport.h"
#include "platform/fake/FakeClipboard.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane::capture;
using namespace veltrane::capture::test;

namespace {

TEST(FileListNames, BlanksGoOnlyAtTheEdgesOfTheWholeList)
{
    struct Case {
        const char* name;
        QStringList list;
        QStringList names;
    };
    // Blanks are trimmed as if the list were one text with CR LF between the entries. So "  /a "
    // and " /b  " lose only their outer blanks and give "/a " and " /b". An entry with a CR LF
    // inside becomes two, while a lone line feed is kept as part of the name.
    const Case cases[] = {
        {"plain", {u"/a"_s, u"/b c"_s}, {u"/a"_s, u"/b c"_s}},
        {"edge blanks of the list", {u"  /a "_s, u" /b  "_s}, {u"/a "_s, u" /b"_s}},
        {"tabs and controls at the edges", {u"\t/a"_s, u"/b\x01"_s}, {u"/a"_s, u"/b"_s}},
        {"blank first entries vanish", {u""_s, u"  "_s, u" /a"_s}, {u"/a"_s}},
        {"blank last entries vanish", {u"/a"_s, u" "_s, u""_s}, {u"/a"_s}},
        {"empty entries inside are dropped", {u"/a"_s, u""_s, u"/b"_s}, {u"/a"_s, u"/b"_s}},
        {"blank entries inside stay", {u"/a"_s, u" "_s, u"/b"_s}, {u"/a"_s, u" "_s, u"/b"_s}},
        {"a line break divides an entry", {u"/a\r\n/b"_s}, {u"/a"_s, u"/b"_s}},
        {"a lone line feed stays", {u"/a\n/b"_s}, {u"/a\n/b"_s}},
        {"empty list", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fileListNames(c.list), c.names);
    }
}

TEST(CopyFilesToClipboard, PutsTheNamesAndTheCutMarkOnTheClipboard)
{
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut);
        veltrane::platform::fake::FakeClipboard clipboard;
        SignalCounter changes(&clipboard, &veltrane::platform::Clipboard::changed);
        copyFilesToClipboard(clipboard, {u" /home/u/a"_s, u"/home/u/b "_s}, cut);
        EXPECT_EQ(clipboard.content(), QList<veltrane::platform::ClipboardFormat>{
                                           fileListFormat({u"/home/u/a"_s, u"/home/u/b"_s})});
        EXPECT_EQ(clipboard.lastFileListWasCut(), cut);
        // Names and cut mark must arrive in one change, so that a listener does not react twice.
        EXPECT_EQ(changes.count(), 1);
    }
}

} // namespace
