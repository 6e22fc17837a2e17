#pragma once

#include "app/DataFolder.h"
#include "app/Language.h"
#include "platform/GlobalHotkeys.h"

#include <QString>

#include <array>
#include <span>

namespace veltrane::app {

class IniDocument;

// The options kept in the option file, in the order of its keys.
enum class Option {
    PopupOnChange,
    AlphaOnlyWhenInactive,
    AlphaValue,
    ShowHints,
    AutoUpdate,
    SaveHistory,
    HistoryLimit,
    MoveToEndWhenUsed,
    CaptureDelay,
    Hotkey1,
    Hotkey2,
    Hotkey3,
    Hotkey4,
    Hotkey5,
    Hotkey6,
    // What another program's content may cost a capture: the largest format and the largest
    // capture, in megabytes.
    MaxFormatMegabytes,
    MaxCaptureMegabytes,
};
inline constexpr int OptionCount = 17;
inline constexpr int HotkeyCount = 6;

// One row of the option table: where an option is stored, its value when absent and its range.
// Switches are options with the range 0..1.
struct OptionInfo {
    Option option;
    const char16_t* name;
    const char16_t* section;
    const char16_t* key;
    int defaultValue;
    int minimum;
    int maximum;
};

// Every option, indexed by `Option`. Reading, writing and the options dialog's defaults all use
// this one table.
std::span<const OptionInfo, OptionCount> optionTable();
const OptionInfo& optionInfo(Option option);

// The settings of the running program.
class Settings {
public:
    // Every option starts at 0, as it stands before the option file is read.
    int value(Option option) const { return m_values[index(option)]; }
    bool isOn(Option option) const { return value(option) != 0; }
    // Stores the value brought into the option's range (switches become 0 or 1).
    void setValue(Option option, int value);
    // Hotkey `number` 1..6.
    platform::ShortcutCode hotkey(int number) const;
    // Every option of the table at its value when absent.
    void resetOptionsToDefaults();

    Language language = Language::Russian;
    // Where the data folder is (0 beside the program, 1 the user's folder, 2 chosen) and its path.
    DataFolderMode dataFolderMode = DataFolderMode::UserFolder;
    QString dataFolder;
    // The log-on entry exists.
    bool autostart = false;

private:
    static std::size_t index(Option option) { return static_cast<std::size_t>(option); }

    std::array<int, OptionCount> m_values{};
};

// Sets every option from the document: absent or malformed keys give the value when absent,
// numbers outside an option's range are brought into it.
void readOptions(const IniDocument& ini, Settings& settings);
// Writes every option into the document, keeping the keys it has besides ours. The data folder
// mode and path go along for the reader's information; they are never read back from here.
void writeOptions(const Settings& settings, IniDocument& ini);

// The option file "option" in the data folder. Loading a missing or unreadable file gives every
// option its value when absent.
void loadOptionFile(const QString& path, Settings& settings);
bool saveOptionFile(const QString& path, const Settings& settings);

} // namespace veltrane::app
