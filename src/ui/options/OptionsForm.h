#pragma once

#include "app/DataFolder.h"
#include "app/Settings.h"
#include "platform/GlobalHotkeys.h"

#include <QString>

#include <array>
#include <optional>

namespace veltrane::app {
struct AppState;
}
namespace veltrane::platform {
class FolderPicker;
}

namespace veltrane::ui::options {

// Check boxes 1 to 8 of the main page.
enum class OptionSwitch {
    PopupOnChange,
    AlphaOnlyWhenInactive,
    ShowHints,
    AutoUpdate,
    Autostart,
    SaveHistory,
    MoveToEndWhenUsed,
    CaptureDelay,
};
inline constexpr int SwitchCount = 8;

// The tabs of the dialog; the system page only tells, and has nothing to set.
enum class OptionsPage { Main = 0, Hotkeys = 1, System = 2 };

// The track bar runs from opaque (0) to nearly transparent (254).
inline constexpr int TrackMaximum = 254;

using HotkeyCodes = std::array<platform::ShortcutCode, app::HotkeyCount>;

// The two places of the data folder that the user does not type.
struct FolderPlaces {
    QString programFolder;
    QString userFolder;
};

// What the options dialog shows, as plain data: the windows render it and edit it, OK applies it.
struct OptionsForm {
    app::Language language = app::Language::Russian;
    std::array<bool, SwitchCount> switches{};
    int trackPosition = 0;
    QString limitText;
    // The folder list's items stand in the order of the modes.
    app::DataFolderMode folderMode = app::DataFolderMode::UserFolder;
    QString pathText;
    bool pathEditable = false;
    HotkeyCodes hotkeys{};

    bool isOn(OptionSwitch which) const { return switches[index(which)]; }
    void set(OptionSwitch which, bool on) { switches[index(which)] = on; }

private:
    static std::size_t index(OptionSwitch which) { return static_cast<std::size_t>(which); }
};

// The main window's opacity for a track position, and back.
constexpr int alphaValueFor(int trackPosition)
{
    return 255 - trackPosition;
}
constexpr int trackPositionFor(int alphaValue)
{
    return 255 - alphaValue;
}

// The option file of the data folder the settings name: after OK the folder just chosen.
QString optionFileOf(const app::Settings& settings);

// The six hotkeys the option file holds, each at its value when absent where it holds none.
HotkeyCodes savedHotkeys(const QString& optionFile);

// The form filled from the running settings; the hotkeys come from the option file, so edits
// that OK did not save are gone.
OptionsForm loadOptionsToForm(const app::AppState& state);

// Default: the page shown goes back to the values when absent; the other pages keep their edits.
void resetPage(OptionsForm& form, OptionsPage page, const FolderPlaces& places);

// The user chose the item of `mode` in the folder list: the two fixed places fill the path, which
// cannot be edited then; the third asks `picker` for a folder, keeps the path when the user
// cancels, and lets the user edit the path either way.
void selectFolderItem(OptionsForm& form, app::DataFolderMode mode, const FolderPlaces& places,
                      platform::FolderPicker& picker);

// The history limit box read as a whole number in decimal, blanks around it allowed.
std::optional<int> parseHistoryLimit(const QString& text);

// The folder the form chooses, cleaned; nothing when the path is empty or relative.
std::optional<app::DataFolderChoice> chosenFolder(const OptionsForm& form);

// Whether taking `chosen` over from `current` moves the state: two spellings of one folder
// ("/x/y/" and "/x/y", or a link to it) are not a move.
bool isMove(const QString& current, const QString& chosen);

} // namespace veltrane::ui::options
