/*
 * Checks how options travel between a Settings object and the INI-style option file: defaults when
 * there is no file, correction of bad values, and a round trip. loadOptionFile reads from a path
 * and readOptions from a parsed IniDocument, both filling a Settings given by the caller.
 * saveOptionFile updates the file in place of rewriting it from nothing, so keys it does not know
 * survive.
 */
#include "app/Settings.h"

#include "app/IniFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane::app;

TEST(Settings, AbsentFileGivesTheDocumentedDefaults)
{
    Settings settings;
    loadOptionFile(u"/nonexistent/option"_s, settings);
    EXPECT_FALSE(settings.isOn(Option::PopupOnChange));
    EXPECT_TRUE(settings.isOn(Option::AlphaOnlyWhenInactive));
    EXPECT_EQ(settings.value(Option::AlphaValue), 200);
    EXPECT_TRUE(settings.isOn(Option::ShowHints));
    EXPECT_TRUE(settings.isOn(Option::AutoUpdate));
    EXPECT_TRUE(settings.isOn(Option::SaveHistory));
    EXPECT_EQ(settings.value(Option::HistoryLimit), 1000);
    EXPECT_TRUE(settings.isOn(Option::MoveToEndWhenUsed));
    EXPECT_TRUE(settings.isOn(Option::CaptureDelay));
    // Hotkeys are numbered from 1 while the array starts at 0, hence the n - 1 below.
    const int hotkeys[] = {24662, 24664, 24658, 24641, 24659, 49219};
    for (int n = 1; n <= HotkeyCount; ++n)
        EXPECT_EQ(settings.hotkey(n), hotkeys[n - 1]) << n;
}

TEST(Settings, BadValuesFallBackOrAreBroughtIntoRange)
{
    // The first section holds the options by number, the second the hotkeys. Key 11 does not fit
    // in 32 bits, yet its switch must end up on.
    const QByteArray file = "[ololo]\r\n"
                            "1=yes\r\n" // not a number: default off
                            "3=0\r\n"   // below 1
                            "5=-7\r\n"  // any non-zero number switches on
                            "7=-5\r\n"  // 0 or less keeps every row, kept as written
                            "10=\r\n"   // empty: default on
                            "11=99999999999\r\n"
                            "[lololo]\r\n"
                            "1=70000\r\n" // above 16 bits
                            "2=-1\r\n"
                            "3=16706\r\n";
    Settings settings;
    readOptions(IniDocument::parse(file), settings);
    EXPECT_FALSE(settings.isOn(Option::PopupOnChange));
    EXPECT_EQ(settings.value(Option::AlphaValue), 1);
    // A switch is stored as 0 or 1, so -7 becomes 1, whereas the history limit keeps its -5.
    EXPECT_EQ(settings.value(Option::AutoUpdate), 1);
    EXPECT_EQ(settings.value(Option::HistoryLimit), -5);
    EXPECT_TRUE(settings.isOn(Option::MoveToEndWhenUsed));
    EXPECT_TRUE(settings.isOn(Option::CaptureDelay));
    // 70000 is held at the upper end, 65535, and does not wrap around to 4464; -1 is held at 0.
    EXPECT_EQ(settings.hotkey(1), 0xFFFF);
    EXPECT_EQ(settings.hotkey(2), 0);
    EXPECT_EQ(settings.hotkey(3), 16706);
}

TEST(Settings, SavedFileReadsBackAndKeepsForeignKeys)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"option"_s);
    IniDocument existing;
    existing.setValue(u"update"_s, u"server"_s, u"https://example.test/v"_s);
    ASSERT_TRUE(writeIniFile(path, existing));

    Settings saved;
    saved.resetOptionsToDefaults();
    saved.setValue(Option::PopupOnChange, 1);
    saved.setValue(Option::AlphaValue, 77);
    saved.setValue(Option::HistoryLimit, 0);
    saved.setValue(Option::Hotkey6, 0x6041);
    saved.dataFolderMode = DataFolderMode::ChosenFolder;
    // The space, comma and backslash must reach the file and come back unchanged.
    saved.dataFolder = u"/srv/clips, shared\\x"_s;
    ASSERT_TRUE(saveOptionFile(path, saved));

    const IniDocument written = *readIniFile(path);
    // The keys stand in numeric order, with 10 and 11 after 9 and not after 1.
    EXPECT_EQ(written.keys(u"ololo"), QStringList({u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s,
                                                   u"7"_s, u"8"_s, u"9"_s, u"10"_s, u"11"_s}));
    // Key 8 holds the folder mode, with 2 for a chosen folder, and key 9 its path.
    EXPECT_EQ(written.value(u"ololo", u"8"), u"2"_s);
    EXPECT_EQ(written.value(u"ololo", u"9"), saved.dataFolder);
    EXPECT_EQ(written.value(u"update", u"server"), u"https://example.test/v"_s);

    Settings loaded;
    loadOptionFile(path, loaded);
    for (const OptionInfo& info : optionTable())
        EXPECT_EQ(loaded.value(info.option), saved.value(info.option))
            << QString::fromUtf16(info.name).toStdString();
}
