/*
 * Checks how clipboard content becomes a snapshot file and comes back, and what is refused on the
 * way. A file is a little-endian 32-bit record count, then for each record a 32-bit id, a 32-bit
 * size and that many bytes; small helpers build these by hand, so damaged files can be composed
 * piece by piece. Saving goes through the fixture's saveRead, which dumps a view of the fake
 * clipboard into a temporary folder. Loading tests plant a file first, then compare the
 * clipboard's content and often the number of its change signals.
 */
#include "capture/SnapshotFile.h"

#include "TestSupport.h"
#include "platform/fake/FakeClipboard.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;
using namespace veltrane::capture;
using namespace veltrane::capture::test;
using veltrane::platform::ClipboardFormat;
using veltrane::platform::fake::FakeClipboard;
namespace format = veltrane::platform::format;

namespace {

// Takes numbers rather than a string literal, so zero bytes count like any other and values above
// 0x7F need no escapes.
QByteArray bytesOf(std::initializer_list<unsigned char> values)
{
    QByteArray out;
    for (const unsigned char v : values)
        out.append(static_cast<char>(v));
    return out;
}

// Lowest byte first whatever the machine's own order: 0xC001 gives 01 C0 00 00.
QByteArray le32(std::uint32_t value)
{
    return bytesOf({static_cast<unsigned char>(value & 0xFF),
                    static_cast<unsigned char>((value >> 8) & 0xFF),
                    static_cast<unsigned char>((value >> 16) & 0xFF),
                    static_cast<unsigned char>(value >> 24)});
}

// The size field is taken from `bytes`, so a record built here is well formed; damaged ones are
// put together from le32 calls instead. record(0xC001, "bb") is 8 header bytes and 2 data bytes.
QByteArray record(std::uint32_t id, const QByteArray& bytes)
{
    return le32(id) + le32(static_cast<std::uint32_t>(bytes.size())) + bytes;
}

// Permission bits without the file type, or -1 when stat fails, which equals no real mode and so
// fails a comparison.
int modeOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return static_cast<int>(info.st_mode & 07777);
}

// A device that can only be read front to back, like a pipe, and hands out at most a few bytes
// per read.
class StreamDevice final : public QIODevice {
public:
    explicit StreamDevice(QByteArray data) : m_data(std::move(data)) {}
    bool isSequential() const override { return true; }
    // The base class adds what it has buffered itself, which m_offset already counts as handed
    // out.
    qint64 bytesAvailable() const override
    {
        return m_data.size() - m_offset + QIODevice::bytesAvailable();
    }

protected:
    // A request for 8 bytes gets 3, so a reader has to ask again for the rest: 3, 3 and 2. At the
    // end of the data the count is 0.
    qint64 readData(char* into, qint64 max) override
    {
        const qint64 count = std::min({max, qint64{3}, m_data.size() - m_offset});
        std::copy_n(m_data.constData() + m_offset, count, into);
        m_offset += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_offset = 0;
};

// A file in memory that remembers the largest read it was asked for.
class RecordingBuffer final : public QBuffer {
public:
    qint64 largestRead = 0;

protected:
    qint64 readData(char* into, qint64 max) override
    {
        // Notes the size asked for, not the size delivered, so a huge request shows even when the
        // buffer holds only a few bytes.
        largestRead = std::max(largestRead, max);
        return QBuffer::readData(into, max);
    }
};

class SnapshotFileTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a usable folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name = u"cp.0"_s) const { return dir.filePath(name); }
    // Dumps a read of the clipboard, as a capture does.
    bool saveRead()
    {
        const auto view = clipboard.readNow();
        // False both when the clipboard gives no view and when the view holds nothing that may be
        // stored.
        return view && saveClipboardToFile(*view, path());
    }

    QTemporaryDir dir;
    FakeClipboard clipboard;
};

