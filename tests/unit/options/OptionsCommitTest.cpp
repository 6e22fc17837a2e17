/*
 * Commits option forms to a real session in a temporary folder, with a fake platform in place of
 * the desktop, and checks both the settings in memory and the files on disk. apply() works through
 * the form in a fixed order and stops at the first bad value, leaving the earlier steps in force.
 * When the data folder changes, it records the new one and returns it in moveTo; a separate
 * relocate() then moves the files and restarts the program. The last test covers hotkey
 * registration, which needs no session.
 */
#include "ui/options/OptionsCommit.h"

#include "../common/QtApplicationEnvironment.h"
#include "app/IniFile.h"
#include "app/OptionsFile.h"
#include "app/Session.h"
#include "history/HistoryWorker.h"
#include "platform/fake/FakePlatform.h"
#include "ui/options/HotkeyRegistration.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane;
using app::Option;
using ui::options::CommitStop;
using ui::options::OptionsCommit;
using ui::options::OptionsForm;
using ui::options::OptionSwitch;

namespace {

// The history worker tells its owner through the event loop.
[[maybe_unused]] auto* const qtApplication =
    ::testing::AddGlobalTestEnvironment(new veltrane::test::QtApplicationEnvironment);

// Gives each test its own folder tree and a started session whose data lies in the user folder.
// The commit works on that same session, so state() shows its effects at once.
class OptionsCommitTest : public ::testing::Test {
protected:
    OptionsCommitTest()
    {
        // QTemporaryDir creates only the root. The program folder has to be there before the
        // session starts, because the file that records the data folder lies in it.
        QDir().mkpath(root.filePath(u"prog"_s));
        session.start();
    }

    app::AppState& state() { return session.state(); }
    // Built from the root rather than read from the state, so it still names the first folder
    // after a move.
    QString oldFolder() const { return root.filePath(u"data/Quorrin Programs/Veltrane"_s); }
    OptionsForm loaded() { return ui::options::loadOptionsToForm(state()); }

    // A missing file is recorded as a failure and read as an empty document, so the test goes on
    // and reports its other checks too. ASSERT_TRUE can't be used in a function that returns a
    // value.
    app::IniDocument iniAt(const QString& path) const
    {
        const std::optional<app::IniDocument> ini = app::readIniFile(path);
        EXPECT_TRUE(ini.has_value()) << path.toStdString();
        return ini.value_or(app::IniDocument());
    }
    // The small INI file beside the program that says where the data is: in section dir, count
    // holds the folder mode and dir the path.
    app::IniDocument folderChoice() const { return iniAt(root.filePath(u"prog/dir"_s)); }

    // The ASSERT leaves only this helper, not the calling test. Parent folders are not created, so
    // they must exist already.
    void makeFile(const QString& path) const
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }

    // The order of these members matters: the fake and the session take their paths from root, and
    // the commit refers to both. They are destroyed in reverse, so the folder goes last, after
    // everything that uses it.
    QTemporaryDir root;
    platform::fake::FakePlatform fake{root.path()};
    app::Session session{fake.platform, app::StartMode::Normal, root.filePath(u"prog/veltrane"_s)};
    OptionsCommit commit{session, fake.autostart, nullptr};
};

