/*
 * Checks the byte layouts of clipboard text and file lists, both by exact bytes and by decoding
 * what was encoded. Damaged blocks must give only the names that are complete, and the direct
 * route from UTF-8 must match the one through a QString.
 */
#include "platform/ClipboardEncoding.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane::platform;

TEST(ClipboardEncoding, UnicodeTextIsUtf16LittleEndianWithTerminator)
{
    // Two characters of two bytes and a two-byte terminator make 6; the length is passed because
    // the literal alone would end at its first zero.
    EXPECT_EQ(encodeUnicodeText(u"ab"_s), QByteArray("a\0b\0\0\0", 6));
    EXPECT_EQ(decodeUnicodeText(QByteArray("a\0b\0\0\0", 6)), u"ab"_s);
    // Everything after the terminator, and an odd trailing byte, is not text.
    EXPECT_EQ(decodeUnicodeText(QByteArray("a\0\0\0z\0", 6)), u"a"_s);
    EXPECT_EQ(decodeUnicodeText(QByteArray("a\0b", 3)), u"a"_s);
    const QString cyrillicAndEmoji = u"Привет 😀"_s;
    EXPECT_EQ(decodeUnicodeText(encodeUnicodeText(cyrillicAndEmoji)), cyrillicAndEmoji);
}

TEST(ClipboardEncoding, FileListRoundTripsWithTwentyByteHeader)
{
    const QStringList paths{u"/home/u/a b.txt"_s, u"/home/u/файл"_s, u"/tmp/x"_s};
    const QByteArray block = encodeFileList(paths);
    // The header starts with the offset of the names, 0x14 = 20, and holds 1 at byte 16 for UTF-16
    // names; the 8-bit case below has 0 there.
    EXPECT_EQ(block.left(4), QByteArray("\x14\0\0\0", 4));
    EXPECT_EQ(block.mid(16, 4), QByteArray("\x01\0\0\0", 4));
    EXPECT_TRUE(block.endsWith(QByteArray(4, '\0')));
    EXPECT_EQ(decodeFileList(block), paths);
}

TEST(ClipboardEncoding, DamagedFileListsKeepTheCompleteNames)
{
    const QByteArray block = encodeFileList({u"/a"_s, u"/bb"_s});
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList expected;
    };
    QByteArray offsetPastEnd = block;
    // The block is 36 bytes long: 20 of header, 6 for /a, 8 for /bb and 2 to end the list, so an
    // offset of 127 points outside it.
    offsetPastEnd[0] = '\x7f';
    QByteArray narrow(20, '\0');
    narrow[0] = 20;
    narrow.append("/x\0/yy\0\0", 8);
    const Case cases[] = {
        {"shorter than the header", block.left(19), {}},
        {"cut inside the second name", block.left(20 + 6 + 4), {u"/a"_s}},
        {"names offset past the end", offsetPastEnd, {}},
        {"8-bit names", narrow, {u"/x"_s, u"/yy"_s}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeFileList(c.bytes), c.expected) << c.what;
}

// A UTF-8 text goes into the stored form exactly as through a QString, invalid bytes and a byte
// order mark included.
TEST(PlatformEncoding, Utf8TextIsStoredAsThroughAString)
{
    const QByteArray texts[] = {"",
                                "plain ASCII",
                                "Привет, мир",
                                "\xf0\x9f\x98\x80 beyond the basic plane",
                                "\xef\xbb\xbf"
                                "after a byte order mark",
                                "broken \xc3 and \xff bytes",
                                QByteArray("a\0b", 3)};
    for (const QByteArray& utf8 : texts) {
        // The trace is in hex because some texts are not valid UTF-8 and one holds a zero byte.
        SCOPED_TRACE(utf8.toHex().toStdString());
        EXPECT_EQ(veltrane::platform::encodeUnicodeTextFromUtf8(utf8),
                  veltrane::platform::encodeUnicodeText(QString::fromUtf8(utf8)));
    }
}
