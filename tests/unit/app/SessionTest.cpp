/*
 * Plays whole runs of Session against a fake platform whose folders lie in a temporary directory:
 * option files are real, while autostart, launcher, memory trimming and the instance lock are
 * fakes the tests can inspect. The usual order is claimInstance, start, then saveOptions. Sessions
 * built one after another stand for later runs or neighbouring processes, and they share just the
 * files, the autostart entry and the lock. The start mode decides whether a session takes the
 * lock, cleans up leftovers and reads the option file.
 */
#include "app/Session.h"

#include "app/OptionsFile.h"
#include "app/Settings.h"
#include "platform/fake/FakePlatform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;
using namespace veltrane;
using app::Option;
using app::Session;
using app::StartMode;

namespace {

class SessionTest : public ::testing::Test {
protected:
    // Makes the program folder only; the data folder is left to the session or to the tests that
    // put files there. A failed assertion here keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(root.filePath(u"prog"_s))); }

    QString programFile() const { return root.filePath(u"prog/veltrane"_s); }
    // An empty name gives the data folder itself, which tests pass to mkpath.
    QString dataFile(const QString& name) const
    {
        return root.filePath(u"data/Quorrin Programs/Veltrane/"_s + name);
    }

    // Must stay above fake: members are built in declaration order, and fake takes its path from
    // this directory.
    QTemporaryDir root;
    platform::fake::FakePlatform fake{root.path()};
};

TEST_F(SessionTest, FirstStartCreatesTheEntryAndUsesDefaultsUntilExit)
{
    Session session(fake.platform, StartMode::Normal, programFile());
    ASSERT_TRUE(session.claimInstance());
    session.start();
    const app::AppState& state = session.state();
    EXPECT_EQ(state.data.folder, root.filePath(u"data/Quorrin Programs/Veltrane"_s));
    EXPECT_EQ(state.settings.language, app::Language::Russian);
    EXPECT_TRUE(state.settings.autostart);
    EXPECT_EQ(fake.autostart.programPath(), programFile());
    EXPECT_EQ(state.settings.value(Option::AlphaValue), 200);
    EXPECT_EQ(fake.memoryTrimmer.trimCount(), 1);
    // Nothing is written before the program ends.
    EXPECT_FALSE(QFile::exists(dataFile(u"options"_s)));

    ASSERT_TRUE(session.saveOptions());
    const auto lines = app::readOptionsFile(dataFile(u"options"_s));
    ASSERT_TRUE(lines.has_value());
    // Fatal, because the at() calls below need the full number of lines.
    ASSERT_EQ(lines->size(), app::OptionsLineCount);
    // 1 stands for Russian, the default language; the next two lines are x and y of the main
    // window.
    EXPECT_EQ(lines->at(0), 1);
    EXPECT_EQ(QPoint(lines->at(1), lines->at(2)), state.placement.mainWindow);
}

TEST_F(SessionTest, LaterStartReadsTheOptionsAndKeepsARemovedEntryRemoved)
{
    {
        // The block ends the first session before the second is built on the same platform, like
        // one run ending before the next.
        Session first(fake.platform, StartMode::Normal, programFile());
        ASSERT_TRUE(first.claimInstance());
        first.start();
        first.state().settings.language = app::Language::English;
        first.state().placement.mainWindow = {12, 34};
        ASSERT_TRUE(first.saveOptions());
    }
    // Plays the user removing the entry between two runs. The second start must take this as the
    // user's choice and report autostart as off, where a first start would create the entry.
    fake.autostart.remove();
    Session second(fake.platform, StartMode::Normal, programFile());
    ASSERT_TRUE(second.claimInstance());
    second.start();
    EXPECT_EQ(second.state().settings.language, app::Language::English);
    EXPECT_EQ(second.state().placement.mainWindow, QPoint(12, 34));
    EXPECT_FALSE(second.state().settings.autostart);
    EXPECT_FALSE(fake.autostart.programPath().has_value());
}

TEST_F(SessionTest, OnlyTheNormalStartIsSingleAndCleansUpAfterAnUpdate)
{
    // The starter an update ran from, its download and the copy it swaps in.
    const QStringList leftovers{root.filePath(u"prog/tmp.exe"_s), programFile() + u".tmp"_s,
                                programFile() + u".new"_s};
    // The unnamed QFile closes at the end of its statement, so each path is left as an empty file;
    // only existence matters here.
    for (const QString& leftover : leftovers)
        QFile(leftover).open(QIODevice::WriteOnly);
    // Looks at the disk on every call. A false result therefore means that all three files are
    // gone, a true one that at least one remains.
    const auto anyLeft = [&] {
        return std::any_of(leftovers.cbegin(), leftovers.cend(),
                           [](const QString& path) { return QFile::exists(path); });
    };

    // A second process of the same user shares the lock.
    const auto lock = std::make_shared<platform::fake::FakeInstanceLock::Holder>();
    platform::fake::FakePlatform firstProcess(root.path(), lock);
    platform::fake::FakePlatform secondProcess(root.path(), lock);

    // This mode is let in without taking the lock, so it has no right to clean up and must leave
    // the files.
    Session mainWindowOnly(firstProcess.platform, StartMode::MainWindowOnly, programFile());
    EXPECT_TRUE(mainWindowOnly.claimInstance());
    EXPECT_TRUE(anyLeft());
    EXPECT_FALSE(lock->held);

    // No start() follows, so the cleanup has to happen within claimInstance, together with taking
    // the lock.
    Session first(firstProcess.platform, StartMode::Normal, programFile());
    EXPECT_TRUE(first.claimInstance());
    EXPECT_FALSE(anyLeft());
    EXPECT_TRUE(lock->held);

    // A start that finds another instance running leaves that one's update files alone.
    QFile(leftovers[1]).open(QIODevice::WriteOnly);
    // The first session still holds the shared lock, so this claim fails and the file created just
    // above must survive.
    Session second(secondProcess.platform, StartMode::Normal, programFile());
    EXPECT_FALSE(second.claimInstance());
    EXPECT_TRUE(QFile::exists(leftovers[1]));
    // Succeeds although the lock is held, since this mode does not compete for it.
    Session beside(secondProcess.platform, StartMode::MainWindowOnly, programFile());
    EXPECT_TRUE(beside.claimInstance());
}

TEST_F(SessionTest, TheNormalStartRemovesWhatKilledWritesOfTheSettingsLeft)
{
    const QString dataFolder = dataFile({});
    ASSERT_TRUE(QDir().mkpath(dataFolder));
    // A leftover is the name of a state file, a dot and six letters or digits. Three belong to the
    // data folder, the one for dir to the program folder.
    const QStringList unfinished{dataFile(u"options.Ab12Cd"_s), dataFile(u"option.x1Y2z3"_s),
                                 dataFile(u"formats.QQ11ww"_s),
                                 root.filePath(u"prog/dir.a1b2c3"_s)};
    // The user's own files, and the slots' temporary files, which the slot table looks after.
    const QStringList others{dataFile(u"notes.AbC123"_s), dataFile(u"options.txt"_s),
                             dataFile(u"cp.r.1.Ab3xY9"_s), root.filePath(u"prog/dirt.a1b2c3"_s)};
    for (const QString& path : unfinished + others)
        ASSERT_TRUE(QFile(path).open(QIODevice::WriteOnly)) << path.toStdString();

    // Has to come before the normal start: once that has removed the files, nothing could show
    // that this mode spares them.
    Session beside(fake.platform, StartMode::MainWindowOnly, programFile());
    beside.start();
    for (const QString& path : unfinished)
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();

    Session session(fake.platform, StartMode::Normal, programFile());
    ASSERT_TRUE(session.claimInstance());
    session.start();

    for (const QString& path : unfinished)
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    for (const QString& path : others)
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
}

TEST_F(SessionTest, MainWindowOnlyLeavesTheOptionFileUnread)
{
    // The user's own choices, which a normal start would take.
    ASSERT_TRUE(QDir().mkpath(dataFile({})));
    // Starting from the defaults puts further non-zero values into the file, such as a history
    // limit of 1000, so the loop below would notice if any of it were read.
    app::Settings chosen;
    chosen.resetOptionsToDefaults();
    chosen.setValue(Option::AlphaValue, 77);
    chosen.setValue(Option::SaveHistory, 0);
    ASSERT_TRUE(app::saveOptionFile(dataFile(u"option"_s), chosen));
    QFile optionFile(dataFile(u"option"_s));
    ASSERT_TRUE(optionFile.open(QIODevice::ReadOnly));
    // Kept to compare byte by byte after the session has saved. The file is closed so that the
    // same object can be opened again.
    const QByteArray saved = optionFile.readAll();
    optionFile.close();

    Session session(fake.platform, StartMode::MainWindowOnly, programFile());
    session.start();
    // Must succeed and still leave the option file as it was.
    ASSERT_TRUE(session.saveOptions());
    // Nothing of the file: every switch off and every number 0, so no history is recorded;
    // only the opacity has its value when absent, so the window can be seen.
    for (const app::OptionInfo& info : app::optionTable()) {
        // The file says 77 for the opacity, so 200 proves that the value did not come from there.
        const int expected = info.option == Option::AlphaValue ? 200 : 0;
        EXPECT_EQ(session.state().settings.value(info.option), expected)
            << QString::fromUtf16(info.name).toStdString();
    }
    ASSERT_TRUE(optionFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(optionFile.readAll(), saved);
}

TEST_F(SessionTest, HelpersReadTheLanguageAsTheMainProgramDoes)
{
    // A first line that is a number other than 1 means English; one that is no number, or a
    // missing file, leaves the default, Russian. So 2 and -1 give English, abc and an empty line
    // Russian.
    const struct {
        const char* what;
        std::optional<QByteArray> firstLine;
        app::Language language;
    } cases[] = {
        {"English", "0", app::Language::English},
        {"Russian", "1", app::Language::Russian},
        {"another number", "2", app::Language::English},
        {"a negative number", "-1", app::Language::English},
        {"no number", "abc", app::Language::Russian},
        {"an empty line", "", app::Language::Russian},
        {"no options file", std::nullopt, app::Language::Russian},
    };
    ASSERT_TRUE(QDir().mkpath(dataFile({})));
    for (const auto& c : cases) {
        // Clears the file of the previous case; without this the case with no file would read the
        // old one.
        QFile::remove(dataFile(u"options"_s));
        if (c.firstLine) {
            QFile file(dataFile(u"options"_s));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(*c.firstLine + "\r\n900\r\n500\r\n");
        }
        for (const StartMode helper : {StartMode::CopyHelper, StartMode::Renamer}) {
            // The helpers ask for savedLanguage without calling start(), so it has to read the
            // file by itself.
            const Session session(fake.platform, helper, programFile());
            EXPECT_EQ(session.savedLanguage(), c.language) << c.what;
        }
        // The same file goes through the full start, so the two ways of reading cannot drift apart
        // unnoticed.
        Session mainProgram(fake.platform, StartMode::Normal, programFile());
        mainProgram.start();
        EXPECT_EQ(mainProgram.state().settings.language, c.language) << c.what;
    }
}

} // namespace

TEST_F(SessionTest, RelocationMovesTheStateAndHandsOverToAFreshInstance)
{
    Session session(fake.platform, StartMode::Normal, programFile());
    ASSERT_TRUE(session.claimInstance());
    session.start();
    ASSERT_TRUE(session.saveOptions());
    // Any bytes will do, as the test only follows the file from one folder to the other.
    QFile history(dataFile(u"history"_s));
    ASSERT_TRUE(history.open(QIODevice::WriteOnly));
    history.write("db");
    history.close();

    const QString target = root.filePath(u"chosen"_s);
    ASSERT_TRUE(QDir().mkpath(target));
    bool historyOpen = true;
    // relocateTo calls this function to have the history released before it copies. The flag shows
    // afterwards that the call took place.
    session.relocateTo({target, app::DataFolderMode::ChosenFolder}, [&] {
        // The history must be closed before it is copied.
        EXPECT_FALSE(QFile::exists(target + u"/history"_s));
        historyOpen = false;
    });
    EXPECT_FALSE(historyOpen);
    EXPECT_TRUE(session.state().databaseReleased);
    EXPECT_TRUE(QFile::exists(target + u"/options"_s));
    EXPECT_TRUE(QFile::exists(target + u"/history"_s));
    // The history is moved, not merely copied: the old folder no longer has it.
    EXPECT_FALSE(QFile::exists(dataFile(u"history"_s)));
    ASSERT_EQ(fake.launcher.starts().size(), 1);
    // The argument selects StartMode::Reboot in the new process. Its working folder is the
    // program's folder, not the new data folder.
    EXPECT_EQ(fake.launcher.starts()[0].arguments, QStringList{u"reboot"_s});
    EXPECT_EQ(fake.launcher.starts()[0].workingFolder, root.filePath(u"prog"_s));

    // The options written at exit go to the new folder.
    session.state().settings.language = app::Language::English;
    ASSERT_TRUE(session.saveOptions());
    // English is stored as 0. The save before the move wrote 1, so a 0 here can only come from the
    // second save.
    EXPECT_EQ(app::readOptionsFile(target + u"/options"_s)->first(), 0);
}