TEST_F(OptionsCommitTest, OkAppliesTheFormAndWritesEveryKeyIntoTheOptionFile)
{
    OptionsForm form = loaded();
    form.language = app::Language::English;
    // The values follow the order of OptionSwitch; only the first, PopupOnChange, is on.
    form.switches = {true, false, false, false, false, false, false, false};
    // The track runs against the alpha value: 255 - 100 = 155 is what gets stored.
    form.trackPosition = 100;
    form.limitText = u"7"_s;
    form.hotkeys = {0x4031, 0x4032, 0x4033, 0x4034, 0x4035, 0};

    const ui::options::CommitOutcome outcome = commit.apply(form);

    EXPECT_EQ(outcome.stop, CommitStop::Done);
    EXPECT_FALSE(outcome.moveTo.has_value());
    const app::Settings& settings = state().settings;
    EXPECT_EQ(settings.language, app::Language::English);
    // This is the options file, not the INI file option read below; its first value is the
    // language, 0 for English.
    EXPECT_EQ(app::readOptionsFile(oldFolder() + u"/options"_s)->first(), 0);
    EXPECT_FALSE(settings.autostart);
    EXPECT_FALSE(fake.autostart.programPath().has_value());
    EXPECT_EQ(settings.value(Option::AlphaValue), 155);
    EXPECT_EQ(settings.value(Option::HistoryLimit), 7);
    EXPECT_EQ(settings.hotkey(1), 0x4031);
    EXPECT_EQ(settings.hotkey(6), 0);

    const app::IniDocument option = iniAt(oldFolder() + u"/option"_s);
    // Switches are written as 1 or 0, key 3 is the alpha value, key 7 the limit and key 8 the
    // folder mode. Key 9 is checked apart because it holds the temporary path.
    const std::pair<const char16_t*, const char16_t*> ololo[] = {
        {u"1", u"1"}, {u"2", u"0"}, {u"3", u"155"}, {u"4", u"0"},  {u"5", u"0"},
        {u"6", u"0"}, {u"7", u"7"}, {u"8", u"1"},   {u"10", u"0"}, {u"11", u"0"},
    };
    for (const auto& [key, value] : ololo)
        EXPECT_EQ(option.value(u"ololo", key), QString::fromUtf16(value))
            << QString::fromUtf16(key).toStdString();
    EXPECT_EQ(option.value(u"ololo", u"9"), oldFolder());
    // Hotkeys are written in decimal: 0x4031 is 16433. A hotkey without a key is still written, as
    // 0.
    const std::pair<const char16_t*, const char16_t*> lololo[] = {
        {u"1", u"16433"}, {u"2", u"16434"}, {u"3", u"16435"},
        {u"4", u"16436"}, {u"5", u"16437"}, {u"6", u"0"},
    };
    for (const auto& [key, value] : lololo)
        EXPECT_EQ(option.value(u"lololo", key), QString::fromUtf16(value))
            << QString::fromUtf16(key).toStdString();
    // The default of -1 makes a missing key fail the check instead of passing for a real mode.
    EXPECT_EQ(folderChoice().intValue(u"dir", u"count", -1),
              static_cast<int>(app::DataFolderMode::UserFolder));
    EXPECT_TRUE(fake.launcher.starts().isEmpty());
}

TEST_F(OptionsCommitTest, TheLogOnEntryFollowsWhatIsThereAfterwards)
{
    OptionsForm form = loaded();
    form.set(OptionSwitch::Autostart, false);
    commit.apply(form);
    EXPECT_FALSE(state().settings.autostart);

    form.set(OptionSwitch::Autostart, true);
    commit.apply(form);
    EXPECT_TRUE(state().settings.autostart);
    EXPECT_EQ(fake.autostart.programPath(), state().program.file);

    // A failed removal leaves the entry, and the setting says so.
    fake.autostart.setFailing(true);
    // The form asks for off, but the setting is taken from the entry that is really there after
    // the attempt.
    form.set(OptionSwitch::Autostart, false);
    commit.apply(form);
    EXPECT_TRUE(state().settings.autostart);
}

TEST_F(OptionsCommitTest, ABadLimitStopsAfterTheHistorySwitch)
{
    // The changes are set in the order apply() makes them, with the bad limit in the middle, so
    // the checks below show exactly where it stopped.
    OptionsForm form = loaded();
    form.language = app::Language::English;
    form.set(OptionSwitch::PopupOnChange, true);
    form.set(OptionSwitch::Autostart, false);
    form.set(OptionSwitch::SaveHistory, false);
    form.limitText = u"12x"_s;
    form.set(OptionSwitch::MoveToEndWhenUsed, false);
    form.hotkeys[0] = 0x4031;

    EXPECT_EQ(commit.apply(form).stop, CommitStop::BadLimit);

    const app::Settings& settings = state().settings;
    EXPECT_EQ(settings.language, app::Language::English);
    EXPECT_EQ(app::readOptionsFile(oldFolder() + u"/options"_s)->first(), 0);
    EXPECT_TRUE(settings.isOn(Option::PopupOnChange));
    EXPECT_FALSE(fake.autostart.programPath().has_value());
    EXPECT_FALSE(settings.isOn(Option::SaveHistory));
    // Nothing after the limit.
    EXPECT_EQ(settings.value(Option::HistoryLimit), 1000);
    EXPECT_TRUE(settings.isOn(Option::MoveToEndWhenUsed));
    // The form counts hotkeys from 0 and the settings from 1, so this is the one changed through
    // hotkeys[0].
    EXPECT_EQ(settings.hotkey(1), 24662);
    // The INI file is written only once the whole form has been accepted, whereas the language was
    // already saved in options.
    EXPECT_FALSE(QFile::exists(oldFolder() + u"/option"_s));
}

