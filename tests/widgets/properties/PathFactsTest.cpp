/*
 * Checks gatherFacts, which describes one path, and sumFolder, which adds up what lies below a
 * folder, on real files, links and a pipe in a temporary folder. The fixture builds the tree with
 * the helpers of TempFiles and hands its stop flag to sumFolder. The counts run inside the call,
 * so results are compared as soon as it returns; the last test raises the flag from within the
 * report callback to break a count off.
 */
#include "ui/properties/PathFacts.h"

#include "TempFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace veltrane::ui::properties;

namespace {

class PathFactsTest : public ::testing::Test, protected test::TempFiles {
protected:
    // The tree the totals are checked on: 100 + 20 + 3 + 4000 bytes in four files, three folders
    // inside, and two links whose targets are far bigger than the links.
    void makeTree()
    {
        makeFile(u"tree/a.txt"_s, 100);
        makeFile(u"tree/.hidden"_s, 20);
        makeFile(u"tree/sub/b.bin"_s, 3);
        makeFile(u"tree/sub/deeper/c.dat"_s, 4000);
        ASSERT_TRUE(QDir().mkpath(path(u"tree/empty"_s)));
        makeFile(u"big/huge.bin"_s, 100000);
        makeLink(path(u"big/huge.bin"_s), u"tree/link-to-file"_s);
        makeLink(path(u"big"_s), u"tree/sub/link-to-folder"_s);
    }

    // Uses lstat, which does not follow the link, so the result is the length of the target text.
    // The links of makeTree point to full paths below the temporary folder, whose length is not
    // known beforehand, so no constant could stand here.
    qint64 linkSize(const QString& relative) const
    {
        struct stat status {};
        EXPECT_EQ(::lstat(QFile::encodeName(path(relative)).constData(), &status), 0);
        return static_cast<qint64>(status.st_size);
    }

    std::atomic<bool> stop{false};
};

TEST_F(PathFactsTest, KindNameSizeAndOwnerOfEachKindOfPath)
{
    makeFile(u"notes.txt"_s, 1234);
    ASSERT_TRUE(QDir().mkpath(path(u"folder"_s)));
    // The relative target is stored as given, which makes the link's size the nine characters of
    // notes.txt wherever the temporary folder lies.
    makeLink(u"notes.txt"_s, u"link"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(u"pipe"_s)).constData(), 0600), 0);

    const PathFacts file = gatherFacts(path(u"notes.txt"_s));
    EXPECT_EQ(file.kind, PathKind::File);
    EXPECT_EQ(file.name, u"notes.txt"_s);
    EXPECT_EQ(file.path, path(u"notes.txt"_s));
    EXPECT_EQ(file.size, 1234);
    EXPECT_LE(std::abs(file.modified.secsTo(QDateTime::currentDateTime())), 60);
    EXPECT_EQ(file.owner, QFileInfo(path(u"notes.txt"_s)).owner());
    EXPECT_EQ(file.group, QFileInfo(path(u"notes.txt"_s)).group());
    EXPECT_FALSE(file.owner.isEmpty());

    const PathFacts folder = gatherFacts(path(u"folder"_s));
    EXPECT_EQ(folder.kind, PathKind::Folder);
    EXPECT_EQ(folder.size, 0) << "a folder's contents are summed apart";

    const PathFacts link = gatherFacts(path(u"link"_s));
    EXPECT_EQ(link.kind, PathKind::Link);
    EXPECT_EQ(link.linkTarget, u"notes.txt"_s);
    EXPECT_EQ(link.size, 9) << "the link itself: its target text, not the file's 1234 bytes";

    EXPECT_EQ(gatherFacts(path(u"pipe"_s)).kind, PathKind::Other);

    const PathFacts missing = gatherFacts(path(u"gone.txt"_s));
    EXPECT_EQ(missing.kind, PathKind::Missing);
    EXPECT_EQ(missing.name, u"gone.txt"_s);
}

TEST_F(PathFactsTest, PermissionBitsIncludingTheSpecialOnes)
{
    makeFile(u"f"_s, 1);
    // The modes are octal, and the leading 4, 2 and 1 are the set-user-ID, set-group-ID and sticky
    // bits. Mode 0 can still be read back, since a file's status needs no read permission on the
    // file.
    for (const uint mode : {0644u, 0600u, 0755u, 04755u, 02750u, 01777u, 0u}) {
        changeMode(u"f"_s, mode);
        EXPECT_EQ(gatherFacts(path(u"f"_s)).mode, mode) << std::oct << mode;
    }
}

TEST_F(PathFactsTest, NestedFoldersAddUpWithoutFollowingLinks)
{
    makeTree();
    const qint64 links = linkSize(u"tree/link-to-file"_s) + linkSize(u"tree/sub/link-to-folder"_s);

    const FolderTotal tree = sumFolder(path(u"tree"_s), stop);
    EXPECT_EQ(tree.bytes, 100 + 20 + 3 + 4000 + links);
    EXPECT_EQ(tree.files, 6) << "four files and two links";
    EXPECT_EQ(tree.folders, 3) << "sub, sub/deeper and empty; the linked folder is not entered";
    EXPECT_TRUE(tree.complete);

    const FolderTotal sub = sumFolder(path(u"tree/sub"_s), stop);
    EXPECT_EQ(sub.bytes, 3 + 4000 + linkSize(u"tree/sub/link-to-folder"_s));
    EXPECT_EQ(sub.folders, 1);

    const FolderTotal empty = sumFolder(path(u"tree/empty"_s), stop);
    EXPECT_EQ(empty.bytes, 0);
    EXPECT_EQ(empty.files, 0);
    EXPECT_TRUE(empty.complete);
}

TEST_F(PathFactsTest, ReportsRunningTotalsAndStopsWhenAsked)
{
    makeTree();
    QList<FolderTotal> reports;
    const FolderTotal whole = sumFolder(
        path(u"tree"_s), stop, [&](const FolderTotal& total) { reports.append(total); }, 2);
    ASSERT_EQ(reports.size(), 4) << "nine entries, a report after every second one";
    for (qsizetype i = 1; i < reports.size(); ++i) {
        EXPECT_GE(reports[i].bytes, reports[i - 1].bytes);
        // Report i comes after 2 * (i + 1) entries, so the four reports stand at 2, 4, 6 and 8.
        // The ninth entry gets no report, which is why the last report may be below the final
        // total.
        EXPECT_EQ(reports[i].files + reports[i].folders, 2 * (i + 1));
    }
    EXPECT_LE(reports.back().bytes, whole.bytes);

    // The callback raises the flag at the first report, after three entries, and the count must
    // end there with exactly three. The flag stays raised, so a further sumFolder call in this
    // test would need it reset.
    const FolderTotal stopped = sumFolder(
        path(u"tree"_s), stop, [&](const FolderTotal&) { stop = true; }, 3);
    EXPECT_FALSE(stopped.complete);
    EXPECT_EQ(stopped.files + stopped.folders, 3);
}

} // namespace
