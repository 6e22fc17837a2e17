#include "ProgramWindowsTest.h"

#include <QThread>

namespace veltrane::e2e {
namespace {

using namespace Qt::StringLiterals;

const QString BrowserTitle = u"^(History|История) - Veltrane v1.8$"_s;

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

    void openFromTrayMenu()
    {
        ASSERT_NO_FATAL_FAILURE(chooseFromTrayMenu(4));
        ASSERT_TRUE(waitUntil([&] { return tools().windowGeometry(BrowserTitle).has_value(); }));
        m_browser = *tools().windowGeometry(BrowserTitle);
    }

    void clickBrowser(QPoint place, int button = 1)
    {
        ASSERT_TRUE(tools().clickInWindow(BrowserTitle, m_browser.topLeft() + place, button));
    }

    QByteArray storedRows(const QString& where) const
    {
        return tools()
            .run(u"sqlite3"_s, {u"-readonly"_s, dataFile(u"history"_s),
                                u"SELECT Bufer || '|' || Length FROM History WHERE "_s + where})
            .out;
    }

    QRect m_browser;
};

TEST_F(HistoryBrowserTest, ASearchedEntryGoesBackOnTheClipboardAndAnEditIsStored)
{
    ASSERT_NO_FATAL_FAILURE(openFromTrayMenu());
    ASSERT_NO_FATAL_FAILURE(clickBrowser({200, 18}));
    ASSERT_TRUE(tools().xdotool({u"type"_s, u"--delay"_s, u"20"_s, u"beta"_s}).ok());
    // The search runs a second after the last key.
    QThread::msleep(2500);

    // The one match is on the first entry button.
    ASSERT_NO_FATAL_FAILURE(clickBrowser({200, 63}));
    ASSERT_TRUE(waitUntil([&] { return clipboardIs("beta \"two\""); }));

    // The right button opens the entry in the pane; Apply stores the edit.
    ASSERT_NO_FATAL_FAILURE(clickBrowser({200, 63}, 3));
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