TEST_F(OptionsCommitTest, AFolderThatCannotHoldTheStateIsRefusedAfterTheEarlierSteps)
{
    makeFile(root.filePath(u"plain file"_s));
    // Others could read or swap the state in a folder they may write to.
    ASSERT_TRUE(QDir().mkpath(root.filePath(u"shared"_s)));
    // Write permission for the group alone is enough to have the folder refused.
    ASSERT_TRUE(QFile::setPermissions(root.filePath(u"shared"_s),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::WriteGroup | QFile::ExeGroup));
    // The first three fail on the text of the path alone. The last two are proper absolute paths
    // that fail on disk: one would need a folder inside a plain file, the other is writable by the
    // group.
    const std::pair<QString, CommitStop> cases[] = {
        {QString(), CommitStop::BadFolderPath},
        {u"relative/folder"_s, CommitStop::BadFolderPath},
        {root.filePath(u"two\nlines"_s), CommitStop::BadFolderPath},
        {root.filePath(u"plain file/sub"_s), CommitStop::UnusableFolder},
        {root.filePath(u"shared"_s), CommitStop::UnusableFolder},
    };
    for (const auto& [path, stop] : cases) {
        SCOPED_TRACE(path.toStdString());
        OptionsForm form = loaded();
        form.limitText = u"9"_s;
        form.set(OptionSwitch::CaptureDelay, false);
        form.folderMode = app::DataFolderMode::ChosenFolder;
        form.pathText = path;

        const ui::options::CommitOutcome outcome = commit.apply(form);

        EXPECT_EQ(outcome.stop, stop);
        EXPECT_FALSE(outcome.moveTo.has_value());
        // The limit and the capture delay come before the folder, so they stay applied although
        // the commit is refused.
        EXPECT_EQ(state().settings.value(Option::HistoryLimit), 9);
        EXPECT_FALSE(state().settings.isOn(Option::CaptureDelay));
        EXPECT_EQ(state().data.folder, oldFolder());
        EXPECT_EQ(state().settings.dataFolderMode, app::DataFolderMode::UserFolder);
        EXPECT_EQ(folderChoice().intValue(u"dir", u"count", -1),
                  static_cast<int>(app::DataFolderMode::UserFolder));
        EXPECT_FALSE(QFile::exists(oldFolder() + u"/option"_s));
        // The session is shared by all rounds; switching the delay on again lets the next round
        // prove that apply() turns it off.
        state().settings.setValue(Option::CaptureDelay, 1);
    }
    EXPECT_TRUE(fake.launcher.starts().isEmpty());
}

TEST_F(OptionsCommitTest, TheSameFolderWrittenAnotherWayIsNoMove)
{
    // A witness: had the commit treated this as a move, the file would have left the folder.
    makeFile(oldFolder() + u"/id"_s);
    OptionsForm form = loaded();
    form.folderMode = app::DataFolderMode::ChosenFolder;
    form.pathText = oldFolder() + u"/"_s;

    const ui::options::CommitOutcome outcome = commit.apply(form);

    EXPECT_EQ(outcome.stop, CommitStop::Done);
    EXPECT_FALSE(outcome.moveTo.has_value());
    EXPECT_EQ(state().data.folder, oldFolder());
    // The folder is the same but the mode is not, so the new mode must still reach the state and
    // both INI files.
    EXPECT_EQ(state().data.mode, app::DataFolderMode::ChosenFolder);
    const app::IniDocument choice = folderChoice();
    EXPECT_EQ(choice.intValue(u"dir", u"count", -1),
              static_cast<int>(app::DataFolderMode::ChosenFolder));
    EXPECT_EQ(choice.value(u"dir", u"dir"), oldFolder());
    EXPECT_EQ(iniAt(oldFolder() + u"/option"_s).value(u"ololo", u"8"), u"2"_s);
    EXPECT_TRUE(QFile::exists(oldFolder() + u"/id"_s));
    EXPECT_TRUE(fake.launcher.starts().isEmpty());
}

