#include "harness/E2eTest.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <csignal>

namespace veltrane::e2e {
namespace {

using namespace Qt::StringLiterals;

class StartupTest : public E2eTest {
protected:
    std::optional<QString> autostartExec() const
    {
        return iniValue(autostartEntry(), u"Desktop Entry"_s, u"Exec"_s);
    }

    static QString quoted(const QString& path) { return u'"' + path + u'"'; }

    bool dirFileNamesDefaultFolder(const QString& programFile = {}) const
    {
        return iniValue(dirFile(programFile), u"dir"_s, u"count"_s) == u"1"_s &&
               iniValue(dirFile(programFile), u"dir"_s, u"dir"_s) == defaultDataFolder();
    }

    QString dirFileContent(const QString& programFile = {}) const
    {
        return QString::fromUtf8(readFile(dirFile(programFile)).value_or("(missing)"));
    }

    // The folder choice names the default data folder, which exists and is private.
    void expectDefaultFolderInUse(ProgramProcess& instance)
    {
        ASSERT_TRUE(waitUntil([&] { return dirFileNamesDefaultFolder(); }))
            << "dir file:\n"
            << dirFileContent() << '\n'
            << instance.describe();
        EXPECT_TRUE(QFileInfo(defaultDataFolder()).isDir());
        EXPECT_EQ(fileMode(defaultDataFolder()), 0700u);
    }

