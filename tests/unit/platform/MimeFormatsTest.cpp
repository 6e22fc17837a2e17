#include "platform/linux/MimeFormats.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace mime = veltrane::platform::linux_backend::mime;

TEST(MimeFormats, UriListGivesTheAbsolutePathsOfLocalFiles)
{
    EXPECT_EQ(mime::localFiles(mime::parseUriList("# copied\r\nfile:///home/u/a%20b\r\n"
                                                  "file:///tmp/%D0%B4\r\n")),
              (QStringList{u"/home/u/a b"_s, u"/tmp/д"_s}));
}

TEST(MimeFormats, UriListWithAnyUrlThatNamesNoAbsoluteFileGivesNoFiles)
{
    const struct {
        const char* name;
        QByteArray list;
    } cases[] = {
        {"another scheme", "file:///tmp/a\r\nhttps://example.org/b\r\n"},
        {"no path", "file:///tmp/a\r\nfile:\r\n"},
        {"relative path", "file:///tmp/a\r\nfile:notes.txt\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(mime::localFiles(mime::parseUriList(c.list)).isEmpty()) << c.name;
}
