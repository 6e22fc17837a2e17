/*
 * Runs real copies, moves and deletes in temporary folders and compares the trees before and
 * after. The transfer reaches the system through FaultyCalls, which passes calls on unless a test
 * has set a failure, so another file system, a full disk, refused permissions or a kill can be
 * staged. RecordingObserver collects progress and errors and answers them as the test has chosen.
 * Both keep their state from one run to the next, so loops either clear what they check or make
 * their own. The last part covers the log of temporary names and the making of folder paths.
 */
#include "files/FileTransfer.h"

#include "FileTree.h"
#include "files/TemporaryFileRegister.h"

#include <QList>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <utility>

using namespace Qt::StringLiterals;
using namespace veltrane::files;
using namespace veltrane::files::test;

namespace veltrane::files {

// GoogleTest finds this printer through the namespace of its argument, so it has to stand in the
// namespace of TransferError and not in the unnamed one below.
void PrintTo(const TransferError& error, std::ostream* out)
{
    *out << error.path.toStdString() << " problem " << static_cast<int>(error.problem) << " code "
         << error.code;
}

} // namespace veltrane::files

namespace {

// Stands in for the progress window: it keeps the last progress, every path named and every error.
// A cancel, once requested, stays requested, so an observer that has cancelled cannot serve
// another run.
class RecordingObserver final : public TransferObserver {
public:
    void progress(const TransferProgress& progress) override
    {
        last = progress;
        paths.insert(progress.currentPath);
        // Compared with the count of the previous report before that is overwritten. One drop
        // leaves the flag false for good, even if later counts rise again.
        itemsDoneNeverFell = itemsDoneNeverFell && progress.itemsDone >= m_itemsDone;
        m_itemsDone = progress.itemsDone;
        if (cancelWhen && cancelWhen(progress))
            m_cancel = true;
    }
    ErrorAnswer error(const TransferError& error) override
    {
        errors.append(error);
        return answer;
    }
    bool cancelRequested() override { return m_cancel; }

    // Skip lets a transfer go on after an error, which most tests here need in order to see what
    // happens to the remaining items.
    ErrorAnswer answer = ErrorAnswer::Skip;
    // Asked at each progress report; an unset function means the test does not cancel this way.
    std::function<bool(const TransferProgress&)> cancelWhen;
    QList<TransferError> errors;
    TransferProgress last;
    QSet<QString> paths;
    bool itemsDoneNeverFell = true;

private:
    bool m_cancel = false;
    qint64 m_itemsDone = 0;
};

// The path an open descriptor stands for, with a transfer's temporary name shown as "<temp>".
QString pathOf(int fd)
{
    // Linux shows each open descriptor as a link under /proc/self/fd, and its target is a path
    // with all links resolved. Temporary names differ from run to run, so they are replaced to
    // make the events comparable.
    const QString path = QFileInfo(u"/proc/self/fd/"_s + QString::number(fd)).symLinkTarget();
    const qsizetype slash = path.lastIndexOf(u'/');
    return isTransferTemporaryName(QStringView(path).sliced(slash + 1))
               ? path.left(slash + 1) + u"<temp>"_s
               : path;
}

// Renames fail as between two file systems when `crossDevice` is set; the write call number
// `failingWrite` (counted from 1) fails as on a full disk, and the one numbered `killingWrite`
// kills the process as a power cut or a kill would stop it; removing an item named `busyName`
// fails as for a mount point; with `refuseModes` permissions are refused as FAT refuses them.
// Syncs and removals are noted in `events`, in order.
class FaultyCalls final : public FileSystemCalls {
public:
    // The calls return an error code, 0 for success, instead of setting errno. With the flag set
    // every rename through here fails, whichever folders are involved, and that drives a move into
    // copying and deleting.
    int renameItem(int fromFolder, const char* from, int toFolder, const char* to) override
    {
        return crossDevice ? EXDEV : FileSystemCalls::renameItem(fromFolder, from, toFolder, to);
    }
    int removeItem(int folder, const char* name, int flags) override
    {
        // Noted before the attempt, so a removal that fails appears in the events as well. The
        // name is relative to the open folder and carries no path.
        events.append(u"remove "_s + QString::fromUtf8(name));
        return busyName == name ? EBUSY : FileSystemCalls::removeItem(folder, name, flags);
    }
    int writeData(int fd, const char* data, std::size_t size) override
    {
        // The count runs over all files written through this object and starts at 1, so the
        // default 0 of both fields hits no write. The process dies before the numbered chunk is
        // written.
        if (++m_writes == killingWrite)
            ::raise(SIGKILL);
        return m_writes == failingWrite ? ENOSPC : FileSystemCalls::writeData(fd, data, size);
    }
    int changeMode(int fd, mode_t mode) override
    {
        return refuseModes ? EPERM : FileSystemCalls::changeMode(fd, mode);
    }
    int syncItem(int fd) override
    {
        events.append(u"sync "_s + pathOf(fd));
        return FileSystemCalls::syncItem(fd);
    }

    bool crossDevice = false;
    int failingWrite = 0;
    int killingWrite = 0;
    bool refuseModes = false;
    QByteArray busyName;
    QStringList events;

private:
    int m_writes = 0;
};

// The error a test expects. A code of 0 goes with refusals the transfer decides itself, and an
// errno value with TransferProblem::System.
struct Expected {
    QString path;
    TransferProblem problem;
    int code;
};

bool operator==(const TransferError& error, const Expected& expected)
{
    return error.path == expected.path && error.problem == expected.problem &&
           error.code == expected.code;
}

// Lets GoogleTest print the expected side in the same form PrintTo uses for the real error, so the
// two can be compared in a failure message.
std::ostream& operator<<(std::ostream& out, const Expected& expected)
{
    return out << expected.path.toStdString() << " problem " << static_cast<int>(expected.problem)
               << " code " << expected.code;
}

// Folders, names with blanks, quotes and Cyrillic letters, an empty folder, links inside and
// out of the tree, one of them dangling.
const Tree sample{
    {u"a b.txt"_s, u"blank"_s},
    {u"папка/файл \"1\".txt"_s, u"кириллица"_s},
    {u"папка/it's/deep.txt"_s, u"deep"_s},
    {u"папка/empty"_s, FolderMark},
    {u"папка/to-file"_s, link(u"файл \"1\".txt"_s)},
    {u"папка/dangling"_s, link(u"/nowhere/at/all"_s)},
};

// Gives each test a fresh temporary folder with an empty "src" and "dst" side by side, on one file
// system, so that a plain move can rename.
class FileTransferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(src()));
        ASSERT_TRUE(QDir().mkpath(dst()));
    }

    QString path(const QString& relative) const { return m_dir.filePath(relative); }
    // Without an argument this is the folder itself, with no trailing slash, since tests compare
    // and join these paths as text.
    QString src(const QString& relative = {}) const
    {
        return relative.isEmpty() ? path(u"src"_s) : path(u"src/"_s + relative);
    }
    QString dst(const QString& relative = {}) const
    {
        return relative.isEmpty() ? path(u"dst"_s) : path(u"dst/"_s + relative);
    }

    // Makes a new FileTransfer for each call but hands it the same observer and calls. Errors,
    // events and the count of writes therefore add up over several runs in one test.
    TransferResult run(Operation operation, const QStringList& sources, const QString& target)
    {
        FileTransfer transfer(observer, &calls);
        return transfer.run(operation, sources, target);
    }

    QTemporaryDir m_dir;
    RecordingObserver observer;
    FaultyCalls calls;
};

