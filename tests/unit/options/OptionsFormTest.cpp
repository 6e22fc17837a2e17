/*
 * Checks the logic behind the options window on plain form values, without a window.
 * loadOptionsToForm() fills a form from the settings in memory, except for the hotkeys, which come
 * from the saved option file. resetPage() and selectFolderItem() then change such a form the way
 * the user's clicks would. The last tests cover the rules that turn typed text into a history
 * limit or a data folder and decide whether a folder is a new one.
 */
#include "ui/options/OptionsForm.h"

#include "app/AppState.h"
#include "app/IniFile.h"
#include "platform/fake/FakeServices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane;
using app::Option;
using ui::options::FolderPlaces;
using ui::options::HotkeyCodes;
using ui::options::OptionsForm;
using ui::options::OptionsPage;
using ui::options::OptionSwitch;

namespace {

// In slot order, used both when no hotkeys were saved and when the hotkey page is reset.
constexpr HotkeyCodes DefaultHotkeys{24662, 24664, 24658, 24641, 24659, 49219};

// Fills an AppState by hand instead of starting a session, so there is no option file until a test
// writes one.
class OptionsFormTest : public ::testing::Test {
protected:
    OptionsFormTest()
    {
        // EXPECT rather than ASSERT, since ASSERT returns from the function, which GoogleTest does
        // not support in a constructor.
        EXPECT_TRUE(QDir().mkpath(folder()));
        state.program = app::ProgramPaths::of(root.filePath(u"prog/veltrane"_s));
        state.data = {folder(), app::DataFolderMode::UserFolder};
        state.settings.resetOptionsToDefaults();
        state.settings.dataFolder = folder();
        state.settings.dataFolderMode = app::DataFolderMode::UserFolder;
    }

    QString folder() const { return root.filePath(u"data"_s); }

