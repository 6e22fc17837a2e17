/*
 * Carries option values between the option file and Settings through one static table holding the
 * section, key, default and range of each option. Loading looks up each row's key and passes the
 * number through setValue, which brings it into range. Saving rereads the file, overwrites the
 * keys known here and writes the whole document back. Lookups index the table by enum value, so
 * its order must match the enum.
 */
#include "app/Settings.h"

#include "app/IniFile.h"

#include <QStringView>

#include <algorithm>
#include <climits>

using namespace Qt::StringLiterals;

namespace veltrane::app {
namespace {

constexpr int MaxShortcut = 0xFFFF;

// A key is unique only within its section: "1" is PopupOnChange in one and Hotkey1 in the other.
// In the first section 8 and 9 are taken by the data folder's mode and path, so the options go
// from 7 to 10.
constexpr std::array<OptionInfo, OptionCount> Table{{
    {Option::PopupOnChange, u"PopupOnChange", u"ololo", u"1", 0, 0, 1},
    {Option::AlphaOnlyWhenInactive, u"AlphaOnlyWhenInactive", u"ololo", u"2", 1, 0, 1},
    {Option::AlphaValue, u"AlphaValue", u"ololo", u"3", 200, 1, 255},
    {Option::ShowHints, u"ShowHints", u"ololo", u"4", 1, 0, 1},
    {Option::AutoUpdate, u"AutoUpdate", u"ololo", u"5", 1, 0, 1},
    {Option::SaveHistory, u"SaveHistory", u"ololo", u"6", 1, 0, 1},
    // 0 or less keeps every row.
    {Option::HistoryLimit, u"HistoryLimit", u"ololo", u"7", 1000, INT_MIN, INT_MAX},
    {Option::MoveToEndWhenUsed, u"MoveToEndWhenUsed", u"ololo", u"10", 1, 0, 1},
    {Option::CaptureDelay, u"CaptureDelay", u"ololo", u"11", 1, 0, 1},
    {Option::Hotkey1, u"Hotkey1", u"lololo", u"1", 24662, 0, MaxShortcut},
    {Option::Hotkey2, u"Hotkey2", u"lololo", u"2", 24664, 0, MaxShortcut},
    {Option::Hotkey3, u"Hotkey3", u"lololo", u"3", 24658, 0, MaxShortcut},
    {Option::Hotkey4, u"Hotkey4", u"lololo", u"4", 24641, 0, MaxShortcut},
    {Option::Hotkey5, u"Hotkey5", u"lololo", u"5", 24659, 0, MaxShortcut},
    {Option::Hotkey6, u"Hotkey6", u"lololo", u"6", 49219, 0, MaxShortcut},
    {Option::MaxFormatMegabytes, u"MaxFormatMegabytes", u"limits", u"FormatMB", 32, 1, 2047},
    {Option::MaxCaptureMegabytes, u"MaxCaptureMegabytes", u"limits", u"CaptureMB", 64, 1, 2047},
}};

// A swapped row would give one option the key and range of another. A row left out fails as well:
// the array ends in a zeroed row, whose option 0 differs from its index.
constexpr bool tableFollowsEnum()
{
    for (std::size_t i = 0; i < Table.size(); ++i) {
        if (static_cast<std::size_t>(Table[i].option) != i)
            return false;
    }
    return true;
}
static_assert(tableFollowsEnum(), "the option table must list the options in enum order");

bool isSwitch(const OptionInfo& info)
{
    return info.minimum == 0 && info.maximum == 1;
}

QString text(const char16_t* utf16)
{
    return QString::fromUtf16(utf16);
}

const char16_t* const DataFolderModeKey = u"8";
const char16_t* const DataFolderKey = u"9";

} // namespace

std::span<const OptionInfo, OptionCount> optionTable()
{
    return Table;
}

const OptionInfo& optionInfo(Option option)
{
    return Table[static_cast<std::size_t>(option)];
}

void Settings::setValue(Option option, int value)
{
    const OptionInfo& info = optionInfo(option);
    // For a switch, nonzero means on, so -5 gives 1 where clamping would give 0. Other values are
    // clamped: AlphaValue 300 becomes 255, and 0 becomes 1.
    m_values[index(option)] =
        isSwitch(info) ? (value != 0 ? 1 : 0) : std::clamp(value, info.minimum, info.maximum);
}

// Needs the six hotkey enumerators to stay consecutive: number 3 gives Hotkey1 + 2, which is
// Hotkey3. Numbers outside 1..6 are clamped, so 0 reads Hotkey1 and 9 reads Hotkey6.
platform::ShortcutCode Settings::hotkey(int number) const
{
    const int first = static_cast<int>(Option::Hotkey1);
    return static_cast<platform::ShortcutCode>(
        value(static_cast<Option>(first + std::clamp(number, 1, HotkeyCount) - 1)));
}

void Settings::resetOptionsToDefaults()
{
    // Language, data folder and autostart are not in the table and keep their values.
    for (const OptionInfo& info : Table)
        setValue(info.option, info.defaultValue);
}

void readOptions(const IniDocument& ini, Settings& settings)
{
    for (const OptionInfo& info : Table)
        settings.setValue(info.option, ini.intValue(QStringView(info.section),
                                                    QStringView(info.key), info.defaultValue));
}

void writeOptions(const Settings& settings, IniDocument& ini)
{
    for (const OptionInfo& info : Table) {
        const QString section = text(info.section);
        ini.setIntValue(section, text(info.key), settings.value(info.option));
        // The folder keys sit between the history limit and the later switches.
        if (info.option == Option::HistoryLimit) {
            ini.setIntValue(section, text(DataFolderModeKey),
                            static_cast<int>(settings.dataFolderMode));
            ini.setValue(section, text(DataFolderKey), settings.dataFolder);
        }
    }
}

void loadOptionFile(const QString& path, Settings& settings)
{
    readOptions(readIniFile(path).value_or(IniDocument()), settings);
}

bool saveOptionFile(const QString& path, const Settings& settings)
{
    // Starting from the stored document keeps keys the table does not know; without a readable
    // file, only the keys written below are saved.
    IniDocument ini = readIniFile(path).value_or(IniDocument());
    writeOptions(settings, ini);
    return writeIniFile(path, ini);
}

} // namespace veltrane::app
