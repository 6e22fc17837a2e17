/*
 * Checks how a list of lines is turned into bytes and back, and how such a list is written to a
 * new file and read again. The encoding tests work on byte arrays alone; the file tests each work
 * in their own temporary folder and look at the result from outside, through names, modes and raw
 * contents. A successful creation gives a path, and a failed one gives an error text and an empty
 * path.
 */
#include "files/HandOverList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace veltrane::files;

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so comparisons need a
// non-empty expected value to prove that the file is there.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The result covers what QFile accepted, possibly still in its buffer; the destructor flushes and
// closes the file before the caller goes on.
bool writeRaw(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The mask drops the file type bits but keeps setuid, setgid and sticky, so a comparison with 0600
// is exact. A failed stat gives 0, which matches none of the expected modes.
unsigned modeOf(const QString& path)
{
    struct stat info {};
    return ::stat(path.toUtf8().constData(), &info) == 0 ? info.st_mode & 07777U : 0U;
}

QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

} // namespace

TEST(HandOverList, EncodesUtf8WithByteOrderMarkAndCrLf)
{
    // An empty list is the mark alone, without a line break; a break here would decode as one
    // empty line.
    EXPECT_EQ(encodeHandOverList({}), QByteArray("\xEF\xBB\xBF"));
    EXPECT_EQ(encodeHandOverList({u"/a b"_s, {}, u"/я"_s}),
              QByteArray("\xEF\xBB\xBF/a b\r\n\r\n/\xD1\x8F\r\n"));
}

