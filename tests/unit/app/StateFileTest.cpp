/*
 * Exercises the state file functions on real files in temporary directories: reading with a size
 * limit, opening for a stream, copying, and replacing. A replacement is written to a temporary
 * file that is then renamed over the target, so the target holds either the old or the new
 * content. The replacement tests run once for each Durability value. Plain helpers prepare and
 * inspect the files, so the functions under test are not checked by themselves. A kill can leave a
 * temporary file behind, which removeUnfinishedReplacements later finds by its name.
 */
#include "app/StateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

using namespace Qt::StringLiterals;
using veltrane::app::copyStateFile;
using veltrane::app::Durability;
using veltrane::app::openStateFile;
using veltrane::app::readStateFile;
using veltrane::app::removeUnfinishedReplacements;
using veltrane::app::ReplacingFile;
using veltrane::app::writeStateFile;

namespace {

// The permission bits of the file, or -1 when stat fails.
int modeOf(const QString& path)
{
    // The word struct is needed because the function stat hides the type of the same name. The
    // call follows links, so tests that care about a link check isSymLink separately.
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return -1;
    }
    // Drops the file type but keeps the set-id and sticky bits, so a comparison with 0600 also
    // fails when one of those is set.
    return static_cast<int>(info.st_mode & 07777);
}

// Sets the mode after writing, so it is exact whatever the umask is, and even a read-only mode
// works. The fatal assertions need a void function and leave only this helper; the calling test
// goes on.
void writePlainFile(const QString& path, const QByteArray& bytes, mode_t mode)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

QByteArray contentOf(const QString& path)
{
    // A file that cannot be opened looks the same as an empty one. Where that matters, tests also
    // check modeOf, which gives -1 for a missing file.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Both ways of replacing a file give the same files; they differ only in waiting for the device.
class WriteStateFile : public ::testing::TestWithParam<Durability> {};

INSTANTIATE_TEST_SUITE_P(Durabilities, WriteStateFile,
                         ::testing::Values(Durability::Synced, Durability::CrashSafe),
                         [](const ::testing::TestParamInfo<Durability>& test) {
                             // The names become part of the test names and must differ. A third
                             // Durability value would need its own name here.
                             return test.param == Durability::Synced ? "Synced" : "CrashSafe";
                         });

TEST_P(WriteStateFile, CreatesOwnerOnlyFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"state"_s);

    ASSERT_TRUE(writeStateFile(path, "first\r\n", GetParam()));
    EXPECT_EQ(contentOf(path), QByteArray("first\r\n"));
    EXPECT_EQ(modeOf(path), 0600);
    // Nothing but the target is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{u"state"_s});
}

TEST_P(WriteStateFile, ReplacesAnOlderFileAndTightensPermissions)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"state"_s);
    // The 0400 round shows that the old file need not be writable: a rename needs write permission
    // on the folder only. The old text is longer than the new one, so a tail left by overwriting
    // in place would show.
    for (const mode_t oldMode : {mode_t{0644}, mode_t{0666}, mode_t{0400}}) {
        SCOPED_TRACE(oldMode);
        writePlainFile(path, "an older and longer content\n", oldMode);

        ASSERT_TRUE(writeStateFile(path, "new", GetParam()));
        EXPECT_EQ(contentOf(path), QByteArray("new"));
        EXPECT_EQ(modeOf(path), 0600);
    }
}

TEST_P(WriteStateFile, EmptyContentGivesEmptyFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"state"_s);
    writePlainFile(path, "old", 0644);

    ASSERT_TRUE(writeStateFile(path, {}, GetParam()));
    EXPECT_EQ(contentOf(path), QByteArray());
    // Shows that the file exists and was replaced, since the empty content alone would also fit a
    // missing file.
    EXPECT_EQ(modeOf(path), 0600);
}

