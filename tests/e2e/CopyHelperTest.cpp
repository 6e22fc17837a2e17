/*
 * Runs the program's `copy` mode as its own process on real files in the sandbox and compares the
 * folders before and after. The job comes from a list file in the data folder, one absolute path
 * per line, with mode 1 to move, 2 to copy and 3 to delete. The helper removes its list in every
 * outcome tested with one, so each run needs a fresh call of `writeList`. The last test kills a
 * helper in mid-copy and checks that a later run cleans up.
 */
#include "harness/E2eTest.h"
#include "harness/Wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace veltrane::e2e {
namespace {

using namespace Qt::StringLiterals;

class CopyHelperTest : public E2eTest {
protected:
    // The result is absolute, as the helper demands of each line in its list.
    QString work(const QString& relative) { return sandbox().path(u"work/"_s + relative); }

    // Writes a file below work/, making its folders.
    void put(const QString& relative, const QByteArray& content)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(work(relative)).absolutePath()));
        ASSERT_TRUE(writeFile(work(relative), content));
    }

    // A list file in the data folder as the move/copy/delete dialog writes it: UTF-8 with a
    // byte-order mark, CR LF line ends.
    QString writeList(const QStringList& lines) const
    {
        // The name is fixed, so only one list can exist at a time; a second call before the helper
        // has run would overwrite the first.
        const QString path = defaultDataFolder() + u"/cp.tmp.4711"_s;
        QByteArray bytes("\xEF\xBB\xBF");
        for (const QString& line : lines)
            bytes += line.toUtf8() + "\r\n";
        // GoogleTest's fatal assertions need a void function, so a failure is reported as an empty
        // path, which `runHelper` then refuses.
        if (!QDir().mkpath(defaultDataFolder()) || !writeFile(path, bytes))
            return {};
        return path;
    }

    // Runs `copy MODE FOLDER LIST` and waits until the helper has ended with code 0.
    void runHelper(const QString& mode, const QString& folder, const QString& list)
    {
        ASSERT_FALSE(list.isEmpty());
        ProgramProcess& helper = start({u"copy"_s, mode, folder, list});
        ASSERT_TRUE(helper.waitForExit()) << helper.describe().toStdString();
        EXPECT_EQ(helper.exitCode(), 0) << helper.describe().toStdString();
        // The list must be gone after a run that ended with code 0, even if the helper found
        // nothing to do.
        EXPECT_FALSE(QFileInfo::exists(list));
    }

    QByteArray content(const QString& relative)
    {
        return readFile(work(relative)).value_or("(missing)");
    }

    // The names in a folder of work/ that start with `prefix`.
    QStringList namesIn(const QString& folder, const QString& prefix) const
    {
        // `QDir::Hidden` is needed because the partial copies have names that start with a dot,
        // which `entryList` otherwise leaves out.
        return QDir(folder).entryList({prefix + u'*'}, QDir::AllEntries | QDir::Hidden |
                                                           QDir::System | QDir::NoDotAndDotDot);
    }
};

TEST_F(CopyHelperTest, CopyMakesTheFolderAndReplacesFilesOfTheSameName)
{
    ASSERT_NO_FATAL_FAILURE(put(u"src/a \"b\".txt"_s, "first"));
    ASSERT_NO_FATAL_FAILURE(put(u"src/папка/внутри.txt"_s, "inner"));
    // The empty line in the middle must be skipped, and the slash after the folder must not
    // matter: the folder itself is copied, not just what is in it.
    const QStringList lines{work(u"src/a \"b\".txt"_s), {}, work(u"src/папка/"_s)};

    ASSERT_NO_FATAL_FAILURE(runHelper(u"2"_s, work(u"new/deeper/"_s), writeList(lines)));

    EXPECT_EQ(content(u"new/deeper/a \"b\".txt"_s), "first");
    EXPECT_EQ(content(u"new/deeper/папка/внутри.txt"_s), "inner");
    EXPECT_EQ(content(u"src/a \"b\".txt"_s), "first");

    ASSERT_NO_FATAL_FAILURE(put(u"src/a \"b\".txt"_s, "second"));
    // This time the target exists and is given without its final slash; "second" in place of
    // "first" shows that the file was replaced.
    ASSERT_NO_FATAL_FAILURE(runHelper(u"2"_s, work(u"new/deeper"_s), writeList(lines)));

    EXPECT_EQ(content(u"new/deeper/a \"b\".txt"_s), "second");
}

TEST_F(CopyHelperTest, MoveTakesTheFilesAndFoldersAway)
{
    ASSERT_NO_FATAL_FAILURE(put(u"src/one.txt"_s, "one"));
    ASSERT_NO_FATAL_FAILURE(put(u"src/folder/two.txt"_s, "two"));

    ASSERT_NO_FATAL_FAILURE(runHelper(u"1"_s, work(u"moved"_s),
                                      writeList({work(u"src/one.txt"_s), work(u"src/folder"_s)})));

    EXPECT_EQ(content(u"moved/one.txt"_s), "one");
    EXPECT_EQ(content(u"moved/folder/two.txt"_s), "two");
    // The sources are checked as well, since a plain copy would pass the two checks above.
    EXPECT_FALSE(QFileInfo::exists(work(u"src/one.txt"_s)));
    EXPECT_FALSE(QFileInfo::exists(work(u"src/folder"_s)));
}

