/*
 * Sends key events to a hotkey box and checks which of them it records, clears or lets pass. The
 * box sits on the first of two tab pages with a line edit after it, so keys that the tab widget or
 * the focus handling would use can be checked as well. A spy on codeEdited counts the recorded
 * changes, and each test compares it with the box's code and text.
 */
#include "ui/options/HotkeyEdit.h"

#include "ui/common/Translation.h"

#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using veltrane::platform::ShortcutCode;
using veltrane::ui::options::HotkeyEdit;

namespace {

class HotkeyEditTest : public ::testing::Test {
protected:
    HotkeyEditTest()
    {
        // The spy exists before this body runs, and the tests expect it to be empty afterwards:
        // setting a code from the program is not reported as an edit.
        box->setCode(24662);
        tabs.addTab(page, u"Main"_s);
        // Ctrl+Tab needs a second page to switch to, or the test of the current index would prove
        // nothing.
        tabs.addTab(new QWidget(), u"Other"_s);
        tabs.show();
        box->setFocus();
    }

    QTabWidget tabs;
    // addTab() hands the page to the tab widget, which deletes it together with the box and the
    // line edit, so these pointers need no delete.
    QWidget* page = new QWidget();
    HotkeyEdit* box = new HotkeyEdit(page);
    QLineEdit* next = new QLineEdit(page);
    QSignalSpy edited{box, &HotkeyEdit::codeEdited};
};

TEST_F(HotkeyEditTest, TheNextCombinationBecomesTheHotkey)
{
    EXPECT_EQ(box->text(), u"Ctrl+Shift+V"_s);

    QTest::keyClick(box, Qt::Key_F5, Qt::ControlModifier);
    // The high byte holds the modifiers and the low byte the key: 0x40 is Ctrl and 0x74 is F5. The
    // starting code 24662 is 0x6056, Ctrl and Shift with V.
    EXPECT_EQ(box->code(), 0x4074);
    EXPECT_EQ(box->text(), u"Ctrl+F5"_s);
    ASSERT_EQ(edited.size(), 1);
    EXPECT_EQ(edited.at(0).at(0).value<ShortcutCode>(), 0x4074);

    // Shift gives the symbol over the digit, and the Russian layout its own letters.
    QTest::keyClick(box, Qt::Key_Exclam, Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(box->text(), u"Shift+Alt+1"_s);
    QTest::sendKeyEvent(QTest::Click, box, static_cast<Qt::Key>(0x041C), u"М"_s,
                        Qt::ControlModifier | Qt::ShiftModifier);
    // The Cyrillic letter sits on the V key, so the result is the same code as for Ctrl+Shift+V.
    EXPECT_EQ(box->code(), 24662);

    // A combination the window or the pages would take for themselves is the box's too.
    QTest::keyClick(box, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(box->text(), u"Ctrl+Tab"_s);
    EXPECT_EQ(tabs.currentIndex(), 0);
    // The four edits are Ctrl+F5, Shift+Alt+1, Ctrl+Shift+V and Ctrl+Tab, each different from the
    // one before.
    EXPECT_EQ(edited.size(), 4);
}

TEST_F(HotkeyEditTest, AModifierAloneRecordsNothingAndBackspaceClears)
{
    QTest::keyClick(box, Qt::Key_Control, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(box->code(), 24662);
    // The last key press repeated the combination already in the box, and an unchanged code is not
    // reported.
    EXPECT_TRUE(edited.isEmpty());

    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->code(), 0);
    EXPECT_EQ(box->text(), u"None"_s);
    veltrane::ui::useLanguage(veltrane::app::Language::Russian);
    // No event loop runs here, so queued language events are delivered by hand before the text is
    // read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    EXPECT_EQ(box->text(), u"Нет"_s);
    // The one edit is the Backspace; translating the text is not an edit.
    ASSERT_EQ(edited.size(), 1);

    // Delete clears the box just like Backspace when pressed alone, but with a modifier it is
    // recorded as a key.
    QTest::keyClick(box, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(box->text(), u"Ctrl+Del"_s);
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(box->code(), 0);
}

TEST_F(HotkeyEditTest, AKeyWithoutCtrlOrAltLeavesTheBoxAsItWasUnlessItIsAFunctionKey)
{
    QTest::keyClick(box, Qt::Key_V);
    QTest::keyClick(box, Qt::Key_5);
    QTest::keyClick(box, Qt::Key_Space);
    QTest::keyClick(box, Qt::Key_Escape);
    // Shift alone does not make a letter a hotkey; it would take a capital letter away from
    // typing.
    QTest::keyClick(box, Qt::Key_V, Qt::ShiftModifier);
    QTest::keyClick(box, Qt::Key_3, Qt::KeypadModifier);
    QTest::sendKeyEvent(QTest::Click, box, static_cast<Qt::Key>(0x0444), u"ф"_s, Qt::NoModifier);
    EXPECT_EQ(box->code(), 24662);
    EXPECT_EQ(box->text(), u"Ctrl+Shift+V"_s);
    EXPECT_TRUE(edited.isEmpty());

    QTest::keyClick(box, Qt::Key_F8);
    EXPECT_EQ(box->code(), 0x77);
    EXPECT_EQ(box->text(), u"F8"_s);
    QTest::keyClick(box, Qt::Key_V, Qt::AltModifier);
    EXPECT_EQ(box->text(), u"Alt+V"_s);
    // F8 and Alt+V were recorded, and none of the seven key presses before them.
    EXPECT_EQ(edited.size(), 2);
}

TEST_F(HotkeyEditTest, TabAloneMovesTheFocusOn)
{
    // A widget has the focus only while its window is active, so the test cannot go on without
    // this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tabs));
    box->setFocus();
    ASSERT_TRUE(box->hasFocus());
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());
    EXPECT_EQ(box->code(), 24662);
    EXPECT_TRUE(edited.isEmpty());
}

} // namespace
