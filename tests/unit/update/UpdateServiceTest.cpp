#include "update/UpdateService.h"

#include "TestHttpServer.h"
#include "TestSupport.h"
#include "app/AppState.h"
#include "platform/fake/FakePlatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane;
using namespace veltrane::update;
using namespace veltrane::update::testing;

namespace {

const QByteArray NewProgram = "#!/bin/sh\necho new version\n";

class UpdateServiceTest : public ::testing::Test {
protected:
    UpdateServiceTest()
    {
        QDir().mkpath(root.filePath(u"bin"_s));
        QDir().mkpath(root.filePath(u"data"_s));
        state.program = app::ProgramPaths::of(root.filePath(u"bin/veltrane"_s));
        state.data.folder = root.filePath(u"data"_s);
        put(state.program.file, "old program");
    }

    QString versionFile() const { return state.dataFile(u"new_version"_s); }
    QString downloaded() const { return state.program.file + u".tmp"_s; }
    QString starter() const { return state.program.folder + u"/tmp.exe"_s; }

    void serveRelease(const QByteArray& program, const QByteArray& signature)
    {
        server.serve(u"/new_version"_s, "1.9\r\n");
        server.serve(u"/veltrane_new.exe"_s, program);
        server.serve(u"/veltrane_new.exe.sig"_s, signature);
    }

    // Runs a check or an update to its end.
    void finish(bool started)
    {
        ASSERT_TRUE(started);
        ASSERT_TRUE(waitFor([&] { return !service.busy(); }));
    }

    QTemporaryDir root;
    app::AppState state;
    platform::fake::FakePlatform fake{root.path()};
    TestHttpServer server;
    KeyPair keys;
    UpdateService service{{state, fake.launcher, keys.publicKey}, server.address()};
};

struct CheckCase {
    const char* name;
    int status;
    QByteArray body;
    UpdateStatus result;
};

class UpdateCheck : public UpdateServiceTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(UpdateCheck, AnswerOfTheVersionFile)
{
    const CheckCase& c = GetParam();
    server.serve(u"/new_version"_s, c.body, c.status);
    // An earlier answer must not count for this one.
    state.newVersionAvailable = true;
    put(versionFile(), "1.9");

