/*
 * Lets PeriodicCheck drive a real UpdateService against a local HTTP server and looks at what is
 * scheduled afterwards. The server announces a version at /new_version and offers a signed
 * release; the service's findings show in its status, in the shared AppState and in the fake
 * launcher's starts. Checks go on after a failure or when nothing is new, and they stop once an
 * update is handed over or a new version waits for the user.
 */
#include "update/PeriodicCheck.h"

#include "TestHttpServer.h"
#include "TestSupport.h"
#include "app/AppState.h"
#include "platform/fake/FakePlatform.h"
#include "update/UpdateService.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace veltrane;
using namespace veltrane::update;
using namespace veltrane::update::testing;

namespace {

const QByteArray NewProgram = "#!/bin/sh\necho new version\n";

class PeriodicCheckTest : public ::testing::Test {
protected:
    PeriodicCheckTest()
    {
        QDir().mkpath(root.filePath(u"data"_s));
        state.program = app::ProgramPaths::of(root.filePath(u"veltrane"_s));
        state.data.folder = root.filePath(u"data"_s);
        // The auto-update tests rely on these defaults having the option on. The answers used
        // below also need a running version of at least 1.8 and below 1.9.
        state.settings.resetOptionsToDefaults();
        serveRelease("1.9");
    }

    void serveRelease(const QByteArray& version)
    {
        const SignedRelease release = keys.release(NewProgram, version);
        server.serve(u"/veltrane_new.exe"_s, release.program);
        server.serve(u"/veltrane_new.manifest"_s, release.manifest);
        server.serve(u"/veltrane_new.manifest.sig"_s, release.signature);
    }

    // Waits for the first periodic check and whatever it starts to end.
    void runFirstCheck(PeriodicCheck& periodic)
    {
        ASSERT_TRUE(periodic.isScheduled());
        // Counting from the current number lets one server serve several rounds: with one request
        // already logged, the wait ends at the second. Waiting for busy() alone could end before
        // the check has begun.
        const qsizetype asked = server.requests().count(u"/new_version"_s);
        ASSERT_TRUE(waitFor([&] { return server.requests().count(u"/new_version"_s) > asked; }));
        ASSERT_TRUE(waitFor([&] { return !service.busy(); }));
    }

    QTemporaryDir root;
    app::AppState state;
    platform::fake::FakePlatform fake{root.path()};
    TestHttpServer server;
    KeyPair keys;
    // Comes last because it is built from the members above, and the server's address has its port
    // only once the server listens.
    UpdateService service{{state, fake.launcher, keys.publicKey}, server.address()};
};

TEST_F(PeriodicCheckTest, WithAutoUpdateANewVersionIsInstalledAtOnce)
{
    server.serve(u"/new_version"_s, "1.9");
    PeriodicCheck periodic(state, service, 1ms);
    runFirstCheck(periodic);
    EXPECT_EQ(service.status(), UpdateStatus::HandedOver);
    ASSERT_EQ(fake.launcher.starts().size(), 1);
    EXPECT_EQ(fake.launcher.starts()[0].arguments.mid(0, 2),
              (QStringList{u"update"_s, state.program.file}));
    EXPECT_FALSE(periodic.isScheduled());
}

TEST_F(PeriodicCheckTest, WithAutoUpdateAnOlderSignedReleaseIsRefusedAndTheChecksGoOn)
{
    server.serve(u"/new_version"_s, "1.9");
    // Replaces the 1.9 files, so the server announces 1.9 but the signed manifest says 1.7. The
    // manifest is judged first, which is why the program itself is never requested.
    serveRelease("1.7");
    PeriodicCheck periodic(state, service, 1ms);
    runFirstCheck(periodic);
    EXPECT_EQ(service.status(), UpdateStatus::Unavailable);
    EXPECT_FALSE(state.newVersionAvailable);
    EXPECT_TRUE(fake.launcher.starts().isEmpty());
    EXPECT_FALSE(server.requests().contains(u"/veltrane_new.exe"_s));
    EXPECT_TRUE(periodic.isScheduled());
}

TEST_F(PeriodicCheckTest, WithoutAutoUpdateANewVersionStopsTheChecksUntilItIsGone)
{
    state.settings.setValue(app::Option::AutoUpdate, 0);
    server.serve(u"/new_version"_s, "1.9");
    PeriodicCheck periodic(state, service, 1ms);
    runFirstCheck(periodic);
    EXPECT_EQ(service.status(), UpdateStatus::NewVersion);
    EXPECT_TRUE(state.newVersionAvailable);
    EXPECT_TRUE(fake.launcher.starts().isEmpty());
    EXPECT_FALSE(periodic.isScheduled());

    // A check of the About window that no longer finds it brings the hourly checks back.
    server.serve(u"/new_version"_s, "1.8");
    // Nobody calls `periodic` here: it has to notice the outcome of a check it did not start and
    // schedule itself again.
    ASSERT_TRUE(service.check());
    ASSERT_TRUE(waitFor([&] { return !service.busy(); }));
    EXPECT_FALSE(state.newVersionAvailable);
    EXPECT_TRUE(periodic.isScheduled());
}

TEST_F(PeriodicCheckTest, NoNewVersionOrNoServerAnswerChecksAgainLater)
{
    for (const QByteArray& answer : {QByteArray("1.8"), QByteArray()}) {
        server.serve(u"/new_version"_s, answer);
        PeriodicCheck periodic(state, service, 1ms);
        runFirstCheck(periodic);
        EXPECT_FALSE(state.newVersionAvailable);
        EXPECT_TRUE(periodic.isScheduled()) << answer.toStdString();
    }
    EXPECT_TRUE(fake.launcher.starts().isEmpty());
}

TEST_F(PeriodicCheckTest, WithoutAServerTheUpdateMayUseNothingIsScheduled)
{
    for (const QString& address : {QString(), u"http://veltrane.quorrin.org"_s}) {
        UpdateService off{{state, fake.launcher, keys.publicKey}, address};
        const PeriodicCheck periodic(state, off, 1ms);
        EXPECT_FALSE(periodic.isScheduled()) << address.toStdString();
    }
}

} // namespace
