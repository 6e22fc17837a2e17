#include "ProgramWindowsTest.h"

namespace veltrane::e2e {
namespace {

using namespace Qt::StringLiterals;

// The history browser on the test desktop: opened from the tray menu, searched with the keys,
// its entries clicked, while xclip reads what it puts on the clipboard and sqlite3 reads the file.
class HistoryBrowserTest : public ProgramWindowsTest {
protected:
    void SetUp() override
    {
        ProgramWindowsTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(startProgram());
        for (const QByteArray& text :
             {QByteArray("alpha one"), QByteArray("beta \"two\""), QByteArray("gamma three")})
            ASSERT_NO_FATAL_FAILURE(copyText(text));
    }

    QByteArray storedRows(const QString& where) const
    {
        return tools()
            .run(u"sqlite3"_s, {u"-readonly"_s, dataFile(u"history"_s),
                                u"SELECT Bufer || '|' || Length FROM History WHERE "_s + where})
            .out;
    }
};

TEST_F(HistoryBrowserTest, ASearchedEntryGoesBackOnTheClipboardAndAnEditIsStored)
{
    ASSERT_NO_FATAL_FAILURE(openHistory());
    ASSERT_NO_FATAL_FAILURE(searchHistory(u"beta"_s));

    // The one match is on the first entry button.
    ASSERT_NO_FATAL_FAILURE(clickBrowser(FirstHistoryEntry));
    ASSERT_TRUE(waitUntil([&] { return clipboardIs("beta \"two\""); }));

    // The right button opens the entry in the pane; Apply stores the edit.
    ASSERT_NO_FATAL_FAILURE(clickBrowser(FirstHistoryEntry, 3));
    ASSERT_TRUE(waitUntil([&] {
        const auto geometry = tools().windowGeometry(BrowserTitle);
        return geometry && geometry->width() == 462;
    }));
    ASSERT_NO_FATAL_FAILURE(clickBrowser({200, 300}));
    ASSERT_TRUE(tools().key(u"ctrl+a"_s).ok());
    ASSERT_TRUE(tools().xdotool({u"type"_s, u"--delay"_s, u"20"_s, u"beta \"2\" edited"_s}).ok());
    ASSERT_NO_FATAL_FAILURE(clickBrowser({451, 353}));
    ASSERT_TRUE(waitUntil([&] {
        return storedRows(u"Bufer LIKE 'beta %edited'"_s) ==
               "beta <<!<tiravele>>!>2<<!<tiravele>>!> edited|15\n";
    })) << storedRows(u"1"_s).data();
}

} // namespace
} // namespace veltrane::e2e
