/*
 * Runs `veltrane action NAME` as a separate short-lived process and checks its exit code, its
 * output and the effect on the long-running instance. The two meet at a socket file in the
 * sandbox's runtime folder, so the tests also look at that file's mode, its owner and what becomes
 * of it after a kill. Exit code 0 stands for a delivered action, 1 for no instance that answers
 * and 2 for a wrong call.
 */
#include "ProgramWindowsTest.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace veltrane::e2e {
namespace {

using namespace Qt::StringLiterals;

const QStringList ActionNames{u"show-popup"_s,  u"clear-clipboard"_s, u"toggle-tracking"_s,
                              u"capture-now"_s, u"show-window"_s,     u"fix-layout"_s};

// `veltrane action NAME`, as a desktop's own key binding runs it, against the real program on the
// test desktop.
class ActionTest : public ProgramWindowsTest {
protected:
    struct ActionRun {
        std::optional<int> exitCode;
        QString output;
    };

    ActionRun runAction(const QStringList& arguments)
    {
        // The reference is to the process just started, not to the instance under test, which
        // `m_instance` points to.
        ProgramProcess& run = start(QStringList{u"action"_s} + arguments);
        EXPECT_TRUE(run.waitForExit()) << run.describe().toStdString();
        return {run.exitCode(), run.output()};
    }

    QString socketFile() { return sandbox().runtimeDir() + u"/Veltrane.socket"_s; }
};

TEST_F(ActionTest, ActionsReachTheRunningInstanceThroughASocketOfTheUsersAlone)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    struct stat facts {};
    // The instance opens its socket once its windows are built; the tray icon can show first.
    const QByteArray socket = QFile::encodeName(socketFile());
    // `lstat` does not follow a symbolic link, so a link in the socket's place would fail the type
    // check below.
    ASSERT_TRUE(waitUntil([&] { return ::lstat(socket.constData(), &facts) == 0; }));
    EXPECT_TRUE(S_ISSOCK(facts.st_mode));
    // The mask 07777 keeps the set-id and sticky bits beside the permissions, so the mode must be
    // exactly 0600.
    EXPECT_EQ(facts.st_mode & 07777, 0600u);
    EXPECT_EQ(facts.st_uid, ::geteuid());

    ASSERT_NO_FATAL_FAILURE(copyText("to be cleared"));
    const ActionRun clear = runAction({u"clear-clipboard"_s});
    EXPECT_EQ(clear.exitCode, 0) << clear.output.toStdString();
    EXPECT_TRUE(waitUntil([&] { return tools().clipboardTargets().isEmpty(); }))
        << tools().clipboardTargets().join(u' ').toStdString();

    // The window has to be hidden beforehand, or the wait below would pass without the action
    // having done anything.
    ASSERT_FALSE(mainWindowShown());
    const ActionRun show = runAction({u"show-window"_s});
    EXPECT_EQ(show.exitCode, 0) << show.output.toStdString();
    EXPECT_TRUE(waitUntil([&] { return mainWindowShown(); }));
    EXPECT_TRUE(m_instance->isRunning());
}

TEST_F(ActionTest, AnUnknownNameGetsTheListOfNamesAndWithoutAnInstanceNothingStarts)
{
    // An unknown name, no name at all and a valid name with one argument too many all end with
    // code 2 and the full list of names.
    for (const QStringList& arguments :
         {QStringList{u"nonsense"_s}, QStringList{}, QStringList{u"show-window"_s, u"x"_s}}) {
        const ActionRun run = runAction(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(u' ').toStdString();
        for (const QString& name : ActionNames)
            EXPECT_TRUE(run.output.contains(name)) << run.output.toStdString();
    }

    // This call is well formed, so code 1 comes from the absent instance alone. The checks after
    // it show that the action did not start one, take the lock or create a socket.
    const ActionRun alone = runAction({u"show-window"_s});
    EXPECT_EQ(alone.exitCode, 1) << alone.output.toStdString();
    EXPECT_TRUE(alone.output.contains(u"Veltrane is not running"_s)) << alone.output.toStdString();
    EXPECT_TRUE(instances().isEmpty());
    EXPECT_TRUE(lockHolders().isEmpty());
    EXPECT_FALSE(QFile::exists(socketFile()));
}

TEST_F(ActionTest, OnlyTheInstanceHoldingTheLockTakesTheSocketEvenAfterAKill)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    // A second start ends at the lock and leaves the socket to the first.
    ProgramProcess& second = start();
    ASSERT_TRUE(second.waitForExit()) << second.describe().toStdString();
    EXPECT_EQ(second.exitCode(), 0);
    // Code 0 after the second process has ended shows that the first instance still answers on its
    // socket.
    EXPECT_EQ(runAction({u"toggle-tracking"_s}).exitCode, 0);
    EXPECT_EQ(runAction({u"toggle-tracking"_s}).exitCode, 0);

    // A killed instance leaves its socket behind, which nobody answers.
    m_instance->kill();
    ASSERT_TRUE(m_instance->waitForExit());
    // Without this file the next check would only repeat the case of an instance that never ran.
    ASSERT_TRUE(QFile::exists(socketFile()));
    EXPECT_EQ(runAction({u"show-window"_s}).exitCode, 1);

    // The next start takes its place.
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_FALSE(mainWindowShown());
    // Reaching the new instance proves that the stale socket file did not keep it from listening
    // at the same path.
    EXPECT_EQ(runAction({u"show-window"_s}).exitCode, 0);
    EXPECT_TRUE(waitUntil([&] { return mainWindowShown(); }));
}

} // namespace
} // namespace veltrane::e2e
