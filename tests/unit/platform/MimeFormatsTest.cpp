#include "platform/linux/MimeFormats.h"

#include "platform/ClipboardEncoding.h"
#include "platform/FormatRegistry.h"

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

// Runs of slashes become one, so that writing the paths back as URLs names the same files; "."
// and ".." stay for the file system to resolve, which may differ from a textual clean-up when a
// folder is a link.
TEST(MimeFormats, UriListPathsGoBackAsTheSameUrlsWithDotsLeftToTheFileSystem)
{
    const QStringList files = mime::localFiles(
        mime::parseUriList("file:////\r\nfile:///a//b/\r\nfile://///z\r\nfile:///c/./d\r\n"
                           "file:///link/../e\r\n"));
    EXPECT_EQ(files, (QStringList{u"/"_s, u"/a/b/"_s, u"/z"_s, u"/c/./d"_s, u"/link/../e"_s}));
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
        {"resource-like path", "file:///tmp/a\r\nfile::://home/u/a\r\n"},
        {"zero byte", "file:///tmp/a\r\nfile:///tmp/b%00c\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(mime::localFiles(mime::parseUriList(c.list)).isEmpty()) << c.name;
}

// A read's formats get their ids: the first plain text as Unicode text, a URL list of local files
// as a file list beside its own bytes, the rest by the table, which takes at most the read's
// share of new names; a text that repeats the file list is no content of its own.
TEST(MimeFormats, ReadFormatsAreNumberedWithABoundedShareOfNewNames)
{
    using veltrane::platform::ClipboardFormat;
    using veltrane::platform::FormatRegistry;
    using veltrane::platform::linux_backend::MimeFormat;
    namespace format = veltrane::platform::format;
    FormatRegistry registry;
    const auto known = registry.idFor(u"text/html"_s);
    int writes = 0;
    registry.setTableWriter([&](const QByteArray&) { return ++writes > 0; });

    const QList<ClipboardFormat> numbered =
        mime::numberedFormats({{u"text/plain;charset=utf-8"_s, "Привет"},
                               {u"text/plain"_s, "second text"},
                               {u"text/html"_s, "<b>x</b>"},
                               {u"application/x-one"_s, "1"},
                               {u"application/x-two"_s, "2"},
                               {u"application/x-three"_s, "3"}},
                              registry, 2);
    const auto one = registry.find(u"application/x-one"_s);
    const auto two = registry.find(u"application/x-two"_s);
    ASSERT_TRUE(one && two);
    EXPECT_FALSE(registry.find(u"application/x-three"_s).has_value());
    EXPECT_EQ(numbered,
              (QList<ClipboardFormat>{
                  {format::UnicodeText, veltrane::platform::encodeUnicodeText(u"Привет"_s)},
                  {*known, "<b>x</b>"},
                  {*one, "1"},
                  {*two, "2"}}));
    EXPECT_EQ(writes, 1);

    const QByteArray uris = "file:///tmp/a%20b\r\n";
    const QList<ClipboardFormat> files = mime::numberedFormats(
        {{u"text/uri-list"_s, uris}, {u"text/plain"_s, "/tmp/a b"}}, registry, 2);
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0], (ClipboardFormat{format::FileList,
                                         veltrane::platform::encodeFileList({u"/tmp/a b"_s})}));
    EXPECT_EQ(files[1].bytes, uris);
}