TEST_F(FileTransferTest, CopyRecreatesFoldersLinksAndNamesAndKeepsTheSources)
{
    ASSERT_TRUE(makeTree(src(), sample));
    // Opening a pipe for reading waits until someone writes to it, so a copy that treated it as a
    // file would hang. It has to be made anew at the target, which the last check confirms by its
    // type.
    ASSERT_EQ(::mkfifo(src(u"pipe"_s).toUtf8().constData(), 0600), 0);
    const Tree before = treeOf(src());

    const TransferResult result =
        run(Operation::Copy, {src(u"a b.txt"_s), src(u"папка"_s), src(u"pipe"_s)}, dst());

    EXPECT_EQ(result.errors, 0);
    EXPECT_FALSE(result.cancelled);
    EXPECT_TRUE(observer.errors.isEmpty());
    EXPECT_EQ(treeOf(dst()), before);
    EXPECT_EQ(treeOf(src()), before);
    EXPECT_TRUE(S_ISFIFO(statOf(dst(u"pipe"_s)).st_mode));
}

TEST_F(FileTransferTest, MoveWithinOneFileSystemRenamesEachSource)
{
    ASSERT_TRUE(makeTree(src(), sample));
    const Tree before = treeOf(src());
    // The inode number stays the same when a folder is renamed and changes when its files are
    // copied. Comparing it deep inside the tree shows that the folder went over in one piece.
    const ino_t deepFile = statOf(src(u"папка/it's/deep.txt"_s)).st_ino;

    const TransferResult result = run(Operation::Move, {src(u"a b.txt"_s), src(u"папка"_s)}, dst());

    EXPECT_EQ(result.errors, 0);
    EXPECT_EQ(treeOf(dst()), before);
    EXPECT_TRUE(treeOf(src()).isEmpty());
    EXPECT_EQ(statOf(dst(u"папка/it's/deep.txt"_s)).st_ino, deepFile);
}