TEST(HandOverList, DecodesEveryByteOrderMarkAndLineEnd)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList expected;
    };
    // A line break ends a line and does not start another, so "\r\n/a\r\n\r\n\n" is four lines and
    // not five. The UTF-16 cases hold zero bytes and need an explicit length, or the array would
    // stop at the first zero: 2 bytes of mark and 5 units of 2 bytes make 12.
    const Case cases[] = {
        {"empty", QByteArray(), {}},
        {"only a byte-order mark", QByteArray("\xEF\xBB\xBF"), {}},
        {"UTF-8 mark, CR LF", QByteArray("\xEF\xBB\xBF/a\r\n/b\r\n"), {u"/a"_s, u"/b"_s}},
        {"no mark is UTF-8", QByteArray("/\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB\r\n"), {u"/файл"_s}},
        {"lone LF", QByteArray("/a\n/b\n"), {u"/a"_s, u"/b"_s}},
        {"mixed line ends", QByteArray("/a\r\n/b\n/c"), {u"/a"_s, u"/b"_s, u"/c"_s}},
        {"no final line break", QByteArray("/a\r\n/b"), {u"/a"_s, u"/b"_s}},
        {"empty lines are kept", QByteArray("\r\n/a\r\n\r\n\n"), {{}, u"/a"_s, {}, {}}},
        {"lone CR stays in the line", QByteArray("/a\rb\r\n"), {u"/a\rb"_s}},
        {"UTF-16LE", QByteArray("\xFF\xFE/\0\x44\x04\r\0\n\0x\0", 12), {u"/ф"_s, u"x"_s}},
        {"UTF-16BE", QByteArray("\xFE\xFF\0/\x04\x44\0\r\0\n\0x", 12), {u"/ф"_s, u"x"_s}},
        {"a second UTF-8 mark is text", QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx"), {u"\uFEFFx"_s}},
        {"a second UTF-16LE mark is text", QByteArray("\xFF\xFE\xFF\xFEx\0", 6), {u"\uFEFFx"_s}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeHandOverList(c.bytes), c.expected) << c.what;
}

TEST(HandOverList, RoundTripsNamesWithBlanksQuotesAndCyrillic)
{
    const QStringList lines{u"/home/u/a \"b\" 'c'.txt"_s, u"/home/u/Папка/файл.txt"_s, u"/tmp/😀"_s};
    EXPECT_EQ(decodeHandOverList(encodeHandOverList(lines)), lines);
    // A first name that starts with the character a byte-order mark is made of keeps it.
    const QStringList marked{u"\uFEFFname"_s, u"/a"_s};
    EXPECT_EQ(decodeHandOverList(encodeHandOverList(marked)), marked);
}

TEST(HandOverList, CreatesAnOwnerOnlyFileInANewOwnerOnlyFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Neither "a" nor "a/b" exists yet, so the call has to make both levels, and the modes of both
    // are checked below.
    const QString folder = dir.filePath(u"a/b"_s);
    const QStringList lines{u"/x/один"_s, u"/y"_s};

    const HandOverFile file = createHandOverList(folder, u"cp.tmp."_s, 9999998, lines);

    ASSERT_TRUE(file.ok()) << file.error.toStdString();
    const QFileInfo info(file.path);
    EXPECT_EQ(info.absolutePath(), QFileInfo(folder).absoluteFilePath());
    ASSERT_TRUE(info.fileName().startsWith(u"cp.tmp."_s));
    bool numeric = false;
    // The prefix "cp.tmp." is 7 characters long, so the rest of the name must be the number alone.
    const uint number = info.fileName().mid(7).toUInt(&numeric);
    EXPECT_TRUE(numeric);
    EXPECT_LE(number, 9999998U);
    EXPECT_EQ(modeOf(file.path), 0600U);
    EXPECT_EQ(modeOf(folder), 0700U);
    EXPECT_EQ(modeOf(dir.filePath(u"a"_s)), 0700U);
    EXPECT_EQ(contentOf(file.path), encodeHandOverList(lines));
    QString error;
    EXPECT_EQ(readHandOverList(file.path, &error), lines);
}

TEST(HandOverList, NeverReplacesAnExistingFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(writeRaw(dir.filePath(u"0"_s), "old"));

    // Only one number is free, so every draw that hits the taken one must draw again.
    for (int i = 0; i < 20; ++i) {
        // With no prefix and a highest number of 1, the possible names are "0" and "1", and "0" is
        // taken.
        const HandOverFile file = createHandOverList(dir.path(), {}, 1, {u"/new"_s});
        ASSERT_TRUE(file.ok()) << file.error.toStdString();
        EXPECT_EQ(QFileInfo(file.path).fileName(), u"1"_s);
        // Frees "1" for the next round; otherwise both names would be taken and the next creation
        // would fail.
        ASSERT_TRUE(QFile::remove(file.path));
    }
    EXPECT_EQ(contentOf(dir.filePath(u"0"_s)), QByteArray("old"));

    // Every number taken: an error, the old file untouched.
    const HandOverFile full = createHandOverList(dir.path(), {}, 0, {u"/new"_s});
    // A highest number of 0 leaves "0" as the sole name, so the search has to end with an error
    // instead of drawing forever.
    EXPECT_FALSE(full.ok());
    EXPECT_TRUE(full.path.isEmpty());
    EXPECT_EQ(contentOf(dir.filePath(u"0"_s)), QByteArray("old"));
}

TEST(HandOverList, FolderThatCannotBeCreatedIsAnErrorWithNoFileLeft)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A plain file stands where a parent folder is needed, which the system reports as ENOTDIR.
    ASSERT_TRUE(writeRaw(dir.filePath(u"plain"_s), "x"));

    const HandOverFile file =
        createHandOverList(dir.filePath(u"plain/sub"_s), u"cp.tmp."_s, 9999998, {u"/a"_s});

    EXPECT_FALSE(file.ok());
    EXPECT_TRUE(file.path.isEmpty());
    EXPECT_EQ(file.error, qt_error_string(ENOTDIR));
    EXPECT_EQ(namesIn(dir.path()), QStringList{u"plain"_s});
}

TEST(HandOverList, ReadingWhatIsNotAFileGivesTheSystemsText)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* what;
        QString path;
    };
    const Case cases[] = {
        {"missing file", dir.filePath(u"missing"_s)},
        {"a folder", dir.path()},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(readHandOverList(c.path, &error).has_value()) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
    QString error;
    readHandOverList(dir.filePath(u"missing"_s), &error);
    // Looks for the system's text inside the message, so the message may carry more around it.
    EXPECT_TRUE(error.contains(qt_error_string(ENOENT))) << error.toStdString();
}
