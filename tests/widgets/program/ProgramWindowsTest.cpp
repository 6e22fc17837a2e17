/*
 * Checks which top-level windows of the program exist at a given moment, and who holds the
 * hotkeys. The tests drive the main window's request signals or the fake hotkeys, then count by
 * type the widgets that QApplication lists. That list covers the whole process, so a window left
 * behind by one test would spoil the counts of the next. The fixture therefore builds session,
 * manager and windows in that order for each test and takes them down in reverse.
 */
#include "ProgramWindows.h"

#include "../common/Languages.h"
#include "ClipboardManager.h"
#include "app/Session.h"
#include "app/StartMode.h"
#include "platform/ClipboardEncoding.h"
#include "platform/fake/FakePlatform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace veltrane;

namespace {

// How many top-level windows of type `Window` exist, shown or not.
template <typename Window> int windowsOf()
{
    int count = 0;
    // The cast gives null for a widget of another type, while a class derived from `Window` counts
    // as well.
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += qobject_cast<Window*>(widget) != nullptr ? 1 : 0;
    return count;
}

// True if exactly one window of the type exists and it is visible. A hidden second one makes it
// false too, since windowsOf counts hidden windows.
template <typename Window> bool oneShown()
{
    int shown = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        shown += qobject_cast<Window*>(widget) != nullptr && widget->isVisible() ? 1 : 0;
    return windowsOf<Window>() == 1 && shown == 1;
}

// The main window is left out of this sum, so it is 0 until the first request.
int lazyWindows()
{
    return windowsOf<ui::editor::EditorWindow>() + windowsOf<ui::browser::HistoryBrowser>() +
           windowsOf<ui::notify::PopupWindow>() + windowsOf<ui::options::OptionsDialog>() +
           windowsOf<ui::about::AboutWindow>();
}

// A normal start over fakes, with the update checks off (an empty server in the option file).
class ProgramWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(root.filePath(u"prog"_s)));
        session.start();
        test::showInLanguage(session.state(), app::Language::English);
        QFile options(session.state().dataFile(u"option"_s));
        ASSERT_TRUE(options.open(QIODevice::WriteOnly));
        options.write("[update]\r\nserver=\r\n");
        // Closing flushes the text, so whoever reads the file while the manager and the windows
        // are built finds it whole.
        options.close();
        manager = std::make_unique<ClipboardManager>(fake.platform, session);
        windows = std::make_unique<ProgramWindows>(fake.platform, session, *manager,
                                                   app::StartMode::Normal,
                                                   UpdateCheckSetup{{}, std::chrono::hours(1)});
    }

    void TearDown() override
    {
        // The windows were built on *manager, so they go first; the session and the fakes are
        // members and outlive both.
        windows.reset();
        manager.reset();
    }

    // The order of these members matters: `fake` takes the path of `root`, and `session` takes the
    // platform of `fake`.
    QTemporaryDir root;
    platform::fake::FakePlatform fake{root.path()};
    app::Session session{fake.platform, app::StartMode::Normal, root.filePath(u"prog/veltrane"_s)};
    std::unique_ptr<ClipboardManager> manager;
    std::unique_ptr<ProgramWindows> windows;
};

TEST_F(ProgramWindowsTest, AtTheStartOnlyTheMainWindowIsBuiltAndEveryHotkeyIsRegistered)
{
    EXPECT_EQ(windowsOf<ui::MainWindow>(), 1);
    EXPECT_EQ(lazyWindows(), 0);

    ASSERT_EQ(fake.hotkeys.registered().size(), app::HotkeyCount);
    // Hotkey numbers start at 1, so the last one is HotkeyCount itself. The size check before the
    // loop rules out registrations beyond these numbers.
    for (int number = 1; number <= app::HotkeyCount; ++number)
        EXPECT_EQ(fake.hotkeys.registered().value(number), session.state().settings.hotkey(number))
            << "hotkey " << number;
}

TEST_F(ProgramWindowsTest, EachWindowIsBuiltOnceOnItsFirstRequest)
{
    struct Case {
        const char* name;
        std::function<void(ui::MainWindow&)> request;
        std::function<bool()> oneShownNow;
    };
    const Case cases[] = {
        {"editor", [](ui::MainWindow& w) { Q_EMIT w.editorRequested(-1); },
         oneShown<ui::editor::EditorWindow>},
        {"history", [](ui::MainWindow& w) { Q_EMIT w.historyRequested(); },
         oneShown<ui::browser::HistoryBrowser>},
        {"options", [](ui::MainWindow& w) { Q_EMIT w.optionsRequested(); },
         oneShown<ui::options::OptionsDialog>},
        {"about", [](ui::MainWindow& w) { Q_EMIT w.aboutRequested(); },
         oneShown<ui::about::AboutWindow>},
    };
    int built = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.request(windows->mainWindow());
        EXPECT_TRUE(c.oneShownNow());
        // The second request has to reuse the window: another instance would bring the count to 2
        // and make oneShown false. The expected total grows 1, 2, 3, 4, so a request that also
        // built some other lazy window fails as well.
        c.request(windows->mainWindow());
        EXPECT_TRUE(c.oneShownNow());
        EXPECT_EQ(lazyWindows(), ++built);
    }
}

TEST_F(ProgramWindowsTest, TheFirstHotkeyBuildsThePopupWithTheClipboardText)
{
    fake.clipboard.setContentFromOtherProgram(
        {{platform::format::UnicodeText, platform::encodeUnicodeText(u"from a terminal"_s)}});
    ASSERT_TRUE(fake.hotkeys.press(ui::ShowPopupKey));
    // No event loop is run between the key press and this check, so the popup has to be built and
    // shown within press().
    EXPECT_TRUE(oneShown<ui::notify::PopupWindow>());
    EXPECT_EQ(lazyWindows(), 1);
}

// A built options dialog takes the hotkeys over: while it is active the boxes take every key,
// and closing it gives the saved keys back.
TEST_F(ProgramWindowsTest, TheOptionsDialogTakesTheHotkeysOverAndGivesThemBack)
{
    Q_EMIT windows->mainWindow().optionsRequested();
    ui::options::OptionsDialog* dialog = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        dialog = dialog != nullptr ? dialog : qobject_cast<ui::options::OptionsDialog*>(widget);
    ASSERT_NE(dialog, nullptr);
    // Activation arrives through the event loop, and the hotkeys are released only for an active
    // dialog, so the test stops here if it never comes.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    EXPECT_TRUE(fake.hotkeys.registered().isEmpty());
    dialog->cancel();
    EXPECT_EQ(fake.hotkeys.registered().size(), app::HotkeyCount);
}

} // namespace
