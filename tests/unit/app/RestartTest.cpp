#include "app/Restart.h"

#include "platform/fake/FakePlatform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane;
using app::UpdateInstaller;

namespace {

class UpdateTest : public ::testing::Test {
protected:
    QString program() const { return root.filePath(u"veltrane"_s); }
    QString download() const { return program() + u".tmp"_s; }

    static void put(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    int install()
    {
        const auto self = app::ProgramPaths::of(root.filePath(u"tmp.exe"_s));
        return UpdateInstaller(fake.platform, self, {3, std::chrono::milliseconds(1)})
            .install(program());
    }

    QTemporaryDir root;
    platform::fake::FakePlatform fake{root.path()};
};

TEST_F(UpdateTest, SwapsTheDownloadInAndStartsIt)
{
    put(program(), "old version");
    put(download(), "new version");
    EXPECT_EQ(install(), 0);
    EXPECT_EQ(read(program()), "new version");
    EXPECT_FALSE(QFile::exists(download()));
    EXPECT_TRUE(QFileInfo(program()).isExecutable());
    ASSERT_EQ(fake.launcher.starts().size(), 1);
    EXPECT_EQ(fake.launcher.starts()[0].program, program());
    EXPECT_TRUE(fake.launcher.starts()[0].arguments.isEmpty());
    EXPECT_EQ(fake.launcher.starts()[0].workingFolder, root.path());
}

TEST_F(UpdateTest, WithoutAUsableDownloadTheOldProgramStaysAndRuns)
{
    const struct {
        const char* what;
        bool emptyDownload;
    } cases[] = {{"no download", false}, {"empty download", true}};
    for (const auto& c : cases) {
        QFile::remove(download());
        put(program(), "old version");
        if (c.emptyDownload)
            put(download(), "");
        EXPECT_NE(install(), 0) << c.what;
        EXPECT_EQ(read(program()), "old version") << c.what;
    }
    EXPECT_EQ(fake.launcher.starts().size(), 2);
}

TEST_F(UpdateTest, NoProgramFileAndADownloadInstallsIt)
{
    put(download(), "new version");
    EXPECT_EQ(install(), 0);
    EXPECT_EQ(read(program()), "new version");
}

TEST_F(UpdateTest, ASwapThatKeepsFailingGivesUpAndKeepsBothFiles)
{
    // A non-empty folder in the program's place cannot be renamed over.
    ASSERT_TRUE(QDir().mkpath(program() + u"/inside"_s));
    put(download(), "new version");
    EXPECT_NE(install(), 0);
    EXPECT_EQ(read(download()), "new version");
    EXPECT_TRUE(QFileInfo(program()).isDir());
    EXPECT_TRUE(fake.launcher.starts().isEmpty());
}

TEST(Reboot, StartsTheProgramFromItsFolderOnceTheLockIsFree)
{
    QTemporaryDir root;
    platform::fake::FakePlatform fake{root.path()};
    const auto program = app::ProgramPaths::of(root.filePath(u"veltrane"_s));
    EXPECT_EQ(app::runReboot(fake.platform, program), 0);
    ASSERT_EQ(fake.launcher.starts().size(), 1);
    EXPECT_EQ(fake.launcher.starts()[0].program, program.file);
    EXPECT_TRUE(fake.launcher.starts()[0].arguments.isEmpty());
    EXPECT_EQ(fake.launcher.starts()[0].workingFolder, root.path());
}

} // namespace
