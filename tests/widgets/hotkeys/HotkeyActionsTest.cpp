/*
 * Runs hotkey commands by their numbers and checks what they do to the fake clipboard, the slots,
 * the main window and a popup counter. The actions share the session, pipeline and window with the
 * fixture, so a command's effect can be read straight from those objects. Clipboard content is put
 * in either as a finished copy or as a change by another program that has not been captured yet.
 */
#include "ui/hotkeys/HotkeyActions.h"

#include "../common/SessionWorld.h"
#include "ui/common/PictureButton.h"
#include "ui/main/MainWindow.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane;
using ui::HotkeyActions;

namespace {

class HotkeyActionsTest : public ::testing::Test, protected test::SessionWorld {
protected:
    ui::MainWindow window{{session.state(), session, slots, pipeline, fake.platform, drag, focus}};
    int popups = 0;
    // The actions take the window by reference, so it is declared before them. The popup callback
    // only counts, which lets the tests do without a real popup.
    HotkeyActions actions{
        {session.state(), fake.clipboard, pipeline, window, [this] { ++popups; }}};
};

TEST_F(HotkeyActionsTest, ShowPopupAndShowMainWindow)
{
    actions.run(ui::ShowPopupKey);
    EXPECT_EQ(popups, 1);
    EXPECT_FALSE(window.isVisible());
    actions.run(ui::ShowMainWindowKey);
    EXPECT_TRUE(window.isVisible());
    // Neither 0 nor 7 may open a popup: the count stays at 1.
    actions.run(0);
    actions.run(7);
    EXPECT_EQ(popups, 1);
}

TEST_F(HotkeyActionsTest, ClearEmptiesTheClipboardAndHidesItsButtons)
{
    copyText(u"kept in slot 1"_s);
    ASSERT_TRUE(window.toolbar().clearVisible);
    actions.run(ui::ClearClipboardKey);
    EXPECT_TRUE(fake.clipboard.content().isEmpty());
    EXPECT_EQ(window.toolbar(), ui::ToolbarState{});
    EXPECT_EQ(slots.usedCount(), 1);
}

TEST_F(HotkeyActionsTest, TrackingKeyTogglesAndAddCapturesOnlyWhilePaused)
{
    copyText(u"first"_s);
    // Nothing captures this second text yet, so the slot count stays at 1 until the add key works.
    fake.clipboard.setContentFromOtherProgram(
        {{platform::format::UnicodeText, platform::encodeUnicodeText(u"second"_s)}});

    actions.run(ui::AddClipboardKey);
    EXPECT_EQ(slots.usedCount(), 1) << "tracking is on: the key does nothing";

    actions.run(ui::ToggleTrackingKey);
    ASSERT_TRUE(session.state().trackingPaused);
    EXPECT_TRUE(window.toolbar().addVisible);
    // The button shows set 1 while tracking is paused and set 0 while it runs.
    EXPECT_EQ(window.trackingButton().currentSet(), 1);
    actions.run(ui::AddClipboardKey);
    EXPECT_EQ(slots.usedCount(), 2);

    actions.run(ui::ToggleTrackingKey);
    EXPECT_FALSE(session.state().trackingPaused);
    EXPECT_FALSE(window.toolbar().addVisible);
    EXPECT_EQ(window.trackingButton().currentSet(), 0);
}

TEST_F(HotkeyActionsTest, CorrectLayoutTurnsTheClipboardTextIntoTheOtherLayout)
{
    struct Case {
        QString copied;
        QString expected;
    };
    // Each letter becomes the one on the same key of the other layout: g, h, b, d, t, n give п, р,
    // и, в, е, т. Digits and the space stay as they are.
    const Case cases[] = {
        {u"ghbdtn"_s, u"привет"_s},
        {u"Руддщ"_s, u"Hello"_s},
        {u"123 456"_s, u"123 456"_s},
    };
    for (const Case& c : cases) {
        // Each case starts with two formats, so the size checked below tells a rewritten clipboard
        // (1) from an untouched one (2).
        fake.clipboard.setContentFromOtherProgram(
            {{platform::format::UnicodeText, platform::encodeUnicodeText(c.copied)},
             {0xC001, "<b>rich</b>"}});
        actions.run(ui::CorrectLayoutKey);
        EXPECT_EQ(clipboardText(), c.expected) << c.copied.toStdString();
        // A text that needed no change keeps the clipboard's other formats.
        EXPECT_EQ(fake.clipboard.content().size(), c.copied == c.expected ? 2 : 1);
    }
}

TEST_F(HotkeyActionsTest, CorrectLayoutLeavesSecretContentAlone)
{
    // The same letters become "привет" in the test above, so here only the secret mark, set by the
    // last argument, can keep them unchanged.
    fake.clipboard.setContentFromOtherProgram(
        {{platform::format::UnicodeText, platform::encodeUnicodeText(u"ghbdtn"_s)}}, true);
    actions.run(ui::CorrectLayoutKey);
    EXPECT_EQ(clipboardText(), u"ghbdtn"_s);
    EXPECT_TRUE(fake.clipboard.isMarkedSecret());
}

} // namespace