    // Opening with WriteOnly truncates the file, so the text given is its whole content.
    void writeOptionFile(const QByteArray& text) const
    {
        QFile file(folder() + u"/option"_s);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir root;
    app::AppState state;
    // These paths are only compared as text and need not exist on the machine running the tests.
    const FolderPlaces places{u"/opt/veltrane"_s,
                              u"/home/u/.local/share/Quorrin Programs/Veltrane"_s};
};

TEST_F(OptionsFormTest, LoadsTheSettingsAndTheSavedHotkeys)
{
    app::Settings& settings = state.settings;
    settings.language = app::Language::English;
    settings.setValue(Option::PopupOnChange, 1);
    settings.setValue(Option::AlphaOnlyWhenInactive, 0);
    settings.setValue(Option::AlphaValue, 130);
    settings.setValue(Option::ShowHints, 0);
    settings.setValue(Option::AutoUpdate, 1);
    settings.autostart = false;
    settings.setValue(Option::SaveHistory, 0);
    settings.setValue(Option::HistoryLimit, 25);
    settings.setValue(Option::MoveToEndWhenUsed, 1);
    settings.setValue(Option::CaptureDelay, 0);
    // Hotkeys edited in memory but not saved do not count.
    settings.setValue(Option::Hotkey1, 0x4041);
    // Three situations in one file: key 1 has a code that differs from the one in memory, key 3 is
    // saved as 0, and the other keys are missing.
    writeOptionFile("[lololo]\r\n1=16470\r\n3=0\r\n");

    const OptionsForm form = ui::options::loadOptionsToForm(state);

    EXPECT_EQ(form.language, app::Language::English);
    // In OptionSwitch order: popup, alpha only when inactive, hints, update, autostart, save
    // history, move to end, capture delay.
    const std::array<bool, ui::options::SwitchCount> switches{true,  false, false, true,
                                                              false, false, true,  false};
    EXPECT_EQ(form.switches, switches);
    // The track position is 255 minus the alpha value: 255 - 130 = 125.
    EXPECT_EQ(form.trackPosition, 125);
    EXPECT_EQ(form.limitText, u"25"_s);
    EXPECT_EQ(form.folderMode, app::DataFolderMode::UserFolder);
    EXPECT_EQ(form.pathText, folder());
    EXPECT_FALSE(form.pathEditable);
    // A missing key falls back to its default, but a saved 0 is kept as a hotkey without a key.
    // The 0x4041 set in memory appears nowhere.
    const HotkeyCodes saved{16470, 24664, 0, 24641, 24659, 49219};
    EXPECT_EQ(form.hotkeys, saved);
}

TEST_F(OptionsFormTest, OnlyAChosenFolderCanBeEditedAndAMissingOptionFileGivesDefaultHotkeys)
{
    state.settings.dataFolderMode = app::DataFolderMode::ChosenFolder;
    state.settings.autostart = true;
    const OptionsForm form = ui::options::loadOptionsToForm(state);
    EXPECT_EQ(form.folderMode, app::DataFolderMode::ChosenFolder);
    EXPECT_TRUE(form.pathEditable);
    EXPECT_TRUE(form.isOn(OptionSwitch::Autostart));
    EXPECT_EQ(form.hotkeys, DefaultHotkeys);
}

TEST_F(OptionsFormTest, DefaultResetsOnlyThePageShown)
{
    // Each field gets a value other than its default, so a reset that skips one is noticed.
    OptionsForm edited;
    edited.language = app::Language::English;
    edited.switches.fill(false);
    edited.set(OptionSwitch::PopupOnChange, true);
    edited.trackPosition = 200;
    edited.limitText = u"x"_s;
    edited.folderMode = app::DataFolderMode::ChosenFolder;
    edited.pathText = u"/elsewhere"_s;
    edited.pathEditable = true;
    edited.hotkeys = {1, 2, 3, 4, 5, 6};

    OptionsForm main = edited;
    ui::options::resetPage(main, OptionsPage::Main, places);
    EXPECT_EQ(main.language, app::Language::Russian);
    // The exact opposite of the edited switches: popup goes off and the rest go on.
    const std::array<bool, ui::options::SwitchCount> switches{false, true, true, true,
                                                              true,  true, true, true};
    EXPECT_EQ(main.switches, switches);
    // Equals an alpha value of 200, as 255 - 200 = 55.
    EXPECT_EQ(main.trackPosition, 55);
    EXPECT_EQ(main.limitText, u"1000"_s);
    EXPECT_EQ(main.folderMode, app::DataFolderMode::UserFolder);
    EXPECT_EQ(main.pathText, places.userFolder);
    EXPECT_FALSE(main.pathEditable);
    // The hotkeys belong to the other page, so resetting the main page must leave the edited ones
    // alone.
    EXPECT_EQ(main.hotkeys, edited.hotkeys);

    OptionsForm hotkeys = edited;
    ui::options::resetPage(hotkeys, OptionsPage::Hotkeys, places);
    EXPECT_EQ(hotkeys.hotkeys, DefaultHotkeys);
    EXPECT_EQ(hotkeys.language, edited.language);
    EXPECT_EQ(hotkeys.switches, edited.switches);
    EXPECT_EQ(hotkeys.limitText, edited.limitText);
    EXPECT_EQ(hotkeys.pathText, edited.pathText);
}

TEST_F(OptionsFormTest, TheFolderListFillsThePathOrAsksForAFolder)
{
    platform::fake::FakeFolderPicker picker;
    OptionsForm form;
    form.pathText = u"/typed"_s;

    ui::options::selectFolderItem(form, app::DataFolderMode::BesideProgram, places, picker);
    EXPECT_EQ(form.pathText, places.programFolder);
    EXPECT_FALSE(form.pathEditable);

    // Queues one answer, which the next question uses up. Once none is left, the picker acts as if
    // the user had cancelled.
    picker.addAnswer(u"/picked/folder"_s);
    ui::options::selectFolderItem(form, app::DataFolderMode::ChosenFolder, places, picker);
    EXPECT_EQ(form.folderMode, app::DataFolderMode::ChosenFolder);
    EXPECT_EQ(form.pathText, u"/picked/folder"_s);
    EXPECT_TRUE(form.pathEditable);

    ui::options::selectFolderItem(form, app::DataFolderMode::UserFolder, places, picker);
    EXPECT_EQ(form.folderMode, app::DataFolderMode::UserFolder);
    EXPECT_EQ(form.pathText, places.userFolder);
    EXPECT_FALSE(form.pathEditable);

    // Cancelling the picker keeps the path but lets the user type one.
    ui::options::selectFolderItem(form, app::DataFolderMode::ChosenFolder, places, picker);
    EXPECT_EQ(form.pathText, places.userFolder);
    EXPECT_TRUE(form.pathEditable);
    // Only ChosenFolder opens the picker, and it starts from the path the form held at that
    // moment: the program folder the first time, the user folder the second.
    EXPECT_EQ(picker.askedWith(), (QStringList{places.programFolder, places.userFolder}));
}

TEST(OptionsRulesTest, TheLimitMustBeAWholeNumber)
{
    // Spaces around the number are ignored, but one inside it is not. Negative numbers pass.
    // 2147483647 is the largest int, so one more is refused rather than wrapped round.
    const std::pair<const char16_t*, std::optional<int>> cases[] = {
        {u"5", 5},
        {u"0", 0},
        {u"-3", -3},
        {u" 12 ", 12},
        {u"2147483647", 2147483647},
        {u"", std::nullopt},
        {u"  ", std::nullopt},
        {u"abc", std::nullopt},
        {u"1.5", std::nullopt},
        {u"12a", std::nullopt},
        {u"1 000", std::nullopt},
        {u"0x10", std::nullopt},
        {u"2147483648", std::nullopt},
    };
    for (const auto& [text, limit] : cases) {
        SCOPED_TRACE(QString::fromUtf16(text).toStdString());
        EXPECT_EQ(ui::options::parseHistoryLimit(QString::fromUtf16(text)), limit);
    }
}

TEST(OptionsRulesTest, TheChosenFolderIsAbsoluteAndCleaned)
{
    // A nullptr means the path is refused. In the third case "." is dropped, "z/.." cancels out
    // and the trailing slashes go, leaving /x/y; the root alone keeps its slash. "~" is not
    // expanded, so that path counts as relative.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"/x/y", u"/x/y"}, {u"/x/y/", u"/x/y"}, {u"/x/./z/../y//", u"/x/y"},
        {u"/", u"/"},       {u"", nullptr},      {u"relative/folder", nullptr},
        {u"./x", nullptr},  {u"~/x", nullptr},
    };
    for (const auto& [typed, expected] : cases) {
        SCOPED_TRACE(QString::fromUtf16(typed).toStdString());
        OptionsForm form;
        form.folderMode = app::DataFolderMode::ChosenFolder;
        form.pathText = QString::fromUtf16(typed);
        const std::optional<app::DataFolderChoice> chosen = ui::options::chosenFolder(form);
        // Has to stop the round on a mismatch, because the lines below use the expected text
        // whenever a folder was returned.
        ASSERT_EQ(chosen.has_value(), expected != nullptr);
        if (chosen) {
            EXPECT_EQ(chosen->folder, QString::fromUtf16(expected));
            EXPECT_EQ(chosen->mode, app::DataFolderMode::ChosenFolder);
        }
    }
}

TEST(OptionsRulesTest, OneFolderWrittenTwoWaysIsNoMove)
{
    // Real folders are needed here, since a symbolic link can't be told from another folder by its
    // path alone.
    QTemporaryDir root;
    const QString folder = root.filePath(u"state"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QDir().mkpath(root.filePath(u"other"_s)));
    // QFile::link() takes the existing folder first and the name of the new link second.
    ASSERT_TRUE(QFile::link(folder, root.filePath(u"link"_s)));

    EXPECT_FALSE(ui::options::isMove(folder, folder));
    EXPECT_FALSE(ui::options::isMove(folder, folder + u"/"_s));
    EXPECT_FALSE(ui::options::isMove(folder, root.filePath(u"other/../state"_s)));
    EXPECT_FALSE(ui::options::isMove(folder, root.filePath(u"link"_s)));
    EXPECT_TRUE(ui::options::isMove(folder, root.filePath(u"other"_s)));
    // A folder that does not exist yet counts as a move, which is how a new one can be chosen.
    EXPECT_TRUE(ui::options::isMove(folder, root.filePath(u"missing"_s)));
}

} // namespace