    finish(service.check());
    EXPECT_EQ(service.status(), c.result);
    EXPECT_EQ(state.newVersionAvailable, c.result == UpdateStatus::NewVersion);
    EXPECT_EQ(service.newVersion(), c.result == UpdateStatus::NewVersion ? u"1.7"_s : QString());
    EXPECT_FALSE(QFile::exists(versionFile()));
    EXPECT_EQ(server.requests(), (QStringList{u"/1.8.htm"_s, u"/new_version"_s}));
    EXPECT_TRUE(fake.launcher.starts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateCheck,
    ::testing::Values(CheckCase{"Latest", 200, "1.8\r\n", UpdateStatus::Latest},
                      CheckCase{"Different", 200, "1.7\r\n", UpdateStatus::NewVersion},
                      CheckCase{"Empty", 200, "", UpdateStatus::Unavailable},
                      CheckCase{"ErrorPage", 200, "<html>\n", UpdateStatus::Unavailable},
                      CheckCase{"NotFound", 404, "1.7", UpdateStatus::Unavailable},
                      CheckCase{"ServerError", 500, "1.7", UpdateStatus::Unavailable}),
    [](const ::testing::TestParamInfo<CheckCase>& testCase) { return testCase.param.name; });

TEST_F(UpdateServiceTest, ASignedNewVersionIsStartedToReplaceTheProgram)
{
    serveRelease(NewProgram, keys.sign(NewProgram));
    finish(service.check());
    ASSERT_EQ(service.status(), UpdateStatus::NewVersion);
    EXPECT_EQ(service.newVersion(), u"1.9"_s);

    QSignalSpy handedOver(&service, &UpdateService::handedOver);
    finish(service.update());
    EXPECT_EQ(service.status(), UpdateStatus::HandedOver);
    EXPECT_EQ(handedOver.size(), 1);
    EXPECT_EQ(read(downloaded()), NewProgram);
    EXPECT_EQ(read(starter()), NewProgram);
    EXPECT_TRUE(QFileInfo(starter()).isExecutable());
    EXPECT_TRUE(QFileInfo(downloaded()).isExecutable());
    EXPECT_EQ(read(state.program.file), "old program");
    EXPECT_FALSE(QFile::exists(downloaded() + u".sig"_s));
    ASSERT_EQ(fake.launcher.starts().size(), 1);
    EXPECT_EQ(fake.launcher.starts()[0].program, starter());
    EXPECT_EQ(fake.launcher.starts()[0].arguments, (QStringList{u"update"_s, state.program.file}));
    EXPECT_EQ(fake.launcher.starts()[0].workingFolder, state.program.folder);
}

TEST_F(UpdateServiceTest, AStaleStarterIsReplacedByTheVerifiedFile)
{
    put(starter(), "stale starter");
    serveRelease(NewProgram, keys.sign(NewProgram));
    finish(service.check());
    finish(service.update());
    EXPECT_EQ(read(starter()), NewProgram);
    EXPECT_EQ(fake.launcher.starts().size(), 1);
}

struct RefusedCase {
    const char* name;
    QByteArray served;
    // Signs with the test's key unless `otherKey`.
    QByteArray signedContent;
    bool otherKey;
    int signatureStatus;
};

class RefusedUpdate : public UpdateServiceTest,
                      public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedUpdate, NothingIsStartedAndTheDownloadIsDeleted)
{
    const RefusedCase& c = GetParam();
    const KeyPair otherKeys;
    serveRelease(c.served, (c.otherKey ? otherKeys : keys).sign(c.signedContent));
    server.serve(u"/veltrane_new.exe.sig"_s, (c.otherKey ? otherKeys : keys).sign(c.signedContent),
                 c.signatureStatus);
    finish(service.check());
    ASSERT_TRUE(state.newVersionAvailable);

    finish(service.update());
    EXPECT_EQ(service.status(), UpdateStatus::Unavailable);
    EXPECT_FALSE(state.newVersionAvailable);
    EXPECT_FALSE(QFile::exists(downloaded()));
    EXPECT_FALSE(QFile::exists(downloaded() + u".sig"_s));
    EXPECT_FALSE(QFile::exists(starter()));
    EXPECT_TRUE(fake.launcher.starts().isEmpty());
    EXPECT_EQ(read(state.program.file), "old program");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedUpdate,
    ::testing::Values(RefusedCase{"TamperedFile", NewProgram + "rm -rf ~\n", NewProgram, false,
                                  200},
                      RefusedCase{"WrongKey", NewProgram, NewProgram, true, 200},
                      RefusedCase{"NoSignature", NewProgram, NewProgram, false, 404}),
    [](const ::testing::TestParamInfo<RefusedCase>& testCase) { return testCase.param.name; });

TEST_F(UpdateServiceTest, AMissingProgramFileIsRefused)
{
    server.serve(u"/new_version"_s, "1.9");
    finish(service.check());
    finish(service.update());
    EXPECT_EQ(service.status(), UpdateStatus::Unavailable);
    EXPECT_FALSE(QFile::exists(downloaded()));
    EXPECT_TRUE(fake.launcher.starts().isEmpty());
}

TEST_F(UpdateServiceTest, AFailedStartKeepsTheProgramRunning)
{
    serveRelease(NewProgram, keys.sign(NewProgram));
    fake.launcher.setFailing(true);
    QSignalSpy handedOver(&service, &UpdateService::handedOver);
    finish(service.check());
    finish(service.update());
    EXPECT_EQ(service.status(), UpdateStatus::Unavailable);
    EXPECT_TRUE(handedOver.isEmpty());
    EXPECT_FALSE(QFile::exists(starter()));
    EXPECT_FALSE(QFile::exists(downloaded()));
}

TEST_F(UpdateServiceTest, RequestsWhileADownloadRunsAreIgnored)
{
    serveRelease(NewProgram, keys.sign(NewProgram));
    server.hold(u"/new_version"_s);
    ASSERT_TRUE(service.check());
    ASSERT_TRUE(waitFor([&] { return server.requests().size() == 2; }));
    EXPECT_FALSE(service.check());
    EXPECT_FALSE(service.update());
    server.release();
    ASSERT_TRUE(waitFor([&] { return !service.busy(); }));
    EXPECT_EQ(service.status(), UpdateStatus::NewVersion);

    server.hold(u"/veltrane_new.exe"_s);
    ASSERT_TRUE(service.update());
    ASSERT_TRUE(waitFor([&] { return server.requests().size() == 3; }));
    EXPECT_FALSE(service.check());
    EXPECT_FALSE(service.update());
    server.release();
    ASSERT_TRUE(waitFor([&] { return !service.busy(); }));
    EXPECT_EQ(service.status(), UpdateStatus::HandedOver);
    EXPECT_EQ(server.requests(), (QStringList{u"/1.8.htm"_s, u"/new_version"_s,
                                              u"/veltrane_new.exe"_s, u"/veltrane_new.exe.sig"_s}));
    EXPECT_EQ(fake.launcher.starts().size(), 1);
}

TEST_F(UpdateServiceTest, UpdateNeedsAKnownNewVersion)
{
    serveRelease(NewProgram, keys.sign(NewProgram));
    EXPECT_FALSE(service.update());
    server.serve(u"/new_version"_s, "1.8");
    finish(service.check());
    EXPECT_FALSE(service.update());
    EXPECT_EQ(server.requests(), (QStringList{u"/1.8.htm"_s, u"/new_version"_s}));
}

TEST_F(UpdateServiceTest, NoServerMeansNoCheck)
{
    UpdateService off{{state, fake.launcher, keys.publicKey}, QString()};
    EXPECT_FALSE(off.check());
    EXPECT_EQ(off.status(), UpdateStatus::Idle);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(UpdateServiceTest, AProgramFolderThatCannotBeWrittenStillLearnsOfNewVersions)
{
    state.program = app::ProgramPaths::of(root.filePath(u"missing/veltrane"_s));
    serveRelease(NewProgram, keys.sign(NewProgram));
    EXPECT_FALSE(service.canInstall());
    finish(service.check());
    EXPECT_EQ(service.status(), UpdateStatus::NewVersion);
    EXPECT_FALSE(service.update());
    EXPECT_EQ(server.requests().size(), 2);
}

} // namespace
