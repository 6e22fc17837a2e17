/*
 * Drives the program with synthetic mouse and key input, and judges the outcome by window geometry
 * and by the files in the data folder. Helpers that open a window save its geometry in a member,
 * and the matching click helpers add their offsets to that saved corner, so the opening helper
 * must run first and the window must not move afterwards. The tray helpers need `startProgram`
 * before them, since they describe `m_instance` when they fail. A fatal assertion leaves just the
 * function it stands in, so nested helper calls are wrapped in ASSERT_NO_FATAL_FAILURE to stop the
 * caller too.
 */
#include "ProgramWindowsTest.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QUrl>

#include <algorithm>

namespace veltrane::e2e {

using namespace Qt::StringLiterals;

namespace {

// The options dialog's data folder list, from the dialog's top left corner.
constexpr QPoint FolderList{213, 339};

} // namespace

void ProgramWindowsTest::startProgram()
{
    ProgramProcess& instance = start();
    ASSERT_NO_FATAL_FAILURE(waitUntilUp(instance));
    // Set once the instance is up, so a failed start leaves the earlier pointer in place. A
    // repeated call, as after a kill, moves it to the new instance.
    m_instance = &instance;
    ASSERT_NO_FATAL_FAILURE(waitForTrayIcon());
}

void ProgramWindowsTest::waitForTrayIcon() const
{
    // Any visible window of the program's class ends this wait, not just the icon. After an
    // instance has ended, its windows must be gone first or the wait may end too early.
    ASSERT_TRUE(waitUntil([&] { return visibleProgramWindows() > 0; }));
}

QByteArray ProgramWindowsTest::slotRecord(int n, const QString& folder) const
{
    const QString name = u"cp.r."_s + QString::number(n);
    // With a folder given, an unreadable record comes back as empty bytes, the same as an empty
    // file.
    return folder.isEmpty() ? dataFileContent(name)
                            : readFile(folder + u'/' + name).value_or(QByteArray());
}

QStringList ProgramWindowsTest::historyTexts(const QString& folder) const
{
    const QString database = (folder.isEmpty() ? defaultDataFolder() : folder) + u"/history"_s;
    // Read-only, so the query can neither create the database nor change the one under test.
    const ToolResult rows = tools().run(
        u"sqlite3"_s, {u"-readonly"_s, database, u"SELECT Bufer FROM History ORDER BY id"_s});
    // Line feeds alone separate the rows: a text of two lines comes back as two entries, an empty
    // text as none.
    return QString::fromUtf8(rows.out).split(u'\n', Qt::SkipEmptyParts);
}

void ProgramWindowsTest::showFromTray()
{
    // On the loaded test desktop a click on the tray icon is now and then lost between trayer
    // and the embedded icon; a second click is what the user would do too.
    for (int click = 0; click < 2 && !mainWindowShown(); ++click) {
        ASSERT_TRUE(tools().mouseMove(TrayIcon.x(), TrayIcon.y()).ok());
        ASSERT_TRUE(tools().click(1).ok());
        // Half the default wait per try keeps both tries within about one default wait. The result
        // can be dropped because the loop condition and the assertion after it look again.
        waitUntil([&] { return mainWindowShown(); }, DefaultWaitMs / 2);
    }
    ASSERT_TRUE(mainWindowShown()) << m_instance->describe().toStdString();
    m_window = *mainWindow();
}

void ProgramWindowsTest::chooseFromTrayMenu(int n)
{
    // The menu is a window that was not there before; others (a helper process's progress
    // window, say) may go meanwhile. A lost click is clicked again, as in `showFromTray`.
    const QStringList before = visibleProgramWindowIds();
    // Compares ids, not counts: if windows {1, 2} become {1, 3}, the count is still 2, but 3 is
    // new.
    const auto menuShown = [&] {
        const QStringList now = visibleProgramWindowIds();
        return std::any_of(now.cbegin(), now.cend(),
                           [&](const QString& id) { return !before.contains(id); });
    };
    for (int click = 0; click < 2 && !menuShown(); ++click) {
        ASSERT_TRUE(tools().mouseMove(TrayIcon.x(), TrayIcon.y()).ok());
        ASSERT_TRUE(tools().click(3).ok());
        waitUntil(menuShown, DefaultWaitMs / 2);
    }
    ASSERT_TRUE(menuShown()) << m_instance->describe().toStdString();
    // The first Down lands on item 1, so item 3 takes three presses before Return.
    for (int i = 0; i < n; ++i)
        ASSERT_TRUE(tools().key(u"Down"_s).ok());
    ASSERT_TRUE(tools().key(u"Return"_s).ok());
}

void ProgramWindowsTest::clickSlot(int n, int button)
{
    // Slots are numbered from 1 and lie two to a row. Slot 4 gives column 1 and row 1, so the
    // click goes to (315, 35 + 62 + 28) = (315, 125) from the window's corner.
    const int column = (n - 1) % 2;
    const int row = (n - 1) / 2;
    const QPoint inside = m_window.topLeft() + QPoint(column == 0 ? 100 : 315, 35 + 62 * row + 28);
    ASSERT_TRUE(tools().clickInWindow(MainTitle, inside, button));
}

void ProgramWindowsTest::copyFiles(const QStringList& paths)
{
    QByteArray uris;
    QByteArray list;
    for (const QString& path : paths) {
        uris += QUrl::fromLocalFile(path).toEncoded() + "\r\n";
        list += path.toUtf8() + "\r\n";
    }
    ASSERT_TRUE(tools().setClipboard(uris, u"text/uri-list"_s).ok());
    ASSERT_TRUE(waitUntil([&] {
        // Read again on each poll, because the copy changes the number. With "3" in `id`, cp.r.3
        // must be a file list and cp.sl.3 must equal `list`; the second check rules out an older
        // slot that also holds files.
        const QString newest = QString::fromLatin1(dataFileContent(u"id"_s).trimmed());
        return slotRecord(newest.toInt()).startsWith("CF_HDROP") &&
               dataFileContent(u"cp.sl."_s + newest) == list;
    })) << "newest slot: "
        << dataFileContent(u"id"_s).toStdString();
}

QString ProgramWindowsTest::makeFile(const QString& relative, const QByteArray& content)
{
    const QString path = sandbox().path(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // EXPECT, because a fatal assertion cannot be used in a function that returns a value. The
    // path is returned even if the write failed.
    EXPECT_TRUE(writeFile(path, content));
    return path;
}

void ProgramWindowsTest::openSlotInEditor(int n)
{
    // Also refreshes `m_window`, from which `clickSlot` works out its position.
    ASSERT_NO_FATAL_FAILURE(showFromTray());
    ASSERT_NO_FATAL_FAILURE(clickSlot(n, 3));
    ASSERT_TRUE(waitUntil([&] { return tools().windowGeometry(EditorTitle).has_value(); }));
    m_editor = *tools().windowGeometry(EditorTitle);
}

void ProgramWindowsTest::clickEditor(QPoint place)
{
    ASSERT_TRUE(tools().clickInWindow(EditorTitle, m_editor.topLeft() + place));
}

void ProgramWindowsTest::pickFolder(const QString& path)
{
    // A window shows before it takes the keyboard, and on a loaded desktop keys typed in between
    // reach the window under the pointer.
    ASSERT_TRUE(waitUntil([&] { return tools().hasFocus(FolderPickerTitle); }));
    // Selects what the field already holds, so the typed path replaces it instead of being added
    // to it.
    ASSERT_TRUE(tools().key(u"ctrl+a"_s).ok());
    ASSERT_TRUE(tools().xdotool({u"type"_s, u"--delay"_s, u"10"_s, path}).ok());
    ASSERT_TRUE(tools().key(u"Return"_s).ok());
}

void ProgramWindowsTest::moveFilesInto(const QString& folder, const QString& subfolder)
{
    ASSERT_NO_FATAL_FAILURE(clickEditor(MoveFilesButton));
    ASSERT_NO_FATAL_FAILURE(pickFolder(folder));
    ASSERT_TRUE(waitUntil([&] { return tools().windowGeometry(TransferTitle).has_value(); }));
    const QRect dialog = *tools().windowGeometry(TransferTitle);
    // The folder line, its end, the subfolder, then OK.
    ASSERT_TRUE(tools().clickInWindow(TransferTitle, dialog.topLeft() + QPoint(200, 223)));
    // The click may put the caret anywhere in the line. End moves it behind the picked folder, so
    // "/t/out" with subfolder "new" becomes "/t/out/new".
    ASSERT_TRUE(tools().key(u"End"_s).ok());
    ASSERT_TRUE(tools().xdotool({u"type"_s, u"--delay"_s, u"10"_s, u'/' + subfolder}).ok());
    ASSERT_TRUE(tools().clickInWindow(TransferTitle, dialog.topLeft() + QPoint(208, 24)));
}

void ProgramWindowsTest::openHistory()
{
    ASSERT_NO_FATAL_FAILURE(chooseFromTrayMenu(4));
    ASSERT_TRUE(waitUntil([&] { return tools().windowGeometry(BrowserTitle).has_value(); }));
    m_browser = *tools().windowGeometry(BrowserTitle);
}

void ProgramWindowsTest::clickBrowser(QPoint place, int button)
{
    ASSERT_TRUE(tools().clickInWindow(BrowserTitle, m_browser.topLeft() + place, button));
}

void ProgramWindowsTest::searchHistory(const QString& text)
{
    // The click gives the search box the keyboard before the text is typed.
    ASSERT_NO_FATAL_FAILURE(clickBrowser({200, 18}));
    ASSERT_TRUE(tools().xdotool({u"type"_s, u"--delay"_s, u"20"_s, text}).ok());
    // The search runs a second after the last key.
    QThread::msleep(2500);
}

void ProgramWindowsTest::openOptions()
{
    ASSERT_NO_FATAL_FAILURE(chooseFromTrayMenu(3));
    ASSERT_TRUE(waitUntil([&] { return tools().windowGeometry(OptionsTitle).has_value(); }));
    m_dialog = *tools().windowGeometry(OptionsTitle);
}

void ProgramWindowsTest::clickOptions(QPoint place)
{
    ASSERT_TRUE(tools().clickInWindow(OptionsTitle, m_dialog.topLeft() + place));
}

void ProgramWindowsTest::chooseDataFolder(const QString& folder)
{
    ASSERT_NO_FATAL_FAILURE(openOptions());
    ASSERT_NO_FATAL_FAILURE(clickOptions(FolderList));
    // One step down in the opened list reaches the entry that brings up the folder picker.
    ASSERT_TRUE(tools().key(u"Down"_s).ok());
    ASSERT_TRUE(tools().key(u"Return"_s).ok());
    ASSERT_NO_FATAL_FAILURE(pickFolder(folder));
    // `pickFolder` returns right after its last key. The picker has to be gone before OK is
    // clicked, or the click could come while it is still open.
    ASSERT_TRUE(waitUntil([&] { return !tools().visibleWindow(FolderPickerTitle).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(clickOptions(OptionsOkButton));
}

} // namespace veltrane::e2e