TEST_F(CopyHelperTest, DeleteRemovesFilesAndFoldersWhateverTheFolder)
{
    ASSERT_NO_FATAL_FAILURE(put(u"src/one.txt"_s, "one"));
    ASSERT_NO_FATAL_FAILURE(put(u"src/folder/two.txt"_s, "two"));
    ASSERT_NO_FATAL_FAILURE(put(u"src/stays.txt"_s, "stays"));

    // Deleting needs no target, so the folder argument is empty here, while modes 1 and 2 do
    // nothing without one.
    ASSERT_NO_FATAL_FAILURE(
        runHelper(u"3"_s, {}, writeList({work(u"src/one.txt"_s), work(u"src/folder/"_s)})));

    // Comparing the whole listing shows both that the two named entries are gone and that their
    // neighbour was left alone.
    EXPECT_EQ(QDir(work(u"src"_s)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{u"stays.txt"_s});
}

TEST_F(CopyHelperTest, NothingIsDoneWithoutAFolderOrWithAnUnknownMode)
{
    ASSERT_NO_FATAL_FAILURE(put(u"src/one.txt"_s, "one"));
    struct Case {
        QString mode;
        QString folder;
    };
    // Move and copy lack their folder, and mode 4 is unknown although it has one. All three still
    // end with code 0 and delete the list, as `runHelper` checks.
    for (const Case& c : {Case{u"1"_s, {}}, Case{u"2"_s, {}}, Case{u"4"_s, work(u"four"_s)}}) {
        SCOPED_TRACE(c.mode.toStdString());

        ASSERT_NO_FATAL_FAILURE(runHelper(c.mode, c.folder, writeList({work(u"src/one.txt"_s)})));

        EXPECT_EQ(content(u"src/one.txt"_s), "one");
        EXPECT_FALSE(QFileInfo::exists(work(u"four"_s)));
    }
}

TEST_F(CopyHelperTest, ARelativeLineRefusesTheWholeJobWithAMessage)
{
    ASSERT_NO_FATAL_FAILURE(put(u"src/one.txt"_s, "one"));
    ASSERT_NO_FATAL_FAILURE(put(u"src/two.txt"_s, "two"));
    // The first line is valid and comes before the relative one. That its file survives shows that
    // nothing is deleted before the whole list has been accepted.
    const QString list = writeList({work(u"src/one.txt"_s), u"src/two.txt"_s});

    ProgramProcess& helper = start({u"copy"_s, u"3"_s, {}, list});
    // The helper stays open behind its message until a key closes it, so it is started directly:
    // `runHelper` would wait for an end that needs the Return key, and would expect code 0.
    ASSERT_TRUE(waitUntil([&] { return tools().visibleWindow(u"^Veltrane$"_s).has_value(); }))
        << helper.describe().toStdString();
    ASSERT_TRUE(tools().key(u"Return"_s).ok());

    ASSERT_TRUE(helper.waitForExit()) << helper.describe().toStdString();
    EXPECT_EQ(helper.exitCode(), 1);
    EXPECT_EQ(content(u"src/one.txt"_s), "one");
    EXPECT_EQ(content(u"src/two.txt"_s), "two");
    EXPECT_FALSE(QFileInfo::exists(list));
}

TEST_F(CopyHelperTest, APartialCopyLeftByAKilledHelperIsRemovedByItsNextRun)
{
    // A sparse gigabyte: read at once, and written for long enough to be caught half-way.
    ASSERT_NO_FATAL_FAILURE(put(u"src/big"_s, {}));
    // `resize` extends the empty file to 1073741824 bytes without writing them, so the test sets
    // up its large source quickly.
    ASSERT_TRUE(QFile(work(u"src/big"_s)).resize(qint64(1) << 30));
    ASSERT_NO_FATAL_FAILURE(put(u"src/small"_s, "small"));
    const QString partialPrefix = u".veltrane-"_s;

    ProgramProcess& killed =
        start({u"copy"_s, u"2"_s, work(u"to"_s), writeList({work(u"src/big"_s)})});
    // The kill must wait for the partial file to appear; an earlier one would leave nothing to
    // clean up.
    ASSERT_TRUE(waitUntil([&] { return !namesIn(work(u"to"_s), partialPrefix).isEmpty(); }))
        << killed.describe().toStdString();
    killed.kill();
    ASSERT_TRUE(killed.waitForExit());
    ASSERT_EQ(namesIn(work(u"to"_s), partialPrefix).size(), 1);
    // Besides the partial file in the target, the killed helper leaves one `cp.part.` file in the
    // data folder.
    EXPECT_EQ(namesIn(defaultDataFolder(), u"cp.part."_s).size(), 1);

    // This run copies a different file into a different folder, so the cleaning of `to` cannot be
    // a side effect of writing there again.
    ASSERT_NO_FATAL_FAILURE(runHelper(u"2"_s, work(u"other"_s), writeList({work(u"src/small"_s)})));

    EXPECT_TRUE(namesIn(work(u"to"_s), partialPrefix).isEmpty());
    EXPECT_TRUE(namesIn(defaultDataFolder(), u"cp.part."_s).isEmpty());
    EXPECT_EQ(content(u"other/small"_s), "small");
    // The interrupted job was a copy, so its source must still have its full size after the kill
    // and the cleaning.
    EXPECT_EQ(QFileInfo(work(u"src/big"_s)).size(), qint64(1) << 30);
}

} // namespace
} // namespace veltrane::e2e
