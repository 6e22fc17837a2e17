#include "platform/linux/MimeFormats.h"

#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace mime = veltrane::platform::linux_backend::mime;

TEST(MimeFormats, UriListGivesTheAbsolutePathsOfLocalFiles)
{
    EXPECT_EQ(mime::localFiles(mime::parseUriList("# copied\r\nfile:///home/u/a%20b\r\n"
                                                  "file:///tmp/%D0%B4\r\n")),
              (QStringList{u"/home/u/a b"_s, u"/tmp/д"_s}));
}

// Paths come clean, so that writing them back as URLs names the same files.
TEST(MimeFormats, UriListPathsComeCleanAndGoBackAsTheSameUrls)
{
    const QStringList files = mime::localFiles(
        mime::parseUriList("file:////\r\nfile:///a//b/\r\nfile://///z\r\nfile:///c/./d\r\n"));
    EXPECT_EQ(files, (QStringList{u"/"_s, u"/a/b"_s, u"/z"_s, u"/c/d"_s}));
    QByteArray written;
    for (const QString& file : files)
        written += QUrl::fromLocalFile(file).toEncoded() + "\r\n";
    EXPECT_EQ(mime::localFiles(mime::parseUriList(written)), files);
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
