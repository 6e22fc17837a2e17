/*
 * Checks the register in which a run notes the temporary files it creates, so that a later sweep
 * can delete what a killed run left behind. The fixture keeps registers in one folder and the
 * noted files in another. Tests write a register by hand to play a dead run, or keep a register
 * object alive to play a running one, then call the sweep and compare both folders with what
 * should remain.
 */
#include "files/TemporaryFileRegister.h"

#include "FileTree.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace veltrane::files;
using namespace veltrane::files::test;

namespace {

class TemporaryFileRegisterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QDir().mkpath(data()));
        // mkpath leaves the mode to the umask, so it is set explicitly: a folder that others may
        // write to is left alone by the sweep, as the last test shows, and the other tests would
        // then fail.
        ASSERT_EQ(::chmod(data().toUtf8().constData(), 0700), 0);
        ASSERT_TRUE(QDir().mkpath(target()));
    }

    QString data() const { return m_root.filePath(u"data"_s); }
    QString target(const QString& name = {}) const
    {
        return name.isEmpty() ? m_root.filePath(u"target"_s) : m_root.filePath(u"target/"_s + name);
    }

    // A register as a killed run leaves it: unlocked, the paths each ended by a zero.
    void writeDeadRegister(const QString& name, const QStringList& paths) const
    {
        QByteArray bytes;
        // A zero byte cannot occur in a path, so it separates paths that may contain blanks or
        // line breaks.
        for (const QString& path : paths)
            bytes += path.toUtf8() + '\0';
        ASSERT_TRUE(makeTree(data(), {{name, QString::fromUtf8(bytes)}}));
    }

    QTemporaryDir m_root;
};

// Both names have the form the sweep accepts: the prefix and 16 hexadecimal digits.
// ".veltrane-short" below lacks the digits and must survive although it is listed.
const QString PartialA = u".veltrane-0123456789abcdef"_s;
const QString PartialB = u".veltrane-fedcba9876543210"_s;

TEST_F(TemporaryFileRegisterTest, AKilledRunsPartialCopiesGoAndNothingElse)
{
    ASSERT_TRUE(makeTree(target(), {{PartialA, u"half"_s},
                                    {u"kept.txt"_s, u"the user's"_s},
                                    {u".veltrane-00000000000000ff"_s, FolderMark},
                                    {u".veltrane-short"_s, u"not ours"_s}}));
    // The link points nowhere, so an existence check that follows links would take it for missing;
    // the link itself has to go.
    ASSERT_EQ(::symlink("/nowhere", target(PartialB).toUtf8().constData()), 0);
    // Being listed is not enough for deletion: the name and the kind of entry count too. The
    // missing path and the relative one must not keep the sweep from finishing and removing the
    // register.
    writeDeadRegister(u"cp.part.17"_s,
                      {target(PartialA), target(u"kept.txt"_s),
                       target(u".veltrane-00000000000000ff"_s), target(u".veltrane-short"_s),
                       target(PartialB), target(u"gone-already"_s), u"target/"_s + PartialA});

    TemporaryFileRegister::removeLeftovers(data());

    EXPECT_EQ(treeOf(target()), (Tree{{u"kept.txt"_s, u"the user's"_s},
                                      {u".veltrane-00000000000000ff"_s, FolderMark},
                                      {u".veltrane-short"_s, u"not ours"_s}}));
    EXPECT_TRUE(treeOf(data()).isEmpty());
}

TEST_F(TemporaryFileRegisterTest, ARunStillGoingKeepsItsRegisterAndItsTemporaryFiles)
{
    ASSERT_TRUE(makeTree(target(), {{PartialA, u"being written"_s}}));
    TemporaryFileRegister running(data());
    running.creating(target(PartialA));
    ASSERT_EQ(QDir(data()).entryList(QDir::Files).size(), 1);

    // The sweep runs in the same process as the register's owner. Classic fcntl record locks do
    // not conflict within one process, so they alone could not make this pass.
    TemporaryFileRegister::removeLeftovers(data());

    EXPECT_EQ(treeOf(target()), (Tree{{PartialA, u"being written"_s}}));
    EXPECT_EQ(QDir(data()).entryList(QDir::Files).size(), 1);
}

TEST_F(TemporaryFileRegisterTest, ARunThatEndsLeavesNoRegister)
{
    {
        TemporaryFileRegister finished(data());
        finished.creating(target(PartialA));
    }
    EXPECT_TRUE(treeOf(data()).isEmpty());
}

TEST_F(TemporaryFileRegisterTest, AFolderOthersMayWriteToHoldsNoRegisterAndIsNotTrusted)
{
    ASSERT_TRUE(makeTree(target(), {{PartialA, u"someone else's"_s}}));
    writeDeadRegister(u"cp.part.5"_s, {target(PartialA)});
    // The mode changes after the register is written, so a valid list naming an existing file is
    // there and still must not be acted on.
    ASSERT_EQ(::chmod(data().toUtf8().constData(), 0777), 0);

    TemporaryFileRegister::removeLeftovers(data());
    TemporaryFileRegister notNoted(data());
    // Nothing is noted in such a folder, so the listing below shows the old register alone.
    notNoted.creating(target(PartialB));

    EXPECT_EQ(treeOf(target()), (Tree{{PartialA, u"someone else's"_s}}));
    EXPECT_EQ(QDir(data()).entryList(QDir::Files), QStringList{u"cp.part.5"_s});
}

} // namespace
