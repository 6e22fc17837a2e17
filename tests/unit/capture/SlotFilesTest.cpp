/*
 * Pins down the formats of the small files behind the slots: the record with kind, label and text,
 * the list of paths, the id file with the count, and the time label. Most tests call one encode or
 * decode function with literal bytes, and some send a value through both. The functions work on
 * byte arrays in memory, so no folder is needed. Lines end in CR LF, and damaged input gives a
 * usable value instead of an error.
 */
#include "capture/SlotFiles.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane::capture;

namespace {

TEST(SlotRecordFile, WritesKindLabelAndTextAsUtf8LinesWithCrLf)
{
    const ClipSlot slot{SlotKind::Text, {}, u"(09:05) "_s, u"Привет\r\nsecond"_s};
    EXPECT_EQ(encodeSlotRecord(slot),
              QByteArray("CF_TEXT\r\n(09:05) \r\n\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82"
                         "\r\nsecond\r\n"));
}

// Texts beyond the basic plane and halves of characters are written as a plain conversion of
// each line writes them, as they always were: a half at the end of a line never reaches into the
// next.
TEST(SlotRecordFile, WritesEveryTextAsItsLinesConvertedOneByOne)
{
    // A proper surrogate pair, a lone high half, a lone low half between letters, and a null text.
    const QString texts[] = {u"😀 beyond the basic plane"_s, QString(QChar(0xD83D)),
                             u"a"_s + QChar(0xDE00) + u"b"_s, QString()};
    for (const QString& text : texts) {
        const ClipSlot slot{SlotKind::Text, {}, u"(09:05) "_s + QChar(0xD800), text};
        // The expected bytes come from converting label and text separately, so the test does not
        // fix which bytes stand for a lone half.
        EXPECT_EQ(encodeSlotRecord(slot),
                  "CF_TEXT\r\n" + slot.timeLabel.toUtf8() + "\r\n" + text.toUtf8() + "\r\n")
            << text.toUtf8().toHex().toStdString();
    }
}

TEST(SlotRecordFile, ReadsTheLinesBack)
{
    struct Case {
        const char* name;
        QByteArray file;
        SlotKind kind;
        QString label;
        QString text;
    };
    // One CR LF at the end closes the last line and is not part of the text: "A\r\n\r\n" reads as
    // "A\r\n". Blank lines between the label and the first line with content are skipped. An
    // unknown kind still gives back label and text, so a caller has to look at the kind to know
    // that there is no entry.
    const Case cases[] = {
        {"text", "CF_TEXT\r\n(23:59) \r\nabc\r\n", SlotKind::Text, u"(23:59) "_s, u"abc"_s},
        {"file list", "CF_HDROP\r\n(00:00) \r\n\r\n", SlotKind::FileList, u"(00:00) "_s, {}},
        {"blank leading lines are dropped", "CF_TEXT\r\nL\r\n\r\n\r\nA\r\n", SlotKind::Text, u"L"_s,
         u"A"_s},
        {"a final line break survives", "CF_TEXT\r\nL\r\nA\r\n\r\n", SlotKind::Text, u"L"_s,
         u"A\r\n"_s},
        {"inner blank lines survive", "CF_TEXT\r\nL\r\nA\r\n\r\nB\r\n", SlotKind::Text, u"L"_s,
         u"A\r\n\r\nB"_s},
        {"lone LF and CR stay in the text", "CF_TEXT\r\nL\r\na\nb\rc\r\n", SlotKind::Text, u"L"_s,
         u"a\nb\rc"_s},
        {"last line without a break", "CF_TEXT\r\nL\r\nend", SlotKind::Text, u"L"_s, u"end"_s},
        {"unknown kind reads as no entry", "CF_BITMAP\r\nL\r\nx\r\n", SlotKind::None, u"L"_s,
         u"x"_s},
        {"kind must match exactly", "cf_text\r\nL\r\nx\r\n", SlotKind::None, u"L"_s, u"x"_s},
        {"kind only", "CF_TEXT\r\n", SlotKind::Text, {}, {}},
        {"byte order mark",
         "\xef\xbb\xbf"
         "CF_TEXT\r\nL\r\nx\r\n",
         SlotKind::Text, u"L"_s, u"x"_s},
        {"empty file", "", SlotKind::None, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ClipSlot slot = decodeSlotRecord(c.file);
        EXPECT_EQ(slot.kind, c.kind);
        EXPECT_EQ(slot.timeLabel, c.label);
        EXPECT_EQ(slot.text, c.text);
        // The paths of a file list are kept in a list file of their own, so a record alone leaves
        // them empty.
        EXPECT_TRUE(slot.files.isEmpty());
    }
}

TEST(SlotRecordFile, AnEmptyLineBeforeATextIsLostOnTheWayThroughTheFile)
{
    // Encoding writes the blank line and decoding skips it, so the two are not exact inverses for
    // texts that begin with a line break.
    const ClipSlot slot{SlotKind::Text, {}, u"(10:00) "_s, u"\r\nA"_s};
    EXPECT_EQ(decodeSlotRecord(encodeSlotRecord(slot)).text, u"A"_s);
}

TEST(SlotListFile, OnePathPerLine)
{
    const QStringList files{u"/home/u/a b.txt"_s, u"/home/u/д"_s};
    EXPECT_EQ(encodeSlotList(files), QByteArray("/home/u/a b.txt\r\n/home/u/\xd0\xb4\r\n"));
    EXPECT_EQ(decodeSlotList(encodeSlotList(files)), files);
}

TEST(SlotListFile, ReadsEveryNonEmptyLine)
{
    // Lines split at CR LF alone, because a file name may contain a bare LF: "/b\n/c" is one path.
    // A line with a single blank is not empty and counts as a path too.
    EXPECT_EQ(decodeSlotList("\r\n/a\r\n\r\n/b\n/c\r\n \r\n/d"),
              (QStringList{u"/a"_s, u"/b\n/c"_s, u" "_s, u"/d"_s}));
    EXPECT_TRUE(decodeSlotList("").isEmpty());
}

TEST(IdFile, HoldsTheCountAndCrLf)
{
    EXPECT_EQ(encodeIdFile(7), QByteArray("7\r\n"));
    EXPECT_EQ(decodeIdFile(encodeIdFile(12)), 12);
}

TEST(IdFile, ValuesAreBroughtIntoTheTable)
{
    struct Case {
        QByteArray file;
        int count;
    };
    // Only the first line counts, so "\r\n4\r\n" gives 0. Blanks around the number are ignored,
    // but "4x" is no number and gives 0. Values are limited to 0 to 12, and 99999999999999, too
    // large for 32 bits, still ends at 12 instead of wrapping round or failing.
    const Case cases[] = {
        {"0\r\n", 0},   {"5", 5},      {" 3 \r\nx\r\n", 3}, {"13\r\n", 12},
        {"99\r\n", 12}, {"-1\r\n", 0}, {"-99999", 0},       {"99999999999999", 12},
        {"abc\r\n", 0}, {"", 0},       {"\r\n4\r\n", 0},    {"4x", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        EXPECT_EQ(decodeIdFile(c.file), c.count);
    }
}

TEST(TimeLabel, IsTwentyFourHourTimeInParenthesesWithATrailingBlank)
{
    const QDate day(2024, 3, 1);
    // The seconds are cut off, not rounded: 9:05:59 stays 09:05.
    EXPECT_EQ(timeLabel(QDateTime(day, QTime(9, 5, 59))), u"(09:05) "_s);
    EXPECT_EQ(timeLabel(QDateTime(day, QTime(23, 59))), u"(23:59) "_s);
    EXPECT_EQ(timeLabel(QDateTime(day, QTime(0, 0))), u"(00:00) "_s);
    EXPECT_EQ(timeLabel(QDateTime(day, QTime(13, 7))), u"(13:07) "_s);
}

} // namespace