    // A first start run until it is up and then ended: the folder choice, the data folder, the
    // autostart entry and the options are in place afterwards.
    void runFirstStart()
    {
        ProgramProcess& first = start();
        ASSERT_NO_FATAL_FAILURE(waitUntilUp(first));
        ASSERT_NO_FATAL_FAILURE(stop(first));
        ASSERT_TRUE(QFile::exists(defaultDataFolder() + u"/options"_s));
    }
};

TEST_F(StartupTest, FirstStartUsesTheDefaultDataFolderAndRecordsIt)
{
    ProgramProcess& instance = start();

    ASSERT_NO_FATAL_FAILURE(expectDefaultFolderInUse(instance));
}

TEST_F(StartupTest, FirstStartWritesTheAutostartEntryWithTheQuotedProgramPath)
{
    ProgramProcess& instance = start();

    ASSERT_TRUE(waitUntil([&] { return autostartExec() == quoted(program()); }))
        << "Exec: " << autostartExec().value_or(u"(none)"_s) << '\n'
        << instance.describe();
}

TEST_F(StartupTest, SecondNormalStartEndsAtOnceWithCodeZero)
{
    ProgramProcess& first = start();
    ASSERT_TRUE(waitUntil([&] { return holdsLock(first); })) << first.describe();

    ProgramProcess& second = start();

    ASSERT_TRUE(second.waitForExit()) << second.describe();
    EXPECT_EQ(second.exitCode(), 0) << second.describe();
    EXPECT_TRUE(first.isRunning()) << first.describe();
    EXPECT_TRUE(holdsLock(first));
}

TEST_F(StartupTest, SigtermEndsGracefullyAndWritesTheOptions)
{
    ProgramProcess& instance = start();
    ASSERT_NO_FATAL_FAILURE(waitUntilUp(instance));

    ASSERT_NO_FATAL_FAILURE(stop(instance));

    const QString options =
        QString::fromUtf8(readFile(defaultDataFolder() + u"/options"_s).value_or("(missing)"));
    const QRegularExpression nineNumbers(u"\\A(-?[0-9]+\\r\\n){9}\\z"_s);
    EXPECT_TRUE(nineNumbers.match(options).hasMatch()) << options.toUtf8().toPercentEncoding();
    EXPECT_TRUE(options.startsWith(u"1\r\n"_s)) << options.toUtf8().toPercentEncoding();
}

TEST_F(StartupTest, NewStartTakesTheLockAfterTheInstanceWasKilled)
{
    ProgramProcess& killed = start();
    ASSERT_TRUE(waitUntil([&] { return holdsLock(killed); })) << killed.describe();
    killed.kill();
    ASSERT_TRUE(killed.waitForExit()) << killed.describe();

    ProgramProcess& next = start();

    ASSERT_TRUE(waitUntil([&] { return holdsLock(next); })) << next.describe();
    EXPECT_TRUE(next.isRunning()) << next.describe();
}

TEST_F(StartupTest, RebootStartsOneNewInstanceOnceTheRunningOneHasEnded)
{
    ProgramProcess& old = start();
    ASSERT_NO_FATAL_FAILURE(waitUntilUp(old));
    FileWatch lockWatch(lockFile());
    ASSERT_TRUE(lockWatch.isValid());
    ProgramProcess& reboot = start({u"reboot"_s});
    // It looks at the lock while the old instance still holds it.
    ASSERT_TRUE(waitUntil([&] { return lockWatch.opens() > 0; })) << reboot.describe();
    EXPECT_TRUE(reboot.isRunning()) << reboot.describe();

    ASSERT_NO_FATAL_FAILURE(stop(old));
    ASSERT_TRUE(reboot.waitForExit()) << reboot.describe();
    EXPECT_EQ(reboot.exitCode(), 0) << reboot.describe();

    // The new instance was started by the reboot run, so it has no handle here.
    const auto isNewInstance = [&](pid_t pid) {
        return pid != old.pid() && pid != reboot.pid() && instances().contains(pid);
    };
    ASSERT_TRUE(waitUntil([&] {
        const QList<pid_t> holders = lockHolders();
        return holders.size() == 1 && isNewInstance(holders.first());
    })) << "no new instance holds the lock\n"
        << reboot.describe();
    EXPECT_EQ(instances(), lockHolders());
}

TEST_F(StartupTest, InstanceCheckSkippingArgumentRunsBesideANormalInstance)
{
    ProgramProcess& normal = start();
    ASSERT_TRUE(waitUntil([&] { return holdsLock(normal); })) << normal.describe();

    ProgramProcess& unchecked = start({u"lololololololo"_s});

    // A start that made the instance test would have ended before handling SIGTERM.
    ASSERT_TRUE(waitUntil([&] {
        return !unchecked.isRunning() || handlesSignal(unchecked.pid(), SIGTERM);
    })) << unchecked.describe();
    EXPECT_TRUE(unchecked.isRunning()) << unchecked.describe();
    EXPECT_TRUE(holdsLock(normal));

    ASSERT_NO_FATAL_FAILURE(stop(unchecked));
}

TEST_F(StartupTest, MovedProgramRewritesTheAutostartEntry)
{
    ASSERT_NO_FATAL_FAILURE(runFirstStart());
    ASSERT_EQ(autostartExec(), quoted(program()));
    const QString moved = sandbox().makeProgramFolder(u"prog2"_s);
    ASSERT_FALSE(moved.isEmpty());

    ProgramProcess& started = startProgram(moved);

    ASSERT_TRUE(waitUntil([&] { return autostartExec() == quoted(moved); }))
        << "Exec: " << autostartExec().value_or(u"(none)"_s) << '\n'
        << started.describe();
    ASSERT_TRUE(waitUntil([&] { return dirFileNamesDefaultFolder(moved); }))
        << "dir file:\n"
        << dirFileContent(moved) << '\n'
        << started.describe();
}

TEST_F(StartupTest, AutostartEntryDeletedAfterTheFirstStartStaysDeleted)
{
    ASSERT_NO_FATAL_FAILURE(runFirstStart());
    ASSERT_TRUE(QFile::remove(autostartEntry()));

    ProgramProcess& again = start();
    ASSERT_NO_FATAL_FAILURE(waitUntilUp(again));
    ASSERT_NO_FATAL_FAILURE(stop(again));

    EXPECT_FALSE(QFile::exists(autostartEntry()));
}

// A dir file that asks for a data folder of the user's choice (mode 2) which cannot be used.
struct UnusableFolder {
    const char* name;
    // Below the sandbox root; "blocker" is a regular file there.
    QString folder;

    friend void PrintTo(const UnusableFolder& value, std::ostream* out) { *out << value.name; }
};

class UnusableChosenFolderTest : public StartupTest,
                                 public ::testing::WithParamInterface<UnusableFolder> {};

TEST_P(UnusableChosenFolderTest, FallsBackToTheDefaultDataFolder)
{
    const QString blocker = sandbox().path(u"blocker"_s);
    ASSERT_TRUE(writeFile(blocker, "not a folder"));
    const QString chosen = sandbox().path(GetParam().folder);
    ASSERT_TRUE(writeFile(dirFile(), u"[dir]\r\ncount=2\r\ndir=%1\r\n"_s.arg(chosen).toUtf8()));

    ProgramProcess& instance = start();

    ASSERT_NO_FATAL_FAILURE(expectDefaultFolderInUse(instance));
    EXPECT_EQ(readFile(blocker), QByteArray("not a folder"));
}

INSTANTIATE_TEST_SUITE_P(
    DirFile, UnusableChosenFolderTest,
    ::testing::Values(UnusableFolder{"BelowARegularFile", u"blocker/Veltrane"_s},
                      UnusableFolder{"IsARegularFile", u"blocker"_s}),
    [](const ::testing::TestParamInfo<UnusableFolder>& caseInfo) { return caseInfo.param.name; });

} // namespace
} // namespace veltrane::e2e