TEST_P(WriteStateFile, FailsCleanlyWhenTheTargetCannotBeWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    ASSERT_TRUE(root.mkdir(u"folder"_s));
    writePlainFile(root.filePath(u"folder/kept"_s), "kept", 0644);
    writePlainFile(root.filePath(u"plain"_s), "plain", 0644);

    struct Case {
        const char* name;
        QString target;
    };
    // The failures arise in different places: a missing folder is not created, a file cannot be
    // renamed over a folder, and a plain file cannot contain another.
    const Case cases[] = {
        {"FolderMissing", u"missing/state"_s},
        {"NestedFolderMissing", u"missing/deeper/state"_s},
        {"TargetIsAFolder", u"folder"_s},
        {"ParentIsAFile", u"plain/state"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(writeStateFile(root.filePath(c.target), "data", GetParam()));
    }

    // Nothing was created or changed.
    const auto all = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden;
    // Hidden entries are listed too, so a temporary file with a leading dot would not go
    // unnoticed.
    EXPECT_EQ(root.entryList(all, QDir::Name), (QStringList{u"folder"_s, u"plain"_s}));
    EXPECT_EQ(QDir(root.filePath(u"folder"_s)).entryList(all), QStringList{u"kept"_s});
    EXPECT_EQ(contentOf(root.filePath(u"plain"_s)), QByteArray("plain"));
    EXPECT_EQ(contentOf(root.filePath(u"folder/kept"_s)), QByteArray("kept"));
}

TEST_P(WriteStateFile, ReplacesALinkAtTheTargetAndLeavesWhatItPointsTo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString elsewhere = dir.filePath(u"elsewhere"_s);
    writePlainFile(elsewhere, "not ours", 0644);
    const QString path = dir.filePath(u"options"_s);
    ASSERT_TRUE(QFile::link(elsewhere, path));

    // Renaming replaces the link itself. Opening the target for writing would follow the link and
    // change the other file.
    ASSERT_TRUE(writeStateFile(path, "ours", GetParam()));

    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(contentOf(path), QByteArray("ours"));
    EXPECT_EQ(contentOf(elsewhere), QByteArray("not ours"));
    EXPECT_EQ(modeOf(elsewhere), 0644);
}

// The program killed between writing a state file's temporary file and renaming it.
TEST_P(WriteStateFile, AKilledWriteLeavesATemporaryFileThatTheNextStartRemoves)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"options"_s);
    writePlainFile(path, "old", 0600);

    // The write runs in a child process because SIGKILL ends a process without running
    // destructors, which is what leaves the temporary file behind.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must never leave this block. It would go on with the remaining tests, and its copy
    // of dir would delete the folder the parent still uses; _exit skips destructors and exit
    // handlers.
    if (child == 0) {
        ReplacingFile file(path, GetParam());
        if (file.open() && file.write("half"))
            ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // False when open or write failed, because the child then reaches _exit(1) without the signal.
    ASSERT_TRUE(WIFSIGNALED(status));
    const auto all = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    // The old file and the temporary one. Without the second, the removal below would have nothing
    // to prove.
    ASSERT_EQ(QDir(dir.path()).entryList(all).size(), 2);

    // One name is the beginning of the other, so names have to be matched up to the dot. The state
    // file itself has no suffix and stays.
    removeUnfinishedReplacements(dir.path(), {u"options"_s, u"option"_s});

    EXPECT_EQ(QDir(dir.path()).entryList(all), QStringList{u"options"_s});
    EXPECT_EQ(contentOf(path), QByteArray("old"));
}

// A crash-safe replacement names its temporary file just before renaming it over the target; a
// kill between the two steps leaves it behind.
TEST(RemoveUnfinishedReplacements, RemovesTheTemporaryFilesOfStateFilesOnly)
{
    QTemporaryDir root;
    ASSERT_TRUE(writeStateFile(root.filePath(u"cp.r.1"_s), "old", Durability::CrashSafe));
    // The suffix may be digits alone. No file called id exists here, so removal must not depend on
    // the target being there.
    for (const QString& name : {u"cp.r.1.Ab3xY9"_s, u"id.000000"_s})
        writePlainFile(root.filePath(name), "unfinished", 0600);
    // Names that only look like one stay.
    const QStringList others{u"cp.r.1.ab-123"_s, u"cp.r.1.abc12"_s, u"notes.AbC123"_s,
                             u"id.AbC1234"_s, u"cp.r.1.Ab3xY9.Zz9yX8"_s};
    // In order, these have a hyphen in the suffix, a suffix of five characters, a name that is not
    // asked for, a suffix of seven characters, and a second suffix after a first.
    for (const QString& name : others)
        writePlainFile(root.filePath(name), "other", 0600);

    removeUnfinishedReplacements(root.path(), {u"cp.r.1"_s, u"id"_s});
    QStringList expected = others + QStringList{u"cp.r.1"_s};
    // The folder is listed by name, so the expected list has to be sorted as well.
    expected.sort();
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    EXPECT_EQ(contentOf(root.filePath(u"cp.r.1"_s)), "old");
}

TEST(ReadStateFile, ReadsWholeFilesUpToTheLimit)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"state"_s);
    // Larger than one read chunk, so that the limit is checked across chunks.
    QByteArray bytes(100'000, 'a');
    // A zero byte in the middle would cut the content short if it were handled as a C string.
    bytes[1234] = '\0';
    writePlainFile(path, bytes, 0600);

    struct Case {
        qint64 maxBytes;
        bool loads;
    };
    // The limit is inclusive: 100000 bytes load with a limit of 100000 but not with 99999. A file
    // that is too large gives nothing, not its beginning, and -1 does not mean unlimited.
    const Case cases[] = {
        {bytes.size(), true},
        {bytes.size() + 1, true},
        {1'000'000'000, true},
        {bytes.size() - 1, false},
        {0, false},
        {-1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxBytes);
        const std::optional<QByteArray> read = readStateFile(path, c.maxBytes);
        ASSERT_EQ(read.has_value(), c.loads);
        if (read) {
            EXPECT_EQ(*read, bytes);
        }
    }
}

TEST(ReadStateFile, EmptyFileIsNotMissing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"state"_s);
    writePlainFile(path, {}, 0600);

    // An optional without a value never equals an empty array, so this tells an empty file from a
    // missing one, and a limit of 0 still admits it.
    EXPECT_EQ(readStateFile(path, 0), QByteArray());
    EXPECT_EQ(readStateFile(path, 10), QByteArray());
}