TEST_F(FileTransferTest, CopyAndCrossDeviceMoveKeepRightsTimesAndLinks)
{
    struct Case {
        const char* what;
        Operation operation;
        bool crossDevice;
    };
    const Case cases[] = {
        {"copy", Operation::Copy, false},
        {"move to another file system", Operation::Move, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString from = path(QString::fromUtf8(c.what) + u" from"_s);
        const QString to = path(QString::fromUtf8(c.what) + u" to"_s);
        ASSERT_TRUE(makeTree(from, sample));
        // Only root may take an item out of a read-only folder.
        const Tree locked = c.operation == Operation::Copy
                                ? Tree{{u"папка/locked/inside.txt"_s, u"in"_s}}
                                : Tree{{u"папка/locked"_s, FolderMark}};
        // For a copy the locked folder holds a file, so its rights of 0555 may be set at the
        // target only after that file is inside. Set earlier, they would stop an ordinary user's
        // copy from filling the folder.
        ASSERT_TRUE(makeTree(from, locked));
        ASSERT_TRUE(QDir().mkpath(to));
        ASSERT_EQ(::chmod((from + u"/a b.txt"_s).toUtf8().constData(), 0640), 0);
        ASSERT_EQ(::chmod((from + u"/папка/it's/deep.txt"_s).toUtf8().constData(), 0751), 0);
        ASSERT_EQ(::chmod((from + u"/папка/locked"_s).toUtf8().constData(), 0555), 0);
        ASSERT_EQ(::chmod((from + u"/папка"_s).toUtf8().constData(), 0750), 0);
        // The order matters only in that the loop after the run walks it again. Files, a link and
        // folders are all in the list, and a folder's time is easily lost because every item made
        // inside changes it.
        const QStringList timed{u"a b.txt"_s,      u"папка/it's/deep.txt"_s, u"папка/to-file"_s,
                                u"папка/locked"_s, u"папка/it's"_s,          u"папка"_s};
        // Each name gets its own time, 1000 seconds apart: the first 1'000'001'000, the sixth
        // 1'000'006'000. A time copied to the wrong item would therefore show.
        time_t time = 1'000'000'000;
        for (const QString& name : timed)
            ASSERT_TRUE(setTime(from + u'/' + name, time += 1000));
        const Tree before = treeOf(from);

        // The calls object is shared by the cases, so the flag has to be set for each of them and
        // not only for the move.
        calls.crossDevice = c.crossDevice;
        const TransferResult result =
            run(c.operation, {from + u"/a b.txt"_s, from + u"/папка"_s}, to);

        EXPECT_EQ(result.errors, 0);
        EXPECT_EQ(treeOf(to), before);
        EXPECT_EQ(treeOf(from).isEmpty(), c.operation == Operation::Move);
        // The mask drops the file type bits that st_mode also holds and leaves the rights to
        // compare.
        EXPECT_EQ(statOf(to + u"/a b.txt"_s).st_mode & 07777, 0640U);
        EXPECT_EQ(statOf(to + u"/папка/it's/deep.txt"_s).st_mode & 07777, 0751U);
        EXPECT_EQ(statOf(to + u"/папка/locked"_s).st_mode & 07777, 0555U);
        EXPECT_EQ(statOf(to + u"/папка"_s).st_mode & 07777, 0750U);
        // Starts the sequence again, so each name is expected to have the time it was given before
        // the run.
        time = 1'000'000'000;
        for (const QString& name : timed)
            EXPECT_EQ(statOf(to + u'/' + name).st_mtim.tv_sec, time += 1000) << name.toStdString();
        // Without write permission the temporary folder could not be emptied at the end by an
        // ordinary user. After a copy the source folder is locked too and needs the same.
        ASSERT_EQ(::chmod((to + u"/папка/locked"_s).toUtf8().constData(), 0755), 0);
        if (c.operation == Operation::Copy) {
            ASSERT_EQ(::chmod((from + u"/папка/locked"_s).toUtf8().constData(), 0755), 0);
        }
    }
}

TEST_F(FileTransferTest, MoveToAnotherRealFileSystemCopiesAndDeletes)
{
    QTemporaryDir memory(u"/dev/shm/veltrane-test-XXXXXX"_s);
    // The second file system must really be another one, or the move would be a rename and prove
    // nothing. Where /dev/shm is absent or lies on the same device, the test is skipped.
    if (!memory.isValid() || statOf(memory.path()).st_dev == statOf(dst()).st_dev)
        GTEST_SKIP() << "no second file system beside the temporary folder";
    ASSERT_TRUE(makeTree(memory.path(), sample));
    ASSERT_TRUE(setTime(memory.filePath(u"a b.txt"_s), 1'200'000'000));
    const Tree before = treeOf(memory.path());

    // No failure is set here: the rename is refused by the system itself, which checks that the
    // staged EXDEV in the other tests leads down the same road.
    const TransferResult result =
        run(Operation::Move, {memory.filePath(u"a b.txt"_s), memory.filePath(u"папка"_s)}, dst());

    EXPECT_EQ(result.errors, 0);
    EXPECT_EQ(treeOf(dst()), before);
    EXPECT_TRUE(treeOf(memory.path()).isEmpty());
    EXPECT_EQ(statOf(dst(u"a b.txt"_s)).st_mtim.tv_sec, 1'200'000'000);
}

TEST_F(FileTransferTest, ExistingFilesAreReplacedAndFoldersMerged)
{
    struct Case {
        const char* what;
        Operation operation;
        bool crossDevice;
    };
    const Case cases[] = {
        {"copy", Operation::Copy, false},
        {"move", Operation::Move, false},
        {"move to another file system", Operation::Move, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString from = path(QString::fromUtf8(c.what) + u" from"_s);
        const QString to = path(QString::fromUtf8(c.what) + u" to"_s);
        ASSERT_TRUE(makeTree(from, sample));
        // The target holds something in the way of a file, a file deep in a folder and both links:
        // once a plain file stands where a link goes, once a link with another target. "keep.txt"
        // has no counterpart in the source.
        ASSERT_TRUE(makeTree(to, {{u"a b.txt"_s, u"old"_s},
                                  {u"папка/keep.txt"_s, u"kept"_s},
                                  {u"папка/it's/deep.txt"_s, u"old deep"_s},
                                  {u"папка/to-file"_s, u"a file where the link goes"_s},
                                  {u"папка/dangling"_s, link(u"elsewhere"_s)}}));
        const Tree sources = treeOf(from);
        Tree expected = sources;
        // Merging means the target ends as the source tree plus what was only there before, here
        // the one kept file.
        expected.insert(u"папка/keep.txt"_s, u"kept"_s);

        calls.crossDevice = c.crossDevice;
        const TransferResult result =
            run(c.operation, {from + u"/a b.txt"_s, from + u"/папка"_s}, to);

        EXPECT_EQ(result.errors, 0);
        EXPECT_EQ(treeOf(to), expected);
        // A merging move cannot rename the top folder over a filled one, yet must still leave no
        // emptied folders behind in the source.
        EXPECT_EQ(treeOf(from), c.operation == Operation::Copy ? sources : Tree());
    }
}

TEST_F(FileTransferTest, FailedCopyKeepsTheReplacedFileAndTheSource)
{
    ASSERT_TRUE(makeTree(dst(), {{u"big"_s, u"old big"_s}, {u"small"_s, u"old small"_s}}));
    // One byte per letter makes "big" exactly three chunks, so the second write falls in the
    // middle of the file. "small" comes after it and shows that the transfer goes on.
    ASSERT_TRUE(makeTree(src(), {{u"big"_s, QString(3 * FileTransfer::ChunkSize, u'b')},
                                 {u"small"_s, u"new small"_s}}));
    const Tree sources = treeOf(src());
    calls.crossDevice = true;
    calls.failingWrite = 2; // the second chunk of "big"

    const TransferResult result = run(Operation::Move, {src(u"big"_s), src(u"small"_s)}, dst());

    EXPECT_EQ(result.errors, 1);
    EXPECT_FALSE(result.cancelled);
    ASSERT_EQ(observer.errors.size(), 1);
    // A failed write is reported for the target's final path, not for the source and not for the
    // temporary name it was written under.
    EXPECT_EQ(observer.errors.first(), (Expected{dst(u"big"_s), TransferProblem::System, ENOSPC}));
    EXPECT_EQ(observer.errors.first().systemText(), qt_error_string(ENOSPC));
    // No temporary file is left beside the targets.
    EXPECT_EQ(treeOf(dst()), (Tree{{u"big"_s, u"old big"_s}, {u"small"_s, u"new small"_s}}));
    // "small" was moved and is gone from here, while "big" stays, because a source is deleted only
    // after its copy succeeded.
    EXPECT_EQ(treeOf(src()), (Tree{{u"big"_s, sources.value(u"big"_s)}}));
}

TEST_F(FileTransferTest, ItemsIntoOrOntoThemselvesAreRefusedAndLeftAlone)
{
    ASSERT_TRUE(makeTree(src(), {{u"X/sub/deeper/f"_s, u"f"_s}, {u"file"_s, u"content"_s}}));
    // The link lies beside "src", so the tree compared below does not contain it.
    ASSERT_EQ(::symlink(src(u"X/sub"_s).toUtf8().constData(),
                        path(u"link-to-sub"_s).toUtf8().constData()),
              0);
    const Tree before = treeOf(src());
    struct Case {
        const char* what;
        Operation operation;
        QString source;
        QString target;
        TransferProblem problem;
    };
    // The same item is recognised however its path is written: "X/sub/../.." is "src" again and
    // "X/../file" is the file in it. Merging a folder into itself or copying into a folder below
    // it could go on without end, so these are refused first.
    const Case cases[] = {
        {"copy a folder into itself", Operation::Copy, src(u"X"_s), src(u"X"_s),
         TransferProblem::IntoItself},
        {"copy a folder below itself", Operation::Copy, src(u"X"_s), src(u"X/sub/deeper"_s),
         TransferProblem::IntoItself},
        {"move a folder below itself", Operation::Move, src(u"X"_s), src(u"X/sub"_s),
         TransferProblem::IntoItself},
        {"copy below itself through a link", Operation::Copy, src(u"X"_s), path(u"link-to-sub"_s),
         TransferProblem::IntoItself},
        {"copy a folder onto itself", Operation::Copy, src(u"X"_s), src(),
         TransferProblem::OntoItself},
        {"copy a file onto itself", Operation::Copy, src(u"file"_s), src(),
         TransferProblem::OntoItself},
        {"move a file onto itself", Operation::Move, src(u"file"_s), src(),
         TransferProblem::OntoItself},
        {"move a file onto itself by another path", Operation::Move, src(u"X/../file"_s),
         src(u"X/sub/../.."_s), TransferProblem::OntoItself},
        {"copy the root folder", Operation::Copy, u"/"_s, dst(), TransferProblem::RootFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        observer.errors.clear();

        const TransferResult result = run(c.operation, {c.source}, c.target);

        EXPECT_EQ(result.errors, 1);
        ASSERT_EQ(observer.errors.size(), 1);
        // The code is 0 because the transfer refuses by its own check, before a system call has
        // failed. The path is given as the caller wrote it.
        EXPECT_EQ(observer.errors.first(), (Expected{c.source, c.problem, 0}));
        EXPECT_EQ(treeOf(src()), before);
        EXPECT_TRUE(treeOf(dst()).isEmpty());
    }
}

TEST_F(FileTransferTest, ErrorsNameThePathAndTheRestGoesOn)
{
    ASSERT_TRUE(makeTree(src(), {{u"a"_s, u"a"_s},
                                 {u"folder/f"_s, u"f"_s},
                                 {u"file"_s, u"file"_s},
                                 {u"plain"_s, u"not a folder"_s}}));
    // Each name exists at the target with the other type: "folder" is a file there, and "file" is
    // a folder. Neither may be replaced, unlike a file by a file.
    ASSERT_TRUE(makeTree(dst(), {{u"folder"_s, u"a file"_s}, {u"file/inside"_s, u"i"_s}}));
    struct Case {
        const char* what;
        QString source;
        QString target;
        Expected error;
    };
    const Case cases[] = {
        {"missing source",
         src(u"missing"_s),
         dst(),
         {src(u"missing"_s), TransferProblem::System, ENOENT}},
        {"empty source", QString(), dst(), {QString(), TransferProblem::System, ENOENT}},
        {"folder onto a file",
         src(u"folder"_s),
         dst(),
         {dst(u"folder"_s), TransferProblem::System, ENOTDIR}},
        {"file onto a folder",
         src(u"file"_s),
         dst(),
         {dst(u"file"_s), TransferProblem::System, EISDIR}},
        {"target below a file",
         src(u"a"_s),
         src(u"plain/sub"_s),
         {src(u"plain/sub"_s), TransferProblem::System, ENOTDIR}},
    };
    for (const Operation operation : {Operation::Copy, Operation::Move}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            observer.errors.clear();
            // A target folder that cannot be used ends the run for all sources with a single
            // error, so "a" must not arrive. In the other cases only the first source fails.
            const bool targetUsable = c.target == dst();

            const TransferResult result = run(operation, {c.source, src(u"a"_s)}, c.target);

            EXPECT_EQ(result.errors, 1);
            EXPECT_FALSE(result.cancelled);
            ASSERT_EQ(observer.errors.size(), 1);
            EXPECT_EQ(observer.errors.first(), c.error);
            // The item after the failing one is still done.
            EXPECT_EQ(QFile::exists(dst(u"a"_s)), targetUsable);
            // Puts the trees back for the next case: a moved "a" goes back to the source, a copied
            // one is removed. Otherwise the next case would find it at the target already.
            if (targetUsable && operation == Operation::Move) {
                ASSERT_TRUE(QFile::rename(dst(u"a"_s), src(u"a"_s)));
            } else if (targetUsable) {
                ASSERT_TRUE(QFile::remove(dst(u"a"_s)));
            }
        }
    }
}

TEST_F(FileTransferTest, FailureInsideAFolderKeepsThatFolderAndTheRestGoesOn)
{
    // One item in the middle of the folder fails, with a file beside it and a folder after it.
    // What must survive is that item and the folder holding it, and nothing else.
    const Tree folder{{u"d/a"_s, u"a"_s}, {u"d/busy"_s, u"busy"_s}, {u"d/sub/b"_s, u"b"_s}};
    const Tree moved{
        {u"d"_s, FolderMark}, {u"d/a"_s, u"a"_s}, {u"d/sub"_s, FolderMark}, {u"d/sub/b"_s, u"b"_s}};
    const Tree leftOver{{u"d"_s, FolderMark}, {u"d/busy"_s, u"busy"_s}};
    struct Case {
        const char* what;
        Operation operation;
        bool crossDevice;
        Tree target;
        QString errorPath;
        int code;
        Tree sourceAfter;
        Tree targetAfter;
    };
    Tree blockedTarget = moved;
    blockedTarget.insert(u"d/busy"_s, FolderMark);
    // Here the copy of "busy" succeeds and only removing its source fails, so the item ends up on
    // both sides rather than on neither.
    Tree copiedWhole = moved;
    copiedWhole.insert(u"d/busy"_s, u"busy"_s);
    const Case cases[] = {
        {"delete with an item that cannot be removed",
         Operation::Delete,
         false,
         {},
         u"from/d/busy"_s,
         EBUSY,
         leftOver,
         {}},
        {"move into a folder with a folder in the way",
         Operation::Move,
         false,
         {{u"d/busy"_s, FolderMark}},
         u"to/d/busy"_s,
         EISDIR,
         leftOver,
         blockedTarget},
        {"move to another file system with a source that cannot be removed",
         Operation::Move,
         true,
         {},
         u"from/d/busy"_s,
         EBUSY,
         leftOver,
         copiedWhole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(makeTree(root.filePath(u"from"_s), folder));
        ASSERT_TRUE(QDir().mkpath(root.filePath(u"to"_s)));
        ASSERT_TRUE(makeTree(root.filePath(u"to"_s), c.target));
        RecordingObserver watcher;
        FaultyCalls faults;
        faults.crossDevice = c.crossDevice;
        // Set for all cases, but it decides only the first and the last. In the second the folder
        // in the way already stops "busy" with EISDIR.
        faults.busyName = "busy";
        FileTransfer transfer(watcher, &faults);

        const TransferResult result =
            transfer.run(c.operation, {root.filePath(u"from/d"_s)}, root.filePath(u"to"_s));

        // "d" cannot be removed either while "busy" is inside it, but that follows from the first
        // error and is not reported as a second one.
        EXPECT_EQ(result.errors, 1);
        ASSERT_EQ(watcher.errors.size(), 1);
        EXPECT_EQ(watcher.errors.first(),
                  (Expected{root.filePath(c.errorPath), TransferProblem::System, c.code}));
        EXPECT_EQ(treeOf(root.filePath(u"from"_s)), c.sourceAfter);
        EXPECT_EQ(treeOf(root.filePath(u"to"_s)), c.targetAfter);
        // Failed items count as done too, so the progress reaches its total even after an error.
        EXPECT_EQ(watcher.last.itemsDone, watcher.last.itemsTotal);
        EXPECT_EQ(watcher.last.bytesDone, watcher.last.bytesTotal);
    }
}

TEST_F(FileTransferTest, UnreadableSourceIsReportedWhereRightsAreChecked)
{
    // Root may read a file whatever its rights say, so the expected EACCES would not come.
    if (::geteuid() == 0)
        GTEST_SKIP() << "rights are not checked for root";
    ASSERT_TRUE(makeTree(src(), {{u"secret"_s, u"s"_s}, {u"open"_s, u"o"_s}}));
    ASSERT_EQ(::chmod(src(u"secret"_s).toUtf8().constData(), 0), 0);

    const TransferResult result = run(Operation::Copy, {src(u"secret"_s), src(u"open"_s)}, dst());

    EXPECT_EQ(result.errors, 1);
    ASSERT_EQ(observer.errors.size(), 1);
    // A source that cannot be opened is reported under its own path, while a failed write
    // elsewhere in these tests names the target.
    EXPECT_EQ(observer.errors.first(),
              (Expected{src(u"secret"_s), TransferProblem::System, EACCES}));
    EXPECT_EQ(treeOf(dst()), (Tree{{u"open"_s, u"o"_s}}));
}

TEST_F(FileTransferTest, CancelEndsTheTransferWithoutHalfWrittenFiles)
{
    const QString big(3 * FileTransfer::ChunkSize, u'b');
    struct Case {
        const char* what;
        bool crossDevice;
        std::function<bool(const TransferProgress&)> cancelWhen;
        ErrorAnswer answer;
        Tree target;
    };
    // In all cases "1 missing" fails first and its old copy at the target stays. The cases differ
    // in how far the run gets after that: past "2 small", into "3 big", or no further at all.
    const Case cases[] = {
        {"cancel between files",
         false,
         [](const TransferProgress& p) { return p.itemsDone >= 1; },
         ErrorAnswer::Skip,
         {{u"1 missing"_s, u"old"_s}, {u"2 small"_s, u"small"_s}, {u"3 big"_s, u"old big"_s}}},
        {"cancel between the chunks of a file",
         false,
         [](const TransferProgress& p) {
             // "small" has 5 bytes, so the limit is reached once the first of the three chunks of
             // "3 big" is written. Its old version must then still stand at the target, with no
             // temporary file beside it.
             return p.bytesDone >= qint64(FileTransfer::ChunkSize) + 5;
         },
         ErrorAnswer::Skip,
         {{u"1 missing"_s, u"old"_s}, {u"2 small"_s, u"small"_s}, {u"3 big"_s, u"old big"_s}}},
        {"cancel as the answer to an error",
         false,
         {},
         ErrorAnswer::Cancel,
         {{u"1 missing"_s, u"old"_s}, {u"3 big"_s, u"old big"_s}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString from = path(QString::fromUtf8(c.what) + u" from"_s);
        const QString to = path(QString::fromUtf8(c.what) + u" to"_s);
        ASSERT_TRUE(makeTree(from, {{u"2 small"_s, u"small"_s}, {u"3 big"_s, big}}));
        ASSERT_TRUE(makeTree(to, {{u"1 missing"_s, u"old"_s}, {u"3 big"_s, u"old big"_s}}));
        // A new observer for each case, since the request to cancel is not withdrawn once made.
        RecordingObserver watcher;
        watcher.cancelWhen = c.cancelWhen;
        watcher.answer = c.answer;
        FileTransfer transfer(watcher);

        const TransferResult result = transfer.run(
            Operation::Copy,
            {from + u"/1 missing"_s, from + u"/2 small"_s, from + u"/3 big"_s, from + u"/4"_s}, to);

        EXPECT_TRUE(result.cancelled);
        // "4" does not exist either. A single error shows that the run ended before reaching it.
        EXPECT_EQ(result.errors, 1);
        EXPECT_EQ(watcher.errors.size(), 1);
        EXPECT_EQ(treeOf(to), c.target);
    }
}

TEST_F(FileTransferTest, DeleteRemovesTreesAndLinksButNotWhatLinksPointTo)
{
    ASSERT_TRUE(makeTree(path(u"outside"_s), {{u"kept.txt"_s, u"kept"_s}}));
    ASSERT_TRUE(makeTree(src(), sample));
    ASSERT_TRUE(makeTree(src(), {{u"папка/out"_s, link(path(u"outside"_s))},
                                 {u"link to folder"_s, link(path(u"outside"_s))},
                                 {u"link to file"_s, link(path(u"outside/kept.txt"_s))},
                                 {u"stays"_s, u"s"_s}}));
    // A folder without write permission keeps its entries, so an ordinary user cannot delete
    // "deep.txt" in it. Root can, which is why the checks below have two outcomes.
    ASSERT_EQ(::chmod(src(u"папка/it's"_s).toUtf8().constData(), 0500), 0);

    // The target is relative and would be refused for a copy or move; a delete does not look at
    // it.
    const TransferResult result = run(Operation::Delete,
                                      {src(u"папка"_s), src(u"link to folder"_s), src(u"missing"_s),
                                       src(u"link to file"_s), src(u"a b.txt"_s)},
                                      u"ignored"_s);

    EXPECT_EQ(result.errors, ::geteuid() == 0 ? 1 : 2);
    ASSERT_FALSE(observer.errors.isEmpty());
    // The sources are worked through in list order, so the missing one comes after any error
    // inside "папка".
    EXPECT_EQ(observer.errors.last(),
              (Expected{src(u"missing"_s), TransferProblem::System, ENOENT}));
    EXPECT_EQ(treeOf(path(u"outside"_s)), (Tree{{u"kept.txt"_s, u"kept"_s}}));
    if (::geteuid() == 0) {
        EXPECT_EQ(treeOf(src()), (Tree{{u"stays"_s, u"s"_s}}));
    } else {
        // Only the chain down to the locked file is left: "папка", "it's" and "deep.txt".
        // Everything else in "папка" is deleted, including the link out of the tree.
        EXPECT_EQ(treeOf(src()), (Tree{{u"stays"_s, u"s"_s},
                                       {u"папка"_s, FolderMark},
                                       {u"папка/it's"_s, FolderMark},
                                       {u"папка/it's/deep.txt"_s, u"deep"_s}}));
        ::chmod(src(u"папка/it's"_s).toUtf8().constData(), 0700);
    }
}

TEST_F(FileTransferTest, ProgressCountsEveryItemAndByteAndNamesTheCurrentOne)
{
    ASSERT_TRUE(makeTree(src(), sample));
    const Tree tree = treeOf(src());
    qint64 bytes = 0;
    for (auto it = tree.begin(); it != tree.end(); ++it) {
        // Only the content of plain files counts as bytes, in UTF-8: 5 for "blank", 18 for the
        // nine Cyrillic letters and 4 for "deep", 27 in all. Folders and links count as items with
        // no bytes.
        if (it.value() != FolderMark && !it.value().startsWith(u"-> "_s))
            bytes += it.value().toUtf8().size();
    }
    const QString moved = path(u"moved"_s);
    ASSERT_TRUE(QDir().mkpath(moved));
    struct Case {
        Operation operation;
        QString from;
        QString to;
        qint64 bytes;
    };
    // The cases build on each other and cannot be reordered: the copy leaves "src" for the move,
    // and the move fills the folder that the delete then empties. A delete reads no content, so
    // its byte total is 0.
    const Case cases[] = {
        {Operation::Copy, src(), dst(), bytes},
        {Operation::Move, src(), moved, bytes},
        {Operation::Delete, moved, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.operation));
        RecordingObserver watcher;
        FileTransfer transfer(watcher);

        transfer.run(c.operation, {c.from + u"/a b.txt"_s, c.from + u"/папка"_s}, c.to);

        // The total counts every item in the tree, folders and links included, although only two
        // sources were given: eight in this sample.
        EXPECT_EQ(watcher.last.itemsTotal, tree.size());
        EXPECT_EQ(watcher.last.itemsDone, tree.size());
        EXPECT_EQ(watcher.last.bytesTotal, c.bytes);
        EXPECT_EQ(watcher.last.bytesDone, c.bytes);
        EXPECT_TRUE(watcher.itemsDoneNeverFell);
        EXPECT_TRUE(watcher.paths.contains(c.from + u"/папка"_s));
        // A move on one file system renames the folder as a whole, so the names inside it need not
        // be reported. The counts above must still cover them.
        if (c.operation != Operation::Move) {
            EXPECT_TRUE(watcher.paths.contains(c.from + u"/папка/it's/deep.txt"_s));
        }
    }
}

TEST(TransferProgress, PermilleGoesByBytesElseByItems)
{
    struct Case {
        TransferProgress progress;
        int expected;
    };
    // The four numbers are items done and total, then bytes done and total. With 10 of 1000 bytes
    // the result is 10, not the 750 that 3 of 4 items would give. No totals give 0 instead of a
    // division by zero, 5 of 4 stops at 1000, and the last pair needs 64-bit arithmetic.
    const Case cases[] = {
        {{0, 0, 0, 0, {}}, 0},      {{1, 4, 0, 0, {}}, 250},
        {{3, 4, 10, 1000, {}}, 10}, {{4, 4, 1000, 1000, {}}, 1000},
        {{5, 4, 0, 0, {}}, 1000},   {{0, 0, 1LL << 40, 1LL << 41, {}}, 500},
    };
    for (const Case& c : cases)
        EXPECT_EQ(progressPermille(c.progress), c.expected)
            << c.progress.itemsDone << '/' << c.progress.itemsTotal << ' ' << c.progress.bytesDone
            << '/' << c.progress.bytesTotal;
}

// Makes `depth` nested folders named `name` below `root`, a file "leaf" in the last, through
// calls relative to each folder, so the whole path may be longer than the system takes at once.
bool makeDeepTree(const QString& root, const QByteArray& name, int depth)
{
    // O_PATH gives a handle that serves only as the starting point for the calls relative to it,
    // so the folders are not opened for reading.
    int folder = ::open(root.toUtf8().constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < depth && folder >= 0; ++i) {
        // The new folder is opened before its parent is closed. If making or opening it fails, -1
        // becomes the current folder and ends the loop.
        const int next = ::mkdirat(folder, name.constData(), 0700) == 0
                             ? ::openat(folder, name.constData(), O_PATH | O_DIRECTORY)
                             : -1;
        ::close(folder);
        folder = next;
    }
    if (folder < 0)
        return false;
    const int file = ::openat(folder, "leaf", O_WRONLY | O_CREAT | O_EXCL, 0600);
    ::close(folder);
    const bool written = file >= 0 && ::write(file, "deep", 4) == 4;
    // Closing -1 fails, so a file that could not be created gives false here as well as a short
    // write does.
    return ::close(file) == 0 && written;
}

// How many `name` folders are nested below `root`, and what the file "leaf" in the last holds.
std::pair<int, QByteArray> deepTreeOf(const QString& root, const QByteArray& name)
{
    int depth = 0;
    int folder = ::open(root.toUtf8().constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    // Goes down as long as a folder of that name can be opened, so at the end the descriptor
    // stands for the deepest one and the depth is the number of steps taken.
    for (int next;
         folder >= 0 && (next = ::openat(folder, name.constData(), O_PATH | O_DIRECTORY)) >= 0;
         ++depth) {
        ::close(folder);
        folder = next;
    }
    QByteArray leaf(16, '\0');
    const int file = folder >= 0 ? ::openat(folder, "leaf", O_RDONLY) : -1;
    const ssize_t length = file >= 0 ? ::read(file, leaf.data(), 16) : 0;
    // Cuts the buffer to what was read. A failed read gives -1, which becomes an empty result, as
    // does a missing "leaf".
    leaf.resize(length < 0 ? 0 : length);
    ::close(file);
    ::close(folder);
    return {depth, leaf};
}

TEST_F(FileTransferTest, PathsLongerThanTheSystemLimitAreCopiedMovedAndDeleted)
{
    const QByteArray name(200, 'n');
    // Each level adds 200 letters and a slash, 6030 bytes in all, while Linux takes paths below
    // 4096 bytes in one call. The single names stay under the limit of 255, so only the whole path
    // is too long.
    constexpr int Depth = 30; // about 6000 bytes of path
    ASSERT_TRUE(makeDeepTree(src(), name, Depth));
    const QString top = src(QString::fromLatin1(name));
    ASSERT_TRUE(QDir().mkpath(dst(u"moved"_s)));

    EXPECT_EQ(run(Operation::Copy, {top}, dst()).errors, 0);
    // Forces the move to copy and delete level by level; a rename of the top folder would not
    // touch the deep part at all.
    calls.crossDevice = true;
    EXPECT_EQ(run(Operation::Move, {top}, dst(u"moved"_s)).errors, 0);

    EXPECT_EQ(deepTreeOf(dst(), name), std::make_pair(Depth, QByteArray("deep")));
    EXPECT_EQ(deepTreeOf(dst(u"moved"_s), name), std::make_pair(Depth, QByteArray("deep")));
    EXPECT_FALSE(QFileInfo::exists(top));
    // Deletes both trees through the transfer itself, which is a third check of the long paths.
    // The folder "moved" was made by the test and is all that remains.
    EXPECT_EQ(run(Operation::Delete,
                  {dst(QString::fromLatin1(name)), dst(u"moved/"_s + QString::fromLatin1(name))},
                  {})
                  .errors,
              0);
    EXPECT_TRUE(treeOf(dst()).keys() == QStringList{u"moved"_s});
}

TEST_F(FileTransferTest, LongListsAreDoneWhole)
{
    // Every name has at least 54 characters, so the list comes to more than 160,000. Each file
    // holds its own number, which would show a file copied under another's name.
    constexpr int Count = 3000;
    QStringList sources;
    Tree tree;
    for (int i = 0; i < Count; ++i) {
        const QString name = u"file number %1 with a long name to pass 4096 characters"_s.arg(i);
        tree.insert(name, QString::number(i));
        sources.append(src(name));
    }
    ASSERT_TRUE(makeTree(src(), tree));

    EXPECT_EQ(run(Operation::Copy, sources, dst()).errors, 0);

    EXPECT_EQ(treeOf(dst()), tree);
}

TEST_F(FileTransferTest, DotDotAndLinksInAPathAreResolvedByTheSystemNotByItsText)
{
    // "link/.." is the folder above the link's target, which the text alone cannot tell: by the
    // text the target folder below would be beside the test's folder.
    ASSERT_TRUE(makeTree(src(), {{u"real/inner"_s, FolderMark},
                                 {u"real/file"_s, u"beside the target"_s},
                                 {u"file"_s, u"beside the link"_s},
                                 {u"link"_s, link(src(u"real/inner"_s))}}));
    const QString throughLink = src(u"link/../file"_s);

    // The system goes from the link to "inner", then up to "real", to "src" and to the test's
    // folder, where it finds "dst".
    EXPECT_EQ(run(Operation::Copy, {throughLink}, src(u"link/../../../dst/"_s)).errors, 0);
    EXPECT_EQ(treeOf(dst()), (Tree{{u"file"_s, u"beside the target"_s}}));

    // A delete has to resolve the path in the same way, or it would remove the "file" beside the
    // link instead.
    EXPECT_EQ(run(Operation::Delete, {throughLink}, {}).errors, 0);
    EXPECT_FALSE(QFileInfo::exists(src(u"real/file"_s)));
    EXPECT_EQ(treeOf(src()).value(u"file"_s), u"beside the link"_s);
    EXPECT_TRUE(observer.errors.isEmpty());
}

TEST_F(FileTransferTest, RelativeAndNamelessPathsAreRefusedAndNothingMoves)
{
    ASSERT_TRUE(makeTree(src(), {{u"file"_s, u"f"_s}, {u"folder/inner"_s, u"i"_s}}));
    const Tree before = treeOf(src());
    struct Case {
        const char* what;
        Operation operation;
        QString source;
        QString target;
        Expected error;
    };
    // A relative path depends on the current folder, and one ending in "." or ".." gives no name
    // to create or remove. The error names the path at fault, so for a relative target it is the
    // target. "folder/./" is reported without its last slash.
    const Case cases[] = {
        {"a relative source",
         Operation::Copy,
         u"src/file"_s,
         dst(),
         {u"src/file"_s, TransferProblem::RelativePath, 0}},
        {"a relative source to delete",
         Operation::Delete,
         u"./file"_s,
         {},
         {u"./file"_s, TransferProblem::RelativePath, 0}},
        {"a relative target",
         Operation::Move,
         src(u"file"_s),
         u"dst"_s,
         {u"dst"_s, TransferProblem::RelativePath, 0}},
        {"a source ending in ..",
         Operation::Delete,
         src(u"folder/.."_s),
         {},
         {src(u"folder/.."_s), TransferProblem::NamelessItem, 0}},
        {"a source ending in .",
         Operation::Move,
         src(u"folder/./"_s),
         dst(),
         {src(u"folder/."_s), TransferProblem::NamelessItem, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        observer.errors.clear();

        const TransferResult result = run(c.operation, {c.source}, c.target);

        EXPECT_EQ(result.errors, 1);
        ASSERT_EQ(observer.errors.size(), 1);
        EXPECT_EQ(observer.errors.first(), c.error);
        // The check comes before any work, so even a valid source stays where it is when its
        // target is refused.
        EXPECT_EQ(treeOf(src()), before);
        EXPECT_TRUE(treeOf(dst()).isEmpty());
    }
}

TEST_F(FileTransferTest, AMoveAcrossFileSystemsDeletesEachSourceOnlyOnceItsCopyIsSynced)
{
    ASSERT_TRUE(makeTree(src(), {{u"a"_s, u"a"_s}, {u"b"_s, u"b"_s}, {u"d/c"_s, u"c"_s}}));
    calls.crossDevice = true;

    const TransferResult result =
        run(Operation::Move, {src(u"a"_s), src(u"b"_s), src(u"d"_s)}, dst());

    EXPECT_EQ(result.errors, 0);
    EXPECT_EQ(treeOf(dst()),
              (Tree{{u"a"_s, u"a"_s}, {u"b"_s, u"b"_s}, {u"d"_s, FolderMark}, {u"d/c"_s, u"c"_s}}));
    EXPECT_TRUE(treeOf(src()).isEmpty());
    // Each copy's data is synced under its temporary name, a made folder into its parent when
    // made, and the folder of the copies before their sources go.
    const QString target = QFileInfo(dst()).canonicalFilePath();
    // The two files wait for one sync of the target and are removed together after it. The folder
    // "d" is begun only then: it is made and synced into its parent, its content and the folder
    // itself are synced, and the sources go from the inside out. An earlier removal could lose
    // both copies in a power cut.
    EXPECT_EQ(calls.events, (QStringList{
                                u"sync "_s + target + u"/<temp>"_s,
                                u"sync "_s + target + u"/<temp>"_s,
                                u"sync "_s + target,
                                u"remove a"_s,
                                u"remove b"_s,
                                u"sync "_s + target,
                                u"sync "_s + target + u"/d/<temp>"_s,
                                u"sync "_s + target + u"/d"_s,
                                u"remove c"_s,
                                u"remove d"_s,
                            }));
}

TEST_F(FileTransferTest, ALongListMovedAcrossFileSystemsSyncsTheTargetOncePerBatch)
{
    // The batches are 128, 128 and 44 files, hence three syncs of the target folder.
    constexpr int Count = 300; // two full batches of 128 and the rest
    QStringList sources;
    Tree tree;
    for (int i = 0; i < Count; ++i) {
        // Pads the number to three digits, "f000" to "f299", so all names have the same length.
        const QString name = u"f%1"_s.arg(i, 3, 10, QChar(u'0'));
        tree.insert(name, name);
        sources.append(src(name));
    }
    ASSERT_TRUE(makeTree(src(), tree));
    calls.crossDevice = true;

    EXPECT_EQ(run(Operation::Move, sources, dst()).errors, 0);

    EXPECT_EQ(treeOf(dst()), tree);
    EXPECT_TRUE(treeOf(src()).isEmpty());
    // Compares whole strings, so the sync of each file, noted with its temporary name, is not
    // counted here.
    EXPECT_EQ(calls.events.count(u"sync "_s + QFileInfo(dst()).canonicalFilePath()), 3);
}

TEST_F(FileTransferTest, AFileMovedAcrossFileSystemsBeforeItsFolderDoesNotComeAlongWithIt)
{
    ASSERT_TRUE(makeTree(src(), {{u"d/x"_s, u"x"_s}, {u"d/y"_s, u"y"_s}}));
    calls.crossDevice = true;

    // Removing the source of "d/x" may wait for its batch to be synced. It has to happen before
    // the folder "d" is read, or "x" would be found there still and copied a second time.
    const TransferResult result = run(Operation::Move, {src(u"d/x"_s), src(u"d"_s)}, dst());

    EXPECT_EQ(result.errors, 0);
    EXPECT_EQ(treeOf(dst()), (Tree{{u"x"_s, u"x"_s}, {u"d"_s, FolderMark}, {u"d/y"_s, u"y"_s}}));
    EXPECT_TRUE(treeOf(src()).isEmpty());
}

TEST_F(FileTransferTest, PermissionsTheTargetCannotHoldLeaveTheCopiesWholeWithAWarning)
{
    const Tree tree{{u"a"_s, u"a"_s}, {u"d/c"_s, u"c"_s}};
    for (const bool crossDevice : {false, true}) {
        SCOPED_TRACE(crossDevice ? "move to another file system" : "copy");
        const QString from = path(crossDevice ? u"move from"_s : u"copy from"_s);
        const QString to = path(crossDevice ? u"move to"_s : u"copy to"_s);
        ASSERT_TRUE(makeTree(from, tree));
        ASSERT_TRUE(QDir().mkpath(to));
        RecordingObserver watcher;
        FaultyCalls faults;
        faults.crossDevice = crossDevice;
        // Refuses every change of rights while the data itself can be written, so the copies are
        // complete apart from their modes.
        faults.refuseModes = true;
        FileTransfer transfer(watcher, &faults);

        const TransferResult result = transfer.run(crossDevice ? Operation::Move : Operation::Copy,
                                                   {from + u"/a"_s, from + u"/d"_s}, to);

        EXPECT_EQ(result.errors, 0);
        EXPECT_TRUE(watcher.errors.isEmpty());
        // The file "a", the folder "d" and the file in it are each counted. Only the first is kept
        // with its path and code, and none of them is passed to the observer as an error.
        EXPECT_EQ(result.modesNotKept, 3);
        EXPECT_EQ(result.firstModeNotKept,
                  (Expected{to + u"/a"_s, TransferProblem::System, EPERM}));
        EXPECT_EQ(treeOf(to), (Tree{{u"a"_s, u"a"_s}, {u"d"_s, FolderMark}, {u"d/c"_s, u"c"_s}}));
        // Lost rights do not hold back the move: its sources are deleted as usual.
        EXPECT_EQ(treeOf(from).isEmpty(), crossDevice);
    }
}

// A move to a real second file system, killed in the middle of its second file: both sources
// are still there, the first copy is whole, and the next run removes the partial second one.
TEST_F(FileTransferTest, AKilledMoveKeepsItsSourcesAndItsPartialCopyIsRemovedNextTime)
{
    QTemporaryDir memory(u"/dev/shm/veltrane-test-XXXXXX"_s);
    if (!memory.isValid() || statOf(memory.path()).st_dev == statOf(src()).st_dev)
        GTEST_SKIP() << "no second file system beside the temporary folder";
    const QString big(3 * FileTransfer::ChunkSize, u'b');
    ASSERT_TRUE(makeTree(src(), {{u"1 small"_s, u"small"_s}, {u"2 big"_s, big}}));
    const Tree sources = treeOf(src());
    const QString data = path(u"data"_s);
    ASSERT_TRUE(QDir().mkpath(data));
    ASSERT_EQ(::chmod(data.toUtf8().constData(), 0700), 0);

    // The transfer runs in a child process, because the kill must end it without destructors or
    // any other clean-up while the test itself goes on.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TemporaryFileRegister temporaries(data);
        // The first write is all of "1 small", the second and third are chunks of "2 big", so one
        // chunk is on disk when the process dies.
        calls.killingWrite = 3; // the second chunk of "2 big"
        FileTransfer transfer(observer, &calls, &temporaries);
        transfer.run(Operation::Move, {src(u"1 small"_s), src(u"2 big"_s)}, memory.path());
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // If the kill did not come, the child would leave through _exit with status 0, and the test
    // would stop here.
    ASSERT_TRUE(WIFSIGNALED(status));

    // Even "1 small", whose copy is complete, still has its source, since deleting waits until the
    // batch is synced.
    EXPECT_EQ(treeOf(src()), sources);
    Tree left = treeOf(memory.path());
    // take() removes the entry as well, so what remains in the tree is the partial file alone.
    EXPECT_EQ(left.take(u"1 small"_s), u"small"_s);
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(isTransferTemporaryName(left.firstKey()));
    // The one file in the data folder is the register's record of the temporary name; it outlives
    // the killed process and tells the next run what to remove.
    EXPECT_EQ(QDir(data).entryList(QDir::Files).size(), 1);

    TemporaryFileRegister::removeLeftovers(data);

    EXPECT_EQ(treeOf(memory.path()), (Tree{{u"1 small"_s, u"small"_s}}));
    // Once the partial file is gone its record goes too, so a later run does not look for it
    // again.
    EXPECT_TRUE(QDir(data).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(treeOf(src()), sources);
}

// Notes, for each temporary name a transfer announces, whether something already stood there.
class NotingLog final : public TemporaryFileLog {
public:
    void creating(const QString& path) override
    {
        // Every announced name is kept, so a test can count them as well as check the order.
        noted.append(path);
        struct stat info {};
        // lstat does not follow links, so a temporary link counts as present even if its target
        // does not exist.
        if (::lstat(path.toUtf8().constData(), &info) == 0)
            alreadyThere.append(path);
    }

    QStringList noted;
    QStringList alreadyThere;
};

// A kill right after a temporary file is made must find its name in the log already: files,
// links and special files are each noted before they exist.
TEST_F(FileTransferTest, EveryTemporaryFileIsNotedBeforeItIsMade)
{
    ASSERT_TRUE(makeTree(src(), sample));
    ASSERT_EQ(::mkfifo(src(u"pipe"_s).toUtf8().constData(), 0600), 0);
    NotingLog log;
    // The log is handed to the transfer, which has to call creating() before each temporary item
    // it makes.
    FileTransfer transfer(observer, &calls, &log);

    const TransferResult result =
        transfer.run(Operation::Copy, {src(u"a b.txt"_s), src(u"папка"_s), src(u"pipe"_s)}, dst());

    EXPECT_EQ(result.errors, 0);
    // Three files, two links and the pipe.
    EXPECT_EQ(log.noted.size(), 6) << log.noted.join(u'\n').toStdString();
    EXPECT_TRUE(log.alreadyThere.isEmpty()) << log.alreadyThere.join(u'\n').toStdString();
}

TEST(CreateFolderPath, MakesEveryMissingFolderResolvingDotDotAndLinksByTheSystem)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir().mkpath(root.filePath(u"real/inner"_s)));
    ASSERT_EQ(::symlink(root.filePath(u"real/inner"_s).toUtf8().constData(),
                        root.filePath(u"link"_s).toUtf8().constData()),
              0);

    // "link/.." is "real", so the new folders belong there. Two levels are missing and both are
    // made, and the trailing slash does no harm.
    EXPECT_EQ(createFolderPath(root.filePath(u"link/../new/deeper/"_s)), 0);
    // Folders that already exist are no error, so the call may be repeated.
    EXPECT_EQ(createFolderPath(root.filePath(u"real/new/deeper"_s)), 0);

    EXPECT_TRUE(QFileInfo(root.filePath(u"real/new/deeper"_s)).isDir());
    // A folder here would mean that "link/.." had been shortened as text.
    EXPECT_FALSE(QFileInfo::exists(root.filePath(u"new"_s)));
    // The result is 0 or an errno value. A relative path is refused with EINVAL, and a file in the
    // middle of the path gives ENOTDIR.
    EXPECT_EQ(createFolderPath(u"relative/folder"_s), EINVAL);
    ASSERT_TRUE(makeTree(root.path(), {{u"a-file"_s, u"f"_s}}));
    EXPECT_EQ(createFolderPath(root.filePath(u"a-file/below"_s)), ENOTDIR);
}

} // namespace
