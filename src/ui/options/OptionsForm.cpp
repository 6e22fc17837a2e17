/*
 * Translates between the stored settings and the plain form behind the options dialog, without
 * touching a widget. A form is first filled from the program state and the option file; after
 * that, page resets and folder choices change it in place. The last functions read the typed texts
 * back as a limit and a folder, and tell whether that folder differs from the current one. No
 * state is kept between calls, and the settings passed in are never changed.
 */
#include "ui/options/OptionsForm.h"

#include "app/AppState.h"
#include "app/Relocation.h"
#include "platform/FileOperations.h"

using namespace Qt::StringLiterals;

namespace veltrane::ui::options {
namespace {

// The setting of each check box; the log-on entry is no option of the file.
constexpr std::array<std::optional<app::Option>, SwitchCount> SwitchOptions{
    app::Option::PopupOnChange,
    app::Option::AlphaOnlyWhenInactive,
    app::Option::ShowHints,
    app::Option::AutoUpdate,
    std::nullopt,
    app::Option::SaveHistory,
    app::Option::MoveToEndWhenUsed,
    app::Option::CaptureDelay,
};

// Hotkeys are numbered from 1 in the settings but from 0 in the array, so hotkey 1 lands in
// codes[0].
HotkeyCodes hotkeysOf(const app::Settings& settings)
{
    HotkeyCodes codes{};
    for (int i = 1; i <= app::HotkeyCount; ++i)
        codes[static_cast<std::size_t>(i - 1)] = settings.hotkey(i);
    return codes;
}

int defaultValue(app::Option option)
{
    return app::optionInfo(option).defaultValue;
}

} // namespace

QString optionFileOf(const app::Settings& settings)
{
    return settings.dataFolder + u"/option"_s;
}

// Loads into a temporary Settings, so reading the file leaves the settings in memory as they are.
HotkeyCodes savedHotkeys(const QString& optionFile)
{
    app::Settings saved;
    app::loadOptionFile(optionFile, saved);
    return hotkeysOf(saved);
}

OptionsForm loadOptionsToForm(const app::AppState& state)
{
    const app::Settings& settings = state.settings;
    OptionsForm form;
    form.language = settings.language;
    // Switches and SwitchOptions share one order; the slot without an option takes its state from
    // autostart.
    for (std::size_t i = 0; i < SwitchOptions.size(); ++i)
        form.switches[i] = SwitchOptions[i] ? settings.isOn(*SwitchOptions[i]) : settings.autostart;
    form.trackPosition = trackPositionFor(settings.value(app::Option::AlphaValue));
    form.limitText = QString::number(settings.value(app::Option::HistoryLimit));
    form.folderMode = settings.dataFolderMode;
    form.pathText = settings.dataFolder;
    form.pathEditable = settings.dataFolderMode == app::DataFolderMode::ChosenFolder;
    // Unlike the other fields, the keys come from the option file, not from the settings in
    // memory.
    form.hotkeys = savedHotkeys(optionFileOf(state.settings));
    return form;
}

// Changes only the fields of the given page; the System page leaves the form untouched.
void resetPage(OptionsForm& form, OptionsPage page, const FolderPlaces& places)
{
    if (page == OptionsPage::System)
        return;
    if (page == OptionsPage::Hotkeys) {
        app::Settings defaults;
        defaults.resetOptionsToDefaults();
        form.hotkeys = hotkeysOf(defaults);
        return;
    }
    form.language = app::Language::Russian;
    // The log-on entry is on after a first start.
    for (std::size_t i = 0; i < SwitchOptions.size(); ++i)
        form.switches[i] = SwitchOptions[i] ? defaultValue(*SwitchOptions[i]) != 0 : true;
    form.trackPosition = trackPositionFor(defaultValue(app::Option::AlphaValue));
    form.limitText = QString::number(defaultValue(app::Option::HistoryLimit));
    form.folderMode = app::DataFolderMode::UserFolder;
    form.pathText = places.userFolder;
    form.pathEditable = false;
}

void selectFolderItem(OptionsForm& form, app::DataFolderMode mode, const FolderPlaces& places,
                      platform::FolderPicker& picker)
{
    form.folderMode = mode;
    switch (mode) {
    case app::DataFolderMode::BesideProgram:
        form.pathText = places.programFolder;
        form.pathEditable = false;
        break;
    case app::DataFolderMode::UserFolder:
        form.pathText = places.userFolder;
        form.pathEditable = false;
        break;
    case app::DataFolderMode::ChosenFolder:
        // The path still holds the previous choice here and goes to the picker. An empty result
        // keeps that path, yet the mode stays ChosenFolder and the path becomes editable.
        if (const QString picked = picker.pick(form.pathText); !picked.isEmpty())
            form.pathText = picked;
        form.pathEditable = true;
        break;
    }
}

// Accepts decimal text with spaces around it: " 50 " gives 50, while "", "12x" or a number too
// large for int gives nullopt. The range is not checked, so "-5" gives -5.
std::optional<int> parseHistoryLimit(const QString& text)
{
    bool ok = false;
    const int limit = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(limit) : std::nullopt;
}

// Gives nullopt when cleaning leaves no path; otherwise the cleaned path travels with the form's
// mode.
std::optional<app::DataFolderChoice> chosenFolder(const OptionsForm& form)
{
    const QString folder = app::cleanAbsolutePath(form.pathText);
    if (folder.isEmpty())
        return std::nullopt;
    return app::DataFolderChoice{folder, form.folderMode};
}

bool isMove(const QString& current, const QString& chosen)
{
    const QString cleanCurrent = app::cleanAbsolutePath(current);
    // Equal cleaned paths settle the answer at once; only differing ones need the relocation's own
    // comparison, which can still find them to be the same folder.
    if (cleanCurrent == app::cleanAbsolutePath(chosen))
        return false;
    return !app::DataFolderRelocation(current, chosen).isSameFolder();
}

} // namespace veltrane::ui::options
