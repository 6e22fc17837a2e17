#include "ProgramWindowsTest.h"

#include <QDir>

namespace veltrane::e2e {
namespace {

using namespace Qt::StringLiterals;

// An option file with the popup on every clipboard change.
const QByteArray PopupOnChange = "[ololo]\r\n1=1\r\n";

// The six global hotkeys pressed with xdotool while another program (xclip, xmessage) plays
// the application the user works in.
class HotkeysTest : public ProgramWindowsTest {
protected:
    // Options as the options dialog's OK writes them, before the program starts.
    void writeOptionFile(const QByteArray& content)
    {
        QDir().mkpath(defaultDataFolder());
        ASSERT_TRUE(writeFile(dataFile(u"option"_s), content));
    }
};

TEST_F(HotkeysTest, KeysShowTheWindowsPauseTrackingAndCorrectTheLayout)
{
    // The popup on every change tells when a change has been handled.
    ASSERT_NO_FATAL_FAILURE(writeOptionFile(PopupOnChange));
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(copyText("before the pause"));
    ASSERT_TRUE(waitUntil([&] { return popupShown(); }));
    ASSERT_TRUE(waitUntil([&] { return !popupShown(); }));

    ASSERT_TRUE(tools().key(u"ctrl+shift+s"_s).ok());
    ASSERT_TRUE(waitUntil([&] { return mainWindowShown(); }));

    // Paused, a change is announced but not captured; once tracking is on again the next is.
    ASSERT_TRUE(tools().key(u"ctrl+shift+r"_s).ok());
    ASSERT_TRUE(tools().setClipboard("while paused").ok());
    ASSERT_TRUE(waitUntil([&] { return popupShown(); }));
    ASSERT_TRUE(tools().key(u"ctrl+shift+r"_s).ok());
    ASSERT_NO_FATAL_FAILURE(copyText("after the pause"));
    EXPECT_TRUE(slotRecord(1).contains("before the pause"));
    EXPECT_TRUE(slotRecord(2).contains("after the pause"));
    EXPECT_TRUE(slotRecord(3).isEmpty());
    ASSERT_TRUE(waitUntil([&] { return historyTexts().contains(u"after the pause"_s); }));
    EXPECT_FALSE(historyTexts().contains(u"while paused"_s));

    // A text typed in the wrong layout comes back in the right one.
    ASSERT_NO_FATAL_FAILURE(copyText("ghbdtn"));
    ASSERT_TRUE(tools().key(u"ctrl+alt+c"_s).ok());
    ASSERT_TRUE(waitUntil([&] { return clipboardIs("привет"); }))
        << tools().clipboard().out.toStdString();

    // Shift+Ctrl+V shows the popup whatever the option says.
    ASSERT_TRUE(waitUntil([&] { return !popupShown(); }));
    ASSERT_TRUE(tools().key(u"ctrl+shift+v"_s).ok());
    ASSERT_TRUE(waitUntil([&] { return popupShown(); }));
}

TEST_F(HotkeysTest, AKeyHeldByAnotherProgramLeavesTheOthersWorking)
{
    // Shift+Ctrl+V: keysym "v" with Shift and Control.
    ProgramProcess& grabber =
        E2eTest::startProgram(QStringLiteral(VELTRANE_KEY_GRABBER), {u"0x76"_s, u"5"_s});
    ASSERT_TRUE(waitUntil([&] { return grabber.output().contains(u"ready"_s); }))
        << grabber.describe().toStdString();
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(copyText("some text"));

    ASSERT_TRUE(tools().key(u"ctrl+shift+s"_s).ok());
    ASSERT_TRUE(waitUntil([&] { return mainWindowShown(); }));
    EXPECT_FALSE(popupShown());
    EXPECT_TRUE(m_instance->isRunning());
}

TEST_F(HotkeysTest, APopupShownByACaptureLeavesTheFocusWhereItWas)
{
    ASSERT_NO_FATAL_FAILURE(writeOptionFile(PopupOnChange));
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_TRUE(E2eTest::startProgram(u"xmessage"_s, {u"-name"_s, u"otherprogram"_s, u"hello"_s})
                    .started());
    QString window;
    ASSERT_TRUE(waitUntil([&] {
        window = tools()
                     .searchWindows({u"--onlyvisible"_s, u"--classname"_s, u"^otherprogram$"_s})
                     .value(0);
        return !window.isEmpty();
    }));
    ASSERT_TRUE(tools().xdotool({u"windowfocus"_s, u"--sync"_s, window}).ok());
    const QByteArray focused = tools().xdotool({u"getwindowfocus"_s}).out.trimmed();

    ASSERT_NO_FATAL_FAILURE(copyText("announced"));
    ASSERT_TRUE(waitUntil([&] { return popupShown(); }));
    EXPECT_EQ(tools().xdotool({u"getwindowfocus"_s}).out.trimmed(), focused);
    // Nor does a window manager give it the focus: the popup declines input in its hints.
    const ToolResult hints =
        tools().run(u"xprop"_s, {u"-id"_s, *tools().visibleWindow(PopupTitle), u"WM_HINTS"_s});
    EXPECT_TRUE(hints.out.contains("accepts input or input focus: False"))
        << hints.out.toStdString();
}

} // namespace
} // namespace veltrane::e2e
