#include "ProgramWindowsTest.h"

#include <QDir>
#include <QRegularExpression>

namespace veltrane::e2e {
namespace {

using namespace Qt::StringLiterals;

// Places in the options dialog (Russian captions), from its top left corner.
const QPoint HotkeysTab{212, 24};
// The lines of the first two hotkey labels on the "Global hotkeys" page.
const QRect FirstHotkeyLabel{152, 56, 180, 15};
const QRect SecondHotkeyLabel{152, 81, 180, 15};

// The options dialog on the test desktop, opened from the tray menu.
class OptionsTest : public ProgramWindowsTest {
protected:
    // Pixels of the dialog's `area` in the red of a hotkey that must be reconfigured.
    int redPixels(QRect area) const
    {
        area.translate(m_dialog.topLeft());
        const ToolResult pixels = tools().run(
            u"import"_s,
            {u"-window"_s, u"root"_s, u"-crop"_s,
             u"%1x%2+%3+%4"_s.arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y()),
             u"txt:-"_s});
        static const QRegularExpression rgb(u"\\((\\d+),(\\d+),(\\d+)\\)"_s);
        int red = 0;
        for (const QString& line : QString::fromLatin1(pixels.out).split(u'\n')) {
            const QRegularExpressionMatch match = rgb.match(line);
            if (match.hasMatch() && match.captured(1).toInt() > 180 &&
                match.captured(2).toInt() < 90 && match.captured(3).toInt() < 90)
                ++red;
        }
        return red;
    }

    QStringList stateFiles(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }
};

TEST_F(OptionsTest, AHotkeyHeldByAnotherProgramHasItsLabelRed)
{
    // Shift+Ctrl+V: keysym "v" with Shift and Control.
    ProgramProcess& grabber =
        E2eTest::startProgram(QStringLiteral(VELTRANE_KEY_GRABBER), {u"0x76"_s, u"5"_s});
    ASSERT_TRUE(waitUntil([&] { return grabber.output().contains(u"ready"_s); }))
        << grabber.describe().toStdString();
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(openOptions());
    ASSERT_NO_FATAL_FAILURE(clickOptions(HotkeysTab));
    ASSERT_TRUE(waitUntil([&] { return redPixels(FirstHotkeyLabel) > 10; }));
    EXPECT_EQ(redPixels(SecondHotkeyLabel), 0);
}

TEST_F(OptionsTest, ANewDataFolderTakesEveryStateFileAndTheProgramRestartsOnIt)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    for (const QByteArray& text : {QByteArray("first entry"), QByteArray("second entry")})
        ASSERT_NO_FATAL_FAILURE(copyText(text));
    const QString oldFolder = defaultDataFolder();
    ASSERT_TRUE(waitUntil([&] { return stateFiles(oldFolder).contains(u"history"_s); }));
    const QString newFolder = sandbox().path(u"new data"_s);
    ASSERT_TRUE(QDir().mkpath(newFolder));

    ASSERT_NO_FATAL_FAILURE(chooseDataFolder(newFolder));

    // The old instance hands over to a new one, which finds its state in the new folder.
    ASSERT_TRUE(m_instance->waitForExit()) << m_instance->describe().toStdString();
    EXPECT_EQ(m_instance->exitCode(), 0);
    ASSERT_TRUE(waitUntil([&] {
        const QList<pid_t> holders = lockHolders();
        return !holders.isEmpty() && !holders.contains(m_instance->pid());
    }));
    for (const QString& name : {u"cp.1"_s, u"cp.r.1"_s, u"cp.2"_s, u"cp.r.2"_s, u"id"_s,
                                u"options"_s, u"option"_s, u"history"_s}) {
        EXPECT_TRUE(stateFiles(newFolder).contains(name)) << name.toStdString();
        EXPECT_FALSE(stateFiles(oldFolder).contains(name)) << name.toStdString();
    }
    const ToolResult rows = tools().run(
        u"sqlite3"_s, {newFolder + u"/history"_s, u"SELECT Bufer FROM History ORDER BY id"_s});
    EXPECT_EQ(rows.out, "first entry\nsecond entry\n");

    // The slots came along: the older one goes back on the clipboard from the tray.
    ASSERT_NO_FATAL_FAILURE(waitForTrayIcon());
    ASSERT_NO_FATAL_FAILURE(showFromTray());
    ASSERT_NO_FATAL_FAILURE(clickSlot(1, 1));
    ASSERT_TRUE(waitUntil([&] { return clipboardIs("first entry"); }));
}

} // namespace
} // namespace veltrane::e2e
