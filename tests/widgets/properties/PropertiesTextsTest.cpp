/*
 * Pins down the exact wording of sizes, permissions, kinds, folder contents and times, with tables
 * of input and expected text. The functions under test take no language argument, so where wording
 * depends on it they are called inside readIn, which is given the language. No files or windows
 * are involved.
 */
#include "ui/properties/PropertiesTexts.h"

#include "../common/Languages.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane::ui::properties;
using namespace veltrane::ui::properties::texts;

namespace {

using veltrane::test::readIn;

constexpr auto english = veltrane::app::Language::English;
constexpr auto russian = veltrane::app::Language::Russian;

TEST(PropertiesTexts, SizesInBothLanguages)
{
    // The Russian noun follows the last digits: 1 and 21 take байт, 2 and 23 байта, but 11 and 14
    // take байт again. Thousands are split by a comma in English and by a no-break space, U+00A0,
    // in Russian. Units step by 1024, so 1536 is 1.5 KB. The value 1048575 is one byte short of a
    // megabyte and would round to 1024.0 KB, so it has to move up to 1.0 MB.
    const struct {
        qint64 bytes;
        QString english;
        QString russian;
    } cases[] = {
        {0, u"0 bytes"_s, u"0 байт"_s},
        {1, u"1 byte"_s, u"1 байт"_s},
        {2, u"2 bytes"_s, u"2 байта"_s},
        {5, u"5 bytes"_s, u"5 байт"_s},
        {11, u"11 bytes"_s, u"11 байт"_s},
        {14, u"14 bytes"_s, u"14 байт"_s},
        {21, u"21 bytes"_s, u"21 байт"_s},
        {23, u"23 bytes"_s, u"23 байта"_s},
        {1023, u"1,023 bytes"_s, u"1\u00A0023 байта"_s},
        {1024, u"1.0 KB (1,024 bytes)"_s, u"1,0 КБ (1\u00A0024 байта)"_s},
        {1536, u"1.5 KB (1,536 bytes)"_s, u"1,5 КБ (1\u00A0536 байт)"_s},
        {1048575, u"1.0 MB (1,048,575 bytes)"_s, u"1,0 МБ (1\u00A0048\u00A0575 байт)"_s},
        {5368709120, u"5.0 GB (5,368,709,120 bytes)"_s,
         u"5,0 ГБ (5\u00A0368\u00A0709\u00A0120 байт)"_s},
        {1099511627776 * 3 / 2, u"1.5 TB (1,649,267,441,664 bytes)"_s,
         u"1,5 ТБ (1\u00A0649\u00A0267\u00A0441\u00A0664 байта)"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(readIn(english, [&] { return sizeText(c.bytes); }), c.english);
        EXPECT_EQ(readIn(russian, [&] { return sizeText(c.bytes); }), c.russian);
    }
}

TEST(PropertiesTexts, PermissionsAsLettersAndOctal)
{
    // A special bit takes the place of the execute letter of its group: lower case if execute is
    // set as well, upper case if not. So 4755 starts with rws and 4644 with rwS. The octal part
    // has three digits, and a fourth just when a special bit is set.
    const struct {
        uint mode;
        QString text;
    } cases[] = {
        {0755, u"rwxr-xr-x (755)"_s},   {0644, u"rw-r--r-- (644)"_s},
        {0600, u"rw------- (600)"_s},   {0000, u"--------- (000)"_s},
        {0777, u"rwxrwxrwx (777)"_s},   {0421, u"r---w---x (421)"_s},
        {04755, u"rwsr-xr-x (4755)"_s}, {04644, u"rwSr--r-- (4644)"_s},
        {02755, u"rwxr-sr-x (2755)"_s}, {02745, u"rwxr-Sr-x (2745)"_s},
        {01777, u"rwxrwxrwt (1777)"_s}, {01776, u"rwxrwxrwT (1776)"_s},
        {07777, u"rwsrwsrwt (7777)"_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(permissionsText(c.mode), c.text) << std::oct << c.mode;
    }
}

TEST(PropertiesTexts, KindsAndFolderContentsInBothLanguages)
{
    const struct {
        PathKind kind;
        QString english;
        QString russian;
    } kinds[] = {
        {PathKind::File, u"File"_s, u"Файл"_s},
        {PathKind::Folder, u"Folder"_s, u"Папка"_s},
        {PathKind::Link, u"Link"_s, u"Ссылка"_s},
        {PathKind::Other, u"Other"_s, u"Другое"_s},
        {PathKind::Missing, u"Not found"_s, u"Не найден"_s},
    };
    for (const auto& k : kinds) {
        EXPECT_EQ(readIn(english, [&] { return kindText(k.kind); }), k.english);
        EXPECT_EQ(readIn(russian, [&] { return kindText(k.kind); }), k.russian);
    }

    EXPECT_EQ(readIn(english, [&] { return contentsText({.files = 1, .folders = 1}); }),
              u"1 file, 1 folder"_s);
    EXPECT_EQ(readIn(english, [&] { return contentsText({.files = 3, .folders = 0}); }),
              u"3 files, 0 folders"_s);
    // The Russian text puts the number after the noun, so the noun keeps one form whatever the
    // count.
    EXPECT_EQ(readIn(russian, [&] { return contentsText({.files = 3, .folders = 2}); }),
              u"файлов: 3, папок: 2"_s);
}

TEST(PropertiesTexts, TimeIsLocalAndFixedInForm)
{
    // A QDateTime built without a zone is in local time. The same moment converted to UTC must
    // print the same, so timeText has to turn it back to local time first.
    const QDateTime time(QDate(2024, 6, 11), QTime(14, 5, 9));
    EXPECT_EQ(timeText(time), u"2024-06-11 14:05:09"_s);
    EXPECT_EQ(timeText(time.toUTC()), u"2024-06-11 14:05:09"_s);
}

} // namespace