TEST_F(SnapshotFileTest, UnicodeTextOfTwoLettersIsTheEighteenByteFile)
{
    clipboard.setText(u"ab"_s);
    ASSERT_TRUE(saveRead());

    // Count 1, id 13, size 6, then "ab" in UTF-16 with a two-byte terminator: 4 + 8 + 6 = 18
    // bytes.
    const QByteArray expected = bytesOf({0x01, 0x00, 0x00, 0x00, 0x0D, 0x00, 0x00, 0x00, 0x06, 0x00,
                                         0x00, 0x00, 0x61, 0x00, 0x62, 0x00, 0x00, 0x00});
    EXPECT_EQ(contentOf(path()), expected);
    EXPECT_EQ(parseSnapshot(expected), (SnapshotRecords{textFormat(u"ab"_s)}));
    EXPECT_EQ(serializeSnapshot({textFormat(u"ab"_s)}), expected);
}

TEST_F(SnapshotFileTest, SaveKeepsEveryFormatInOrderByteForByteInAPrivateFile)
{
    // The length is given because the data holds a zero byte, where a plain C string would end: 8
    // characters of markup and 3 raw bytes make 11.
    const SnapshotRecords formats{richFormat(QByteArray("<b>x</b>\0\xff\x01", 11)),
                                  textFormat(u"x"_s), fileListFormat({u"/tmp/a"_s})};
    clipboard.setContentFromOtherProgram(formats);

    ASSERT_TRUE(saveRead());
    EXPECT_EQ(contentOf(path()), serializeSnapshot(formats));
    EXPECT_EQ(modeOf(path()), 0600);
    // The snapshot is the sole name in the folder, so saving leaves no temporary file behind.
    EXPECT_EQ(namesIn(dir.path()), QStringList{u"cp.0"_s});
}

TEST_F(SnapshotFileTest, FormatsThatReadAsNothingAreLeftOut)
{
    clipboard.setContentFromOtherProgram({richFormat("image"), textFormat(u"kept"_s)});
    clipboard.setUnreadable(RichFormat);
    ASSERT_TRUE(saveRead());
    EXPECT_EQ(parseSnapshot(contentOf(path())), (SnapshotRecords{textFormat(u"kept"_s)}));
}

