/*
 * Runs whole copy jobs from their argument list: a first word, the mode, the target folder and the
 * path of a list file. The job reads the list, tidies its lines and passes them in one call to the
 * file operations, here a fake that records the call. Mode 1 moves, 2 copies and 3 deletes. The
 * tests also hold the job to its clean-up: the list file is gone afterwards whether the job ran,
 * did nothing or was refused.
 */
#include "files/CopyJob.h"

#include "files/HandOverList.h"
#include "platform/fake/FakeServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane::files;
using veltrane::platform::FileOperations;
using veltrane::platform::fake::FakeFileOperations;
using veltrane::platform::fake::FakeMemoryTrimmer;

namespace {

using Operation = FileOperations::Operation;

class CopyJobTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with an
    // invalid folder.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path(const QString& relative) const { return m_dir.filePath(relative); }

    // Writes the list as the move/copy/delete dialog does and returns its path.
    QString writeList(const QStringList& lines)
    {
        const HandOverFile file = createHandOverList(path(u"data"_s), u"cp.tmp."_s, 9999998, lines);
        // EXPECT is used since ASSERT returns without a value and so cannot stand in a function
        // that returns one.
        EXPECT_TRUE(file.ok()) << file.error.toStdString();
        return file.path;
    }

    QTemporaryDir m_dir;
    FakeFileOperations operations;
    FakeMemoryTrimmer trimmer;
};

TEST_F(CopyJobTest, HandsTheListToTheFileOperationAndRemovesTheListFile)
{
    // Empty lines drop out and each path loses one trailing slash at most: "/x/folder/" becomes
    // "/x/folder", but "/x/двойной//" keeps one. The root "/" stays whole, as cutting it would
    // leave nothing.
    const QStringList lines{u"/x/file name"_s, {}, u"/x/folder/"_s, u"/x/двойной//"_s, u"/"_s, {},
                            u"/x/\"q\""_s};
    const QStringList sources{u"/x/file name"_s, u"/x/folder"_s, u"/x/двойной/"_s, u"/"_s,
                              u"/x/\"q\""_s};
    struct Case {
        const char* what;
        QString mode;
        QString folder;
        bool called;
        Operation operation;
        QString target;
        QString made;
    };
    // The target folder loses its trailing slash too. A copy or move without a folder, and a
    // number outside 1 to 3, makes no call and still counts as success with exit code 0.
    const Case cases[] = {
        {"copy into a new folder", u"2"_s, path(u"new/a/b/"_s), true, Operation::Copy,
         path(u"new/a/b"_s), path(u"new/a/b"_s)},
        {"move into a new folder", u"1"_s, path(u"moved"_s), true, Operation::Move,
         path(u"moved"_s), path(u"moved"_s)},
        {"delete ignores the folder",
         u"3"_s,
         path(u"unused/"_s),
         true,
         Operation::Delete,
         path(u"unused"_s),
         {}},
        {"delete without a folder", u"3"_s, {}, true, Operation::Delete, {}, {}},
        {"copy without a folder", u"2"_s, {}, false, {}, {}, {}},
        {"move without a folder", u"1"_s, {}, false, {}, {}, {}},
        {"mode 4", u"4"_s, path(u"four"_s), false, {}, {}, {}},
        {"mode 0", u"0"_s, path(u"zero"_s), false, {}, {}, {}},
        {"mode -2", u"-2"_s, path(u"minus"_s), false, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own fake, so the number of calls below belongs to this case alone.
        // The trimmer is shared and adds up over the loop.
        FakeFileOperations fake;
        const QString list = writeList(lines);

        const CopyJobOutcome outcome =
            runCopyJob({u"copy"_s, c.mode, c.folder, list}, fake, &trimmer);

        EXPECT_EQ(outcome.problem, CopyJobOutcome::Problem::None);
        EXPECT_EQ(outcome.exitCode(), 0);
        EXPECT_FALSE(QFile::exists(list));
        // The fatal check also keeps first() from being used on an empty list.
        ASSERT_EQ(fake.calls().size(), c.called ? 1 : 0);
        if (c.called) {
            EXPECT_EQ(fake.calls().first().operation, c.operation);
            EXPECT_EQ(fake.calls().first().sources, sources);
            EXPECT_EQ(fake.calls().first().targetFolder, c.target);
        }
        if (!c.made.isEmpty()) {
            EXPECT_TRUE(QFileInfo(c.made).isDir());
        }
    }
    // A delete passes its folder on but does not make it, and a mode that does nothing makes none
    // either.
    EXPECT_FALSE(QFileInfo::exists(path(u"unused"_s)));
    EXPECT_FALSE(QFileInfo::exists(path(u"four"_s)));
    // One trim for each run, including those that called no file operation.
    EXPECT_EQ(trimmer.trimCount(), static_cast<int>(std::size(cases)));
}

TEST_F(CopyJobTest, LongListsAndEveryEncodingOfTheListArePassedWhole)
{
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines.append(u"/папка/файл номер %1 с длинным именем"_s.arg(i));
    const QString list = path(u"utf16.lst"_s);
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // These two bytes are the little-endian UTF-16 byte order mark, by which the encoding of the
    // list is told from UTF-8. The code units after it are copied from memory, two bytes each, so
    // they match the mark on a little-endian machine.
    QByteArray bytes("\xFF\xFE");
    const QString text = lines.join(u"\r\n"_s) + u"\r\n"_s;
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    ASSERT_EQ(file.write(bytes), bytes.size());
    // Closing writes out what the file object still buffers; the job reads the list by its path.
    file.close();

    runCopyJob({u"copy"_s, u"2"_s, path(u"to"_s), list}, operations);

    ASSERT_EQ(operations.calls().size(), 1);
    EXPECT_EQ(operations.calls().first().sources, lines);
    EXPECT_FALSE(QFile::exists(list));
}

TEST_F(CopyJobTest, ProblemsAreReportedAndTheListFileIsRemovedAll)
{
    const QString list = writeList({u"/a"_s});

    // A mode that is no number is a problem, unlike the unknown number 4 above, and the list is
    // still removed.
    const CopyJobOutcome badMode = runCopyJob({u"copy"_s, u"x"_s, path(u"to"_s), list}, operations);

    EXPECT_EQ(badMode.problem, CopyJobOutcome::Problem::ModeNotANumber);
    EXPECT_EQ(badMode.subject, u"x"_s);
    EXPECT_NE(badMode.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(list));

    const QString missing = path(u"data/cp.tmp.missing"_s);
    const CopyJobOutcome unreadable =
        runCopyJob({u"copy"_s, u"2"_s, path(u"to"_s), missing}, operations);

    EXPECT_EQ(unreadable.problem, CopyJobOutcome::Problem::UnreadableList);
    EXPECT_EQ(unreadable.subject, missing);
    EXPECT_TRUE(unreadable.systemText.contains(qt_error_string(ENOENT)))
        << unreadable.systemText.toStdString();
    EXPECT_NE(unreadable.exitCode(), 0);

    // With mode and list both absent, the list is what gets reported.
    const CopyJobOutcome noArguments = runCopyJob({u"copy"_s}, operations);
    EXPECT_EQ(noArguments.problem, CopyJobOutcome::Problem::UnreadableList);

    EXPECT_TRUE(operations.calls().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path(u"to"_s)));
}

