#include "ProgramWindowsTest.h"

#include <QRect>

namespace veltrane::e2e {
namespace {

using namespace Qt::StringLiterals;

const QRect WorkArea{0, 0, 1920, 1080};

// The main window as the user meets it: from the tray icon, with the mouse and the keys, while
// xclip plays the other program.
class MainWindowTest : public ProgramWindowsTest {
protected:
    void SetUp() override
    {
        ProgramWindowsTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(startProgram());
        for (const QByteArray& text : Texts)
            ASSERT_NO_FATAL_FAILURE(copyText(text));
    }

    const QList<QByteArray> Texts{"first entry", "second entry\nwith two lines", "third entry"};
};

TEST_F(MainWindowTest, ASlotClickedFromTheTrayGoesBackOnTheClipboard)
{
    ASSERT_NO_FATAL_FAILURE(showFromTray());
    EXPECT_TRUE(WorkArea.contains(m_window)) << m_window.x() << ',' << m_window.y();
    EXPECT_EQ(m_window.size(), QSize(440, 409));
    // Its first place is the corner nearest the tray icon, top right, just below the icon: the
    // test desktop's panel (32 px high) reserves no room.
    EXPECT_EQ(m_window.right(), WorkArea.right());
    EXPECT_GT(m_window.top(), TrayIcon.y());
    EXPECT_LE(m_window.top(), 32);
    tools().screenshot(sandbox().path(u"main-window-russian.png"_s));

    ASSERT_NO_FATAL_FAILURE(clickSlot(2, 1));
    ASSERT_TRUE(waitUntil([&] { return clipboardIs(Texts[1]); }));
    ASSERT_TRUE(waitUntil([&] { return !mainWindowShown(); }));
    // Used slots move to the newest place, and restoring records nothing new.
    EXPECT_TRUE(slotRecord(3).endsWith(Texts[1] + "\r\n"));
    EXPECT_TRUE(slotRecord(2).endsWith(Texts[2] + "\r\n"));
    EXPECT_EQ(readFile(dataFile(u"id"_s)), "3\r\n");
}

TEST_F(MainWindowTest, AMiddleClickRemovesASlotAndItsFiles)
{
    ASSERT_NO_FATAL_FAILURE(showFromTray());
    ASSERT_NO_FATAL_FAILURE(clickSlot(1, 2));
    ASSERT_TRUE(waitUntil([&] { return !QFile::exists(dataFile(u"cp.r.3"_s)); }));
    EXPECT_TRUE(slotRecord(1).endsWith(Texts[1] + "\r\n"));
    EXPECT_TRUE(slotRecord(2).endsWith(Texts[2] + "\r\n"));
    EXPECT_FALSE(QFile::exists(dataFile(u"cp.3"_s)));
    EXPECT_TRUE(mainWindowShown());
}

TEST_F(MainWindowTest, KeysMoveTheCursorRestoreRemoveAndHide)
{
    ASSERT_NO_FATAL_FAILURE(showFromTray());
    // The cursor starts on slot 12; Space shows the nearest filled slot before it, slot 3.
    // Left goes to 2, and Enter restores it.
    ASSERT_TRUE(tools().key(u"space"_s).ok());
    ASSERT_TRUE(tools().key(u"Left"_s).ok());
    ASSERT_TRUE(tools().key(u"Return"_s).ok());
    ASSERT_TRUE(waitUntil([&] { return clipboardIs(Texts[1]); }));
    ASSERT_TRUE(waitUntil([&] { return !mainWindowShown(); }));

    // Up from slot 2 wraps to slot 11 and walks back to the newest filled slot, 3; Delete
    // removes it.
    ASSERT_NO_FATAL_FAILURE(showFromTray());
    ASSERT_TRUE(tools().key(u"Up"_s).ok());
    ASSERT_TRUE(tools().key(u"Delete"_s).ok());
    ASSERT_TRUE(waitUntil([&] { return !QFile::exists(dataFile(u"cp.r.3"_s)); }));
    EXPECT_TRUE(slotRecord(2).endsWith(Texts[2] + "\r\n"));

    // Esc hides the window.
    ASSERT_TRUE(tools().key(u"Escape"_s).ok());
    ASSERT_TRUE(waitUntil([&] { return !mainWindowShown(); }));
}

TEST_F(MainWindowTest, HoldingTheRightButtonOnASlotOpensTheMenu)
{
    ASSERT_NO_FATAL_FAILURE(showFromTray());
    const qsizetype before = visibleProgramWindows();
    const QPoint inside = m_window.topLeft() + QPoint(100, 35 + 28);
    ASSERT_TRUE(tools().mouseMove(inside.x(), inside.y()).ok());
    ASSERT_TRUE(tools().xdotool({u"mousedown"_s, u"3"_s}).ok());
    ASSERT_TRUE(waitUntil([&] { return visibleProgramWindows() == before + 1; }));
    ASSERT_TRUE(tools().xdotool({u"mouseup"_s, u"3"_s}).ok());
    ASSERT_TRUE(tools().key(u"Escape"_s).ok());
    ASSERT_TRUE(waitUntil([&] { return visibleProgramWindows() == before; }));
}

TEST_F(MainWindowTest, EnglishFromTheTrayMenuIsSavedAtOnce)
{
    // Right click on the tray icon: Startup, Language ▸ English.
    const qsizetype before = visibleProgramWindows();
    ASSERT_TRUE(tools().mouseMove(TrayIcon.x(), TrayIcon.y()).ok());
    ASSERT_TRUE(tools().click(3).ok());
    ASSERT_TRUE(waitUntil([&] { return visibleProgramWindows() == before + 1; }));
    // The keys reach the menu once it has taken the keyboard: until its submenu opens.
    ASSERT_TRUE(waitUntil([&] {
        tools().key(u"Down"_s);
        tools().key(u"Down"_s);
        tools().key(u"Right"_s);
        return visibleProgramWindows() == before + 2;
    }));
    ASSERT_TRUE(tools().key(u"Return"_s).ok());
    ASSERT_TRUE(waitUntil([&] {
        return readFile(dataFile(u"options"_s)).value_or(QByteArray()).startsWith("0\r\n");
    }));
    ASSERT_NO_FATAL_FAILURE(showFromTray());
    tools().screenshot(sandbox().path(u"main-window-english.png"_s));
}

} // namespace
} // namespace veltrane::e2e