TEST_F(SnapshotFileTest, OnlyUnreadableFormatsGiveNoSnapshotAndAnEmptyOneRestoresNothing)
{
    clipboard.setContentFromOtherProgram({richFormat("bitmap handle")});
    clipboard.setUnreadable(RichFormat);
    EXPECT_FALSE(saveRead());
    EXPECT_TRUE(namesIn(dir.path()).isEmpty());

    // An empty record list can still be written directly; it is a valid file of four zero bytes,
    // unlike the refused save above.
    ASSERT_TRUE(writeSnapshotFile(path(), {}));
    EXPECT_EQ(contentOf(path()), le32(0));

    clipboard.clear();
    // Connected after clear(), so a signal from clearing is not counted as one from loading.
    SignalCounter changes(&clipboard, &FakeClipboard::changed);
    EXPECT_FALSE(loadClipboardFromFile(clipboard, path()));
    EXPECT_TRUE(clipboard.content().isEmpty());
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(SnapshotFileTest, SaveLeavesTheOldFileWhenTheClipboardGivesNothingToStore)
{
    struct Case {
        const char* name;
        bool openFails;
        bool secret;
        SnapshotRecords content;
    };
    const Case cases[] = {
        {"busy clipboard", true, false, {textFormat(u"new"_s)}},
        {"no formats", false, false, {}},
        {"secret content", false, true, {textFormat(u"password"_s)}},
    };
    const QByteArray old = serializeSnapshot({textFormat(u"old"_s)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, so a file damaged by one case cannot fail the next.
        ASSERT_TRUE(writeRaw(path(), old));
        // Lifts the failure left by the case before, so the content is set on a working clipboard
        // and reading fails only from the last call on.
        clipboard.setReadFails(false);
        clipboard.setContentFromOtherProgram(c.content, c.secret);
        clipboard.setReadFails(c.openFails);

        EXPECT_FALSE(saveRead());
        EXPECT_EQ(contentOf(path()), old);
        EXPECT_EQ(namesIn(dir.path()), QStringList{u"cp.0"_s});
    }
}

TEST_F(SnapshotFileTest, SecretContentNeverCreatesAFile)
{
    clipboard.setContentFromOtherProgram({textFormat(u"hunter2"_s)}, true);
    EXPECT_FALSE(saveRead());
    EXPECT_TRUE(namesIn(dir.path()).isEmpty());
}

// Three records must cause a single change signal. The mixed line ending, the zero bytes and the
// 8-bit text have to arrive exactly as stored.
TEST_F(SnapshotFileTest, LoadPutsEveryRecordOnTheClipboardInOneWrite)
{
    const SnapshotRecords formats{textFormat(u"line\r\nnext"_s),
                                  richFormat(QByteArray(3, '\0')),
                                  {format::Text8, "line\r\nnext"}};
    ASSERT_TRUE(writeRaw(path(), serializeSnapshot(formats)));
    clipboard.clear();
    SignalCounter changes(&clipboard, &FakeClipboard::changed);

    ASSERT_TRUE(loadClipboardFromFile(clipboard, path()));
    EXPECT_EQ(clipboard.content(), formats);
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(SnapshotFileTest, LoadRestoresNothingFromAFileWithoutRecords)
{
    struct Case {
        const char* name;
        // No value means that no file is made, while an empty array makes a file of length zero.
        std::optional<QByteArray> file;
    };
    // 0xFFFFFFFF is -1 as a signed count, so the complete record after it is not read. The last
    // case has two of the four count bytes.
    const Case cases[] = {
        {"missing file", std::nullopt},
        {"zero-length file", QByteArray()},
        {"count 0", le32(0)},
        {"negative count", le32(0xFFFFFFFF) + record(13, "x")},
        {"count cut short", QByteArray("\x01\x00", 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path());
        if (c.file) {
            ASSERT_TRUE(writeRaw(path(), *c.file));
        }
        clipboard.clear();
        SignalCounter changes(&clipboard, &FakeClipboard::changed);

        EXPECT_FALSE(loadClipboardFromFile(clipboard, path()));
        EXPECT_TRUE(clipboard.content().isEmpty());
        EXPECT_EQ(changes.count(), 0);
    }
}

// Putting a snapshot back never depends on reading what is there.
TEST_F(SnapshotFileTest, LoadWritesEvenWhileTheClipboardCannotBeRead)
{
    ASSERT_TRUE(writeRaw(path(), serializeSnapshot({textFormat(u"a"_s)})));
    clipboard.setContentFromOtherProgram({textFormat(u"theirs"_s)});
    clipboard.setReadFails(true);
    EXPECT_TRUE(loadClipboardFromFile(clipboard, path()));
    EXPECT_EQ(clipboard.content(), (SnapshotRecords{textFormat(u"a"_s)}));
}

// Damaged or hostile files give the complete records before the damage, from memory, from a
// file and from a stream alike.
TEST_F(SnapshotFileTest, DamagedFilesGiveTheCompleteRecordsBeforeTheDamage)
{
    // The _ba literal keeps its embedded zeros, so this record has 4 data bytes and takes 12 in
    // all.
    const QByteArray a = record(13, "a\0\0\0"_ba);
    const QByteArray b = record(0xC001, "bb");
    const ClipboardFormat ra{13, "a\0\0\0"_ba};
    const ClipboardFormat rb{0xC001, "bb"};
    struct Case {
        const char* name;
        QByteArray bytes;
        SnapshotRecords expected;
    };
    // The count is an upper limit and the data decides: a count of 5 with two records gives two, a
    // count of 1 leaves the second unread. A record whose size promises 10 bytes but has 3 is
    // dropped whole, never shortened. An empty block is still a record.
    const Case cases[] = {
        {"exact", le32(2) + a + b, {ra, rb}},
        {"bytes after the last record are ignored", le32(1) + a + b, {ra}},
        {"count larger than the records", le32(5) + a + b, {ra, rb}},
        {"largest count", le32(0x7FFFFFFF) + a, {ra}},
        {"negative count", le32(0x80000000) + a, {}},
        {"header cut short", le32(2) + a + le32(13), {ra}},
        {"data cut short", le32(2) + a + le32(13) + le32(10) + "abc", {ra}},
        {"size beyond the file", le32(2) + a + le32(13) + le32(0xFFFFFFFF) + "abcd", {ra}},
        {"empty block", le32(1) + record(7, {}), {{7, {}}}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseSnapshot(c.bytes), c.expected);

        RecordingBuffer file;
        file.setData(c.bytes);
        // Unbuffered passes each request straight to readData, so largestRead shows what
        // readSnapshot asked for and not a buffer fill by QIODevice.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        EXPECT_EQ(readSnapshot(file), c.expected);
        // A size field must not drive the request. In "size beyond the file" the record claims
        // 4294967295 bytes, yet no read may exceed the file's 28. The floor of 8 allows a record
        // header to be asked for even from an empty file.
        EXPECT_LE(file.largestRead, std::max<qint64>(c.bytes.size(), 8));

        StreamDevice stream(c.bytes);
        ASSERT_TRUE(stream.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        EXPECT_EQ(readSnapshot(stream), c.expected);

        ASSERT_TRUE(writeRaw(path(), c.bytes));
        clipboard.clear();
        // Success means at least one complete record, so a damaged file with a good beginning
        // still loads.
        EXPECT_EQ(loadClipboardFromFile(clipboard, path()), !c.expected.isEmpty());
        EXPECT_EQ(clipboard.content(), c.expected);
    }
}

TEST_F(SnapshotFileTest, HundredMegabyteContentSurvivesSaveAndLoad)
{
    QByteArray big(100 * 1024 * 1024, 'x');
    // Distinct bytes at the start, middle and end reveal a cut or shifted block that a uniform
    // filling would hide.
    big[0] = '\0';
    big[big.size() / 2] = '\x7f';
    big[big.size() - 1] = '\xff';
    const SnapshotRecords formats{richFormat(big), textFormat(u"small"_s)};
    veltrane::platform::ReadLimits roomy;
    // Leaves room for both formats together, so the read limits do not decide the outcome.
    roomy.formatBytes = roomy.captureBytes = 2 * big.size();
    clipboard.setReadLimits(roomy);
    clipboard.setContentFromOtherProgram(formats);
    ASSERT_TRUE(saveRead());
    // Count, first header, the big block, second header, then "small" as 6 UTF-16 units with its
    // terminator, 12 bytes: 104857600 + 32 in total.
    EXPECT_EQ(QFile(path()).size(), 4 + 8 + big.size() + 8 + 12);

    clipboard.clear();
    ASSERT_TRUE(loadClipboardFromFile(clipboard, path()));
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both hundred-megabyte values on a
    // failure.
    EXPECT_TRUE(clipboard.content() == formats);
}

// A snapshot is put back only from a regular file at its own name: a link there is not followed,
// even to a good snapshot, and a FIFO, folder or device in its place is never waited on or read.
TEST_F(SnapshotFileTest, LoadTakesOnlyARegularFileAndNeverFollowsALink)
{
    const SnapshotRecords formats{textFormat(u"elsewhere"_s)};
    const QString elsewhere = path(u"elsewhere"_s);
    ASSERT_TRUE(writeRaw(elsewhere, serializeSnapshot(formats)));
    const QString fifo = path(u"fifo"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        const char* name;
        std::function<bool(const QString&)> plant;
        bool loads;
    };
    // The bad entries would otherwise hang the test: opening a FIFO for reading waits for a
    // writer, and /dev/zero never ends.
    const Case cases[] = {
        {"regular file", [&](const QString& at) { return QFile::copy(elsewhere, at); }, true},
        {"link to a snapshot", [&](const QString& at) { return QFile::link(elsewhere, at); },
         false},
        {"dangling link", [&](const QString& at) { return QFile::link(path(u"gone"_s), at); },
         false},
        {"FIFO",
         [](const QString& at) { return ::mkfifo(QFile::encodeName(at).constData(), 0600) == 0; },
         false},
        {"link to a FIFO", [&](const QString& at) { return QFile::link(fifo, at); }, false},
        {"link to a device", [](const QString& at) { return QFile::link(u"/dev/zero"_s, at); },
         false},
        {"folder", [](const QString& at) { return QDir().mkdir(at); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case plants under its own name, so nothing has to be removed between them. "FIFO"
        // stays apart from the link target "fifo" only where file names are case-sensitive.
        const QString at = path(QString::fromUtf8(c.name));
        ASSERT_TRUE(c.plant(at));
        clipboard.clear();
        SignalCounter changes(&clipboard, &FakeClipboard::changed);

        EXPECT_EQ(loadClipboardFromFile(clipboard, at), c.loads);
        EXPECT_EQ(clipboard.content(), c.loads ? formats : SnapshotRecords());
        EXPECT_EQ(changes.count(), c.loads ? 1 : 0);
    }
}

} // namespace