TEST_F(CopyJobTest, ARelativePathRefusesTheWholeJob)
{
    struct Case {
        const char* what;
        QString mode;
        QStringList lines;
        QString folder;
        QString subject;
    };
    // The first relative line is the one named, "docs/b" and not "c". A "~" is not expanded, so it
    // counts as relative. The folder is reported after its slash is cut, "to/" as "to".
    const Case cases[] = {
        {"a relative line", u"2"_s, {u"/x/a"_s, u"docs/b"_s, u"c"_s}, path(u"to"_s), u"docs/b"_s},
        {"a line from the home folder", u"3"_s, {u"~/a"_s}, {}, u"~/a"_s},
        {"a line from the current folder", u"1"_s, {u"./a"_s}, path(u"to"_s), u"./a"_s},
        {"a relative folder", u"1"_s, {u"/x/a"_s}, u"to/"_s, u"to"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString list = writeList(c.lines);

        const CopyJobOutcome outcome = runCopyJob({u"copy"_s, c.mode, c.folder, list}, operations);

        EXPECT_EQ(outcome.problem, CopyJobOutcome::Problem::RelativePath);
        EXPECT_EQ(outcome.subject, c.subject);
        EXPECT_NE(outcome.exitCode(), 0);
        EXPECT_FALSE(QFile::exists(list));
    }
    EXPECT_TRUE(operations.calls().isEmpty());
    // Paths are checked before the target folder is made, so a refused job leaves no trace of it.
    EXPECT_FALSE(QFileInfo::exists(path(u"to"_s)));
}

} // namespace