TEST_F(OptionsCommitTest, ANewFolderIsRecordedThenTheStateMovesAndTheProgramRestarts)
{
    history::HistoryWorker worker(state().dataFile(u"history"_s), 0);
    worker.submit(history::textRow(u"kept"_s, QDateTime::currentDateTime()));
    // The row has to be in the database before the files move, or the check at the end would find
    // nothing.
    worker.flush();
    OptionsCommit withHistory{session, fake.autostart, &worker};
    // Puts an options file in the old folder, so that the move has one to carry.
    ASSERT_TRUE(session.saveOptions());
    makeFile(oldFolder() + u"/id"_s);
    const QString target = root.filePath(u"chosen/deeper"_s);
    OptionsForm form = loaded();
    form.folderMode = app::DataFolderMode::ChosenFolder;
    form.pathText = target + u"/"_s;

    const ui::options::CommitOutcome outcome = withHistory.apply(form);

    ASSERT_EQ(outcome.stop, CommitStop::Done);
    ASSERT_TRUE(outcome.moveTo.has_value());
    EXPECT_EQ(outcome.moveTo->folder, target);
    EXPECT_EQ(outcome.moveTo->mode, app::DataFolderMode::ChosenFolder);
    // After apply() the new folder is already recorded beside the program and has its own option
    // file, yet the program has not been restarted. That is left to relocate().
    EXPECT_EQ(folderChoice().value(u"dir", u"dir"), target);
    EXPECT_EQ(iniAt(target + u"/option"_s).value(u"ololo", u"9"), target);
    EXPECT_TRUE(fake.launcher.starts().isEmpty());

    withHistory.relocate(*outcome.moveTo);

    for (const QString& name : {u"options"_s, u"id"_s, u"history"_s}) {
        EXPECT_TRUE(QFile::exists(target + u'/' + name)) << name.toStdString();
        EXPECT_FALSE(QFile::exists(oldFolder() + u'/' + name)) << name.toStdString();
    }
    EXPECT_TRUE(QFile::exists(target + u"/option"_s));
    EXPECT_FALSE(QFile::exists(oldFolder() + u"/option"_s));
    EXPECT_EQ(state().data.folder, target);
    // An ASSERT, because the next line reads the first element.
    ASSERT_EQ(fake.launcher.starts().size(), 1);
    EXPECT_EQ(fake.launcher.starts()[0].arguments, QStringList{u"reboot"_s});
    // The worker was closed before its database moved, and the moved one holds the row.
    EXPECT_TRUE(worker.rowIds().isEmpty());
    history::HistoryWorker moved(target + u"/history"_s, 0);
    EXPECT_EQ(moved.rowIds().size(), 1);
}

TEST_F(OptionsCommitTest, ANewLimitTrimsTheHistoryAtTheNextCapture)
{
    history::HistoryWorker worker(state().dataFile(u"history"_s), 1000);
    for (int i = 0; i < 8; ++i)
        worker.submit(history::textRow(u"entry %1"_s.arg(i), QDateTime::currentDateTime()));
    worker.flush();
    ASSERT_EQ(worker.rowIds().size(), 8);
    OptionsCommit withHistory{session, fake.autostart, &worker};
    OptionsForm form = loaded();
    form.limitText = u"5"_s;

    ASSERT_EQ(withHistory.apply(form).stop, CommitStop::Done);
    // Applying the limit deletes nothing by itself. The next capture makes nine rows and trims
    // them to five.
    EXPECT_EQ(worker.rowIds().size(), 8);
    worker.submit(history::textRow(u"next"_s, QDateTime::currentDateTime()));
    worker.flush();
    EXPECT_EQ(worker.rowIds().size(), 5);
}

TEST(HotkeyRegistrationTest, EachHotkeyIsRegisteredOnItsOwnAndAKeylessOneIsLetGo)
{
    platform::fake::FakeGlobalHotkeys hotkeys;
    hotkeys.setTaken(24662);
    // Fills all six slots first, so the second call has to release old codes as well as register
    // new ones.
    ui::options::registerHotkeys(hotkeys, {1, 2, 3, 4, 5, 6});

    const std::array<bool, app::HotkeyCount> working =
        ui::options::registerHotkeys(hotkeys, {24662, 24664, 0, 24641, 24659, 49219});

    // A slot without a key counts as working, because nothing about it failed. Only the taken code
    // 24662 gives false, and it does not keep the others from being registered.
    const std::array<bool, app::HotkeyCount> expected{false, true, true, true, true, true};
    EXPECT_EQ(working, expected);
    // Ids count from 1. Id 3 is gone because its new code is 0, and id 1 because its old code was
    // released although the new one was refused.
    const QMap<int, platform::ShortcutCode> registered{
        {2, 24664}, {4, 24641}, {5, 24659}, {6, 49219}};
    EXPECT_EQ(hotkeys.registered(), registered);

    ui::options::unregisterHotkeys(hotkeys);
    EXPECT_TRUE(hotkeys.registered().isEmpty());
}

} // namespace
