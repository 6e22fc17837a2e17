/*
 * Checks the two file helpers of the updater against a real file system. writeNewFile must put a
 * fresh file with an exact mode under a name, and readRegularFile must return a whole regular file
 * within a limit or nothing at all.
 */
#include "update/ReleaseFiles.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace veltrane::update;
using namespace veltrane::update::testing;

namespace {

class ReleaseFilesTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

TEST_F(ReleaseFilesTest, ANewFileGetsExactlyItsModeWhateverTheMask)
{
    // A mask of 077 would cut a mode of 0755 given at creation down to 0700, so the mode has to be
    // set apart from it. The mask belongs to the whole process and is put back at once.
    const mode_t mask = ::umask(077);
    EXPECT_TRUE(writeNewFile(path(u"program"_s), "bytes", 0755));
    ::umask(mask);
    struct stat facts {};
    ASSERT_EQ(::stat(QFile::encodeName(path(u"program"_s)).constData(), &facts), 0);
    EXPECT_EQ(facts.st_mode & 07777, 0755u);
    EXPECT_EQ(read(path(u"program"_s)), "bytes");
}

TEST_F(ReleaseFilesTest, WhateverHadTheNameIsReplacedNeverWrittenThrough)
{
    put(path(u"target"_s), "someone else's file");
    // Longer than "new", so overwriting without truncating would leave a visible tail. Writing
    // through the links would change `target` or create `nowhere`, which the last two checks rule
    // out.
    put(path(u"old"_s), "old content that is longer");
    ASSERT_TRUE(QFile::link(path(u"target"_s), path(u"link"_s)));
    ASSERT_TRUE(QFile::link(path(u"nowhere"_s), path(u"dangling"_s)));
    for (const QString& name : {u"old"_s, u"link"_s, u"dangling"_s}) {
        EXPECT_TRUE(writeNewFile(path(name), "new", 0600)) << name.toStdString();
        EXPECT_FALSE(QFileInfo(path(name)).isSymLink()) << name.toStdString();
        EXPECT_EQ(read(path(name)), "new") << name.toStdString();
    }
    EXPECT_EQ(read(path(u"target"_s)), "someone else's file");
    EXPECT_FALSE(QFileInfo::exists(path(u"nowhere"_s)));
}

TEST_F(ReleaseFilesTest, ANameThatCannotBeFreedIsAFailure)
{
    ASSERT_TRUE(QDir().mkpath(path(u"folder/inside"_s)));
    EXPECT_FALSE(writeNewFile(path(u"folder"_s), "new", 0600));
    EXPECT_TRUE(QFileInfo(path(u"folder/inside"_s)).isDir());
    EXPECT_FALSE(writeNewFile(path(u"missing/file"_s), "new", 0600));
}

TEST_F(ReleaseFilesTest, AFileIsReadWholeUpToTheLimit)
{
    // The explicit length of 7 keeps the zero byte in the content. The 140,000 bytes pass with a
    // limit of 140,000, and with 139,999 the result is nothing, not a shortened file.
    const QByteArray content = QByteArray("abc\0def", 7).repeated(20'000);
    put(path(u"file"_s), content);
    EXPECT_EQ(readRegularFile(path(u"file"_s), content.size()), content);
    EXPECT_EQ(readRegularFile(path(u"file"_s), content.size() - 1), std::nullopt);
    put(path(u"empty"_s), "");
    // An empty file is a successful read of no bytes, distinct from the nullopt of a failure.
    EXPECT_EQ(readRegularFile(path(u"empty"_s), 10), QByteArray());
}

TEST_F(ReleaseFilesTest, OnlyARegularFileIsRead)
{
    put(path(u"file"_s), "content");
    ASSERT_TRUE(QFile::link(path(u"file"_s), path(u"link"_s)));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(u"fifo"_s)).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(path(u"folder"_s)));
    EXPECT_EQ(readRegularFile(path(u"link"_s), 100), std::nullopt);
    EXPECT_EQ(readRegularFile(path(u"link"_s), 100, Links::Follow), "content");
    // A FIFO with no writer would block a plain open for ever.
    EXPECT_EQ(readRegularFile(path(u"fifo"_s), 100), std::nullopt);
    EXPECT_EQ(readRegularFile(path(u"folder"_s), 100), std::nullopt);
    EXPECT_EQ(readRegularFile(path(u"missing"_s), 100), std::nullopt);
}

} // namespace