TEST(ReadStateFile, GivesNothingForWhatIsNotARegularFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    ASSERT_TRUE(root.mkdir(u"folder"_s));
    // Opening a FIFO for reading would block until a writer shows up.
    ASSERT_EQ(::mkfifo(QFile::encodeName(root.filePath(u"fifo"_s)).constData(), 0600), 0);
    // A link is not followed, even to a regular file.
    writePlainFile(root.filePath(u"plain"_s), "plain", 0600);
    ASSERT_TRUE(QFile::link(root.filePath(u"plain"_s), root.filePath(u"link"_s)));
    ASSERT_TRUE(QFile::link(root.filePath(u"fifo"_s), root.filePath(u"link to fifo"_s)));
    ASSERT_TRUE(QFile::link(u"/dev/zero"_s, root.filePath(u"link to device"_s)));

    // Reading the plain file with the same limit works, so the refusals below come from the kind
    // of file.
    ASSERT_EQ(readStateFile(root.filePath(u"plain"_s), 1024), QByteArray("plain"));
    for (const QString& name : {u"missing"_s, u"folder"_s, u"fifo"_s, u"link"_s, u"link to fifo"_s,
                                u"link to device"_s}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(readStateFile(root.filePath(name), 1024), std::nullopt);
    }
    // The device itself, without a link: reading it would never reach an end.
    EXPECT_EQ(readStateFile(u"/dev/zero"_s, 1024), std::nullopt);
}

TEST(CopyStateFile, CopiesAnyFileChunkByChunkAndReplacesALinkAtTheTarget)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Several copy chunks and a part of one, with every byte value.
    QByteArray bytes(1'000'003, '\0');
    // 7 and 256 share no factor, so any 256 neighbouring positions hold every byte value once.
    // Position 37, for example, gets 259 % 256 = 3.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 % 256);
    const QString from = dir.filePath(u"from"_s);
    writePlainFile(from, bytes, 0644);
    const QString elsewhere = dir.filePath(u"elsewhere"_s);
    writePlainFile(elsewhere, "not ours", 0644);
    const QString to = dir.filePath(u"to"_s);
    ASSERT_TRUE(QFile::link(elsewhere, to));

    ASSERT_TRUE(copyStateFile(from, to, Durability::Synced));

    EXPECT_FALSE(QFileInfo(to).isSymLink());
    EXPECT_EQ(contentOf(to), bytes);
    // The source has 0644; the copy gets the owner-only mode of a state file, not the mode of its
    // source.
    EXPECT_EQ(modeOf(to), 0600);
    EXPECT_EQ(contentOf(from), bytes);
    EXPECT_EQ(contentOf(elsewhere), QByteArray("not ours"));
    EXPECT_EQ(QDir(dir.path())
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
              (QStringList{u"elsewhere"_s, u"from"_s, u"to"_s}));
}

// Opening for a stream and copying take only a regular file, as reading a whole one does.
TEST(OpenStateFile, OpenAndCopyTakeNothingButARegularFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    ASSERT_TRUE(root.mkdir(u"folder"_s));
    ASSERT_EQ(::mkfifo(QFile::encodeName(root.filePath(u"fifo"_s)).constData(), 0600), 0);
    writePlainFile(root.filePath(u"plain"_s), "plain", 0600);
    ASSERT_TRUE(QFile::link(root.filePath(u"plain"_s), root.filePath(u"link"_s)));
    ASSERT_TRUE(QFile::link(root.filePath(u"fifo"_s), root.filePath(u"link to fifo"_s)));
    const QString target = root.filePath(u"target"_s);
    // Existing content in the target shows that a refused copy does not empty or replace it.
    writePlainFile(target, "kept", 0600);

    QFile plain;
    ASSERT_TRUE(openStateFile(plain, root.filePath(u"plain"_s)));
    EXPECT_EQ(plain.readAll(), QByteArray("plain"));
    for (const QString& path :
         {root.filePath(u"missing"_s), root.filePath(u"folder"_s), root.filePath(u"fifo"_s),
          root.filePath(u"link"_s), root.filePath(u"link to fifo"_s), u"/dev/zero"_s}) {
        SCOPED_TRACE(path.toStdString());
        // A new object for each path, so isOpen below speaks of this attempt alone.
        QFile file;
        EXPECT_FALSE(openStateFile(file, path));
        EXPECT_FALSE(file.isOpen());
        EXPECT_FALSE(copyStateFile(path, target, Durability::Synced));
        EXPECT_EQ(contentOf(target), QByteArray("kept"));
    }
    // QDir::System is needed for the FIFO to be listed at all. The list also shows that the
    // refused copies left no temporary file.
    EXPECT_EQ(root.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                             QDir::Name),
              (QStringList{u"fifo"_s, u"folder"_s, u"link"_s, u"link to fifo"_s, u"plain"_s,
                           u"target"_s}));
}

} // namespace
