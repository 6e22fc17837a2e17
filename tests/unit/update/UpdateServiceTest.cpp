/*
 * Drives an UpdateService through checks and updates against a local HTTP server, with a fake
 * launcher that records starts. A check asks for the version file and reports whether its text
 * differs from the running version; an update, possible only after such a result, fetches
 * manifest, signature and program in that order and hands over to the downloaded program. Tests
 * set the server's answers first, then start an operation and let the event loop run until the
 * service is no longer busy. The service and the tests share one AppState, so results are read
 * from both.
 */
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

#include <functional>

using namespace Qt::StringLiterals;
using namespace veltrane;
using namespace veltrane::update;
using namespace veltrane::update::testing;

namespace {

// 27 bytes long, which is the size the manifests announce; some refusal cases miss this length by
// one.
const QByteArray NewProgram = "#!/bin/sh\necho new version\n";

// The fixture does not serve /1.8.htm, so that request gets a 404, and the check goes on to the
// version file regardless.
const QStringList CheckRequests{u"/1.8.htm"_s, u"/new_version"_s};
const QStringList UpdateRequests =
    CheckRequests + QStringList{u"/veltrane_new.manifest"_s, u"/veltrane_new.manifest.sig"_s,
                                u"/veltrane_new.exe"_s};

class UpdateServiceTest : public ::testing::Test {
protected:
    // The members are already constructed when this body runs, so the service exists before the
    // paths are set. It sees them because it works on the same state and looks them up later.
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

    // The version file says 1.9 whatever version the manifest carries, so the result of a check
    // does not depend on the release passed in.
    void serveRelease(const SignedRelease& release)
    {
        server.serve(u"/new_version"_s, "1.9\r\n");
        server.serve(u"/veltrane_new.exe"_s, release.program);
        server.serve(u"/veltrane_new.manifest"_s, release.manifest);
        server.serve(u"/veltrane_new.manifest.sig"_s, release.signature);
    }

    // Runs a check or an update to its end.
    void finish(bool started)
    {
        // Without this a refused start would pass as finished, since a service that never began is
        // not busy either.
        ASSERT_TRUE(started);
        ASSERT_TRUE(waitFor([&] { return !service.busy(); }));
    }

    // The update has left no trace: nothing written, nothing started, the old program in place.
    void expectNothingInstalled()
    {
        EXPECT_EQ(service.status(), UpdateStatus::Unavailable);
        EXPECT_FALSE(state.newVersionAvailable);
        EXPECT_FALSE(QFileInfo::exists(downloaded()));
        EXPECT_FALSE(QFileInfo::exists(starter()));
        EXPECT_TRUE(fake.launcher.starts().isEmpty());
        EXPECT_EQ(read(state.program.file), "old program");
        // The listing catches leftovers under names the checks above do not know, and also shows
        // that the old program was not renamed.
        EXPECT_EQ(QDir(state.program.folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{u"veltrane"_s});
    }

    // Order matters: the fake platform needs the folder, and the service needs the state,
    // launcher, key and server address, so it comes last and is destroyed first.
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
    // 1.7 is the only text in the cases that counts as new, so it can stand here as a constant. It
    // is older than the running 1.8: a check looks for a difference, and the order of versions
    // matters only when an update judges the manifest.
    EXPECT_EQ(service.newVersion(), c.result == UpdateStatus::NewVersion ? u"1.7"_s : QString());
    EXPECT_FALSE(QFile::exists(versionFile()));
    EXPECT_EQ(server.requests(), CheckRequests);
    EXPECT_TRUE(fake.launcher.starts().isEmpty());
}

// NotFound, ServerError and OverTheLimit carry 1.7, which would count as a new version if the
// status or the size were overlooked. OverTheLimit has 4 + 16384 = 16388 bytes, so a check that
// cut the body short and read its first line would fail this case.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateCheck,
    ::testing::Values(CheckCase{"Latest", 200, "1.8\r\n", UpdateStatus::Latest},
                      CheckCase{"Different", 200, "1.7\r\n", UpdateStatus::NewVersion},
                      CheckCase{"Empty", 200, "", UpdateStatus::Unavailable},
                      CheckCase{"ErrorPage", 200, "<html>\n", UpdateStatus::Unavailable},
                      CheckCase{"NotFound", 404, "1.7", UpdateStatus::Unavailable},
                      CheckCase{"ServerError", 500, "1.7", UpdateStatus::Unavailable},
                      CheckCase{"OverTheLimit", 200, "1.7\n" + QByteArray(16 * 1024, '#'),
                                UpdateStatus::Unavailable}),
    [](const ::testing::TestParamInfo<CheckCase>& testCase) { return testCase.param.name; });

TEST_F(UpdateServiceTest, ANewerSignedReleaseIsWrittenFromTheCheckedBytesAndStarted)
{
    const SignedRelease release = keys.release(NewProgram, "1.9");
    serveRelease(release);
    finish(service.check());
    ASSERT_EQ(service.status(), UpdateStatus::NewVersion);
    EXPECT_EQ(service.newVersion(), u"1.9"_s);

    QSignalSpy handedOver(&service, &UpdateService::handedOver);
    finish(service.update());
    EXPECT_EQ(service.status(), UpdateStatus::HandedOver);
    EXPECT_EQ(handedOver.size(), 1);
    EXPECT_EQ(server.requests(), UpdateRequests);
    EXPECT_EQ(read(downloaded()), NewProgram);
    EXPECT_EQ(read(starter()), NewProgram);
    // Only the copy that is started gets the execute bit; both files are closed to group and
    // others.
    EXPECT_EQ(fileMode(starter()), 0700u);
    EXPECT_EQ(fileMode(downloaded()), 0600u);
    EXPECT_EQ(read(state.program.file), "old program");
    ASSERT_EQ(fake.launcher.starts().size(), 1);
    EXPECT_EQ(fake.launcher.starts()[0].program, starter());
    // The new program is told the path of the old one and gets the manifest text and the signature
    // as arguments. The signature is binary, 64 bytes, so it travels as 128 hex digits.
    EXPECT_EQ(fake.launcher.starts()[0].arguments,
              (QStringList{u"update"_s, state.program.file, QString::fromLatin1(release.manifest),
                           QString::fromLatin1(release.signature.toHex())}));
    EXPECT_EQ(fake.launcher.starts()[0].workingFolder, state.program.folder);
}

TEST_F(UpdateServiceTest, WhatHadTheNamesOfTheNewFilesIsReplacedNotWrittenThrough)
{
    // Links planted under both names would have the new program written over their targets.
    const QString victim = root.filePath(u"victim"_s);
    put(victim, "someone else's file");
    ASSERT_TRUE(QFile::link(victim, starter()));
    ASSERT_TRUE(QFile::link(victim, downloaded()));
    serveRelease(keys.release(NewProgram, "1.9"));
    finish(service.check());
    finish(service.update());
    EXPECT_EQ(service.status(), UpdateStatus::HandedOver);
    EXPECT_EQ(read(victim), "someone else's file");
    for (const QString& file : {starter(), downloaded()}) {
        // The content alone would not tell a new file from a link, because reading follows links.
        EXPECT_FALSE(QFileInfo(file).isSymLink()) << file.toStdString();
        EXPECT_EQ(read(file), NewProgram) << file.toStdString();
    }
}

// One deviation from a good release and how far the update gets with it. The changes leave the
// version file alone, so the check still reports 1.9 and the refusal belongs to the update.
struct RefusedCase {
    const char* name;
    // Changes what the server holds after `serveRelease` of a good 1.9 release signed with
    // `keys`; `otherKeys` are a publisher's the program does not know.
    std::function<void(TestHttpServer& server, const KeyPair& keys, const KeyPair& otherKeys)>
        change;
    // Whether the program file is asked for before the refusal.
    bool programAsked;
};

class RefusedUpdate : public UpdateServiceTest,
                      public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedUpdate, NothingIsWrittenOrStarted)
{
    const RefusedCase& c = GetParam();
    serveRelease(keys.release(NewProgram, "1.9"));
    const KeyPair otherKeys;
    c.change(server, keys, otherKeys);
    finish(service.check());
    ASSERT_TRUE(state.newVersionAvailable);

    finish(service.update());
    expectNothingInstalled();
    // Tells a refusal by manifest or signature, which must come before the download, from one that
    // only the program download can reveal.
    EXPECT_EQ(server.requests().contains(u"/veltrane_new.exe"_s), c.programAsked);
}

// The manifest and signature of `version` of the new program, signed with `keys`.
void serveManifest(TestHttpServer& server, const KeyPair& keys, const QByteArray& version)
{
    const SignedRelease release = keys.release(NewProgram, version);
    server.serve(u"/veltrane_new.manifest"_s, release.manifest);
    server.serve(u"/veltrane_new.manifest.sig"_s, release.signature);
}

// Index 12 is the h of echo, so the result has the same 27 bytes and only the hash can tell it
// apart.
QByteArray otherProgram()
{
    QByteArray program = NewProgram;
    program[12] = 'X';
    return program;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedUpdate,
    ::testing::Values(
        RefusedCase{"Downgrade",
                    [](TestHttpServer& server, const KeyPair& keys, const KeyPair&) {
                        // The version file says 1.9 while the validly signed manifest says 1.7, so
                        // the manifest's own version has to be compared with the running 1.8.
                        serveManifest(server, keys, "1.7");
                    },
                    false},
        RefusedCase{"ReplayOfTheRunningRelease",
                    [](TestHttpServer& server, const KeyPair& keys, const KeyPair&) {
                        // 1.8.0 differs from 1.8 as text but equals it as a version, so the
                        // comparison has to be numeric and must demand a greater one.
                        serveManifest(server, keys, "1.8.0");
                    },
                    false},
        RefusedCase{"UnknownPublisher",
                    [](TestHttpServer& server, const KeyPair&, const KeyPair& otherKeys) {
                        serveManifest(server, otherKeys, "1.9");
                    },
                    false},
        RefusedCase{"SignatureOfAnotherManifest",
                    [](TestHttpServer& server, const KeyPair& keys, const KeyPair&) {
                        // The signature is genuine and made with the right key, but over the 1.7
                        // manifest, so it does not fit the 1.9 manifest being served.
                        server.serve(u"/veltrane_new.manifest.sig"_s,
                                     keys.release(NewProgram, "1.7").signature);
                    },
                    false},
        RefusedCase{"NoManifest",
                    [](TestHttpServer& server, const KeyPair&, const KeyPair&) {
                        server.serve(u"/veltrane_new.manifest"_s, "", 404);
                    },
                    false},
        RefusedCase{"NoSignature",
                    [](TestHttpServer& server, const KeyPair&, const KeyPair&) {
                        server.serve(u"/veltrane_new.manifest.sig"_s, "", 404);
                    },
                    false},
        RefusedCase{"ManifestOverTheLimit",
                    [](TestHttpServer& server, const KeyPair& keys, const KeyPair&) {
                        // The oversized manifest is signed anew, so the signature fits and cannot
                        // be the reason for the refusal.
                        const QByteArray manifest = keys.release(NewProgram, "1.9").manifest +
                                                    "notes=" + QByteArray(16 * 1024, 'n') + "\n";
                        server.serve(u"/veltrane_new.manifest"_s, manifest);
                        server.serve(u"/veltrane_new.manifest.sig"_s, keys.sign(manifest));
                    },
                    false},
        RefusedCase{"SwappedProgram",
                    [](TestHttpServer& server, const KeyPair&, const KeyPair&) {
                        server.serve(u"/veltrane_new.exe"_s, otherProgram());
                    },
                    true},
        RefusedCase{"ProgramLongerThanAnnounced",
                    [](TestHttpServer& server, const KeyPair&, const KeyPair&) {
                        // 28 bytes against 27 announced. The header gives no length, so the
                        // surplus shows only while the body is read.
                        server.serveUnannounced(u"/veltrane_new.exe"_s, NewProgram + '\n');
                    },
                    true},
        RefusedCase{"ProgramShorterThanAnnounced",
                    [](TestHttpServer& server, const KeyPair&, const KeyPair&) {
                        server.serve(u"/veltrane_new.exe"_s, NewProgram.chopped(1));
                    },
                    true},
        RefusedCase{"NoProgram",
                    [](TestHttpServer& server, const KeyPair&, const KeyPair&) {
                        server.serve(u"/veltrane_new.exe"_s, "", 404);
                    },
                    true}),
    [](const ::testing::TestParamInfo<RefusedCase>& testCase) { return testCase.param.name; });

// The update can end only if the service breaks off the download itself, as the server never
// finishes the answer.
TEST_F(UpdateServiceTest, AnEndlessProgramFileIsCutOffAtTheAnnouncedSize)
{
    serveRelease(keys.release(NewProgram, "1.9"));
    server.serveEndless(u"/veltrane_new.exe"_s);
    finish(service.check());
    finish(service.update());
    expectNothingInstalled();
}

// By the time the launcher is asked, the file to start must exist, so expectNothingInstalled shows
// here that a failed start removes it again.
TEST_F(UpdateServiceTest, AFailedStartKeepsTheProgramRunning)
{
    serveRelease(keys.release(NewProgram, "1.9"));
    fake.launcher.setFailing(true);
    QSignalSpy handedOver(&service, &UpdateService::handedOver);
    finish(service.check());
    finish(service.update());
    EXPECT_EQ(fake.launcher.starts().size(), 0);
    EXPECT_TRUE(handedOver.isEmpty());
    expectNothingInstalled();
}

TEST_F(UpdateServiceTest, RequestsWhileADownloadRunsAreIgnored)
{
    serveRelease(keys.release(NewProgram, "1.9"));
    server.hold(u"/new_version"_s);
    ASSERT_TRUE(service.check());
    // Two requests mean that /new_version has reached the server and is being held, so the service
    // is surely in the middle of the check.
    ASSERT_TRUE(waitFor([&] { return server.requests().size() == 2; }));
    EXPECT_FALSE(service.check());
    EXPECT_FALSE(service.update());
    server.release();
    ASSERT_TRUE(waitFor([&] { return !service.busy(); }));
    EXPECT_EQ(service.status(), UpdateStatus::NewVersion);

    server.hold(u"/veltrane_new.exe"_s);
    ASSERT_TRUE(service.update());
    // Two requests of the check plus manifest, signature and program make five; the last is the
    // held one.
    ASSERT_TRUE(waitFor([&] { return server.requests().size() == 5; }));
    EXPECT_FALSE(service.check());
    EXPECT_FALSE(service.update());
    server.release();
    ASSERT_TRUE(waitFor([&] { return !service.busy(); }));
    EXPECT_EQ(service.status(), UpdateStatus::HandedOver);
    EXPECT_EQ(server.requests(), UpdateRequests);
    EXPECT_EQ(fake.launcher.starts().size(), 1);
}

TEST_F(UpdateServiceTest, UpdateNeedsAKnownNewVersion)
{
    serveRelease(keys.release(NewProgram, "1.9"));
    EXPECT_FALSE(service.update());
    server.serve(u"/new_version"_s, "1.8");
    finish(service.check());
    EXPECT_FALSE(service.update());
    EXPECT_EQ(server.requests(), CheckRequests);
}

// With no server the status stays Idle, unlike InsecureServer for an address that is set but not
// allowed.
TEST_F(UpdateServiceTest, NoServerMeansNoCheck)
{
    UpdateService off{{state, fake.launcher, keys.publicKey}, QString()};
    EXPECT_FALSE(off.serverAllowed());
    EXPECT_FALSE(off.check());
    EXPECT_EQ(off.status(), UpdateStatus::Idle);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(UpdateServiceTest, AServerWithoutHttpsIsNeverAsked)
{
    for (const QString& address : {u"http://veltrane.quorrin.org"_s, u"ftp://127.0.0.1"_s,
                                   server.address().replace(u"http:"_s, u"file:"_s)}) {
        UpdateService insecure{{state, fake.launcher, keys.publicKey}, address};
        // Set by hand so that the check has something to clear, and again below so that update()
        // is refused for the address and not for want of a new version.
        state.newVersionAvailable = true;
        EXPECT_FALSE(insecure.serverAllowed()) << address.toStdString();
        EXPECT_FALSE(insecure.check()) << address.toStdString();
        EXPECT_EQ(insecure.status(), UpdateStatus::InsecureServer) << address.toStdString();
        EXPECT_FALSE(state.newVersionAvailable);
        state.newVersionAvailable = true;
        EXPECT_FALSE(insecure.update()) << address.toStdString();
    }
    EXPECT_TRUE(service.serverAllowed());
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(UpdateServiceTest, AProgramFolderThatCannotBeWrittenStillLearnsOfNewVersions)
{
    // This folder is never created, so nothing can be written there.
    state.program = app::ProgramPaths::of(root.filePath(u"missing/veltrane"_s));
    serveRelease(keys.release(NewProgram, "1.9"));
    EXPECT_FALSE(service.canInstall());
    finish(service.check());
    EXPECT_EQ(service.status(), UpdateStatus::NewVersion);
    EXPECT_FALSE(service.update());
    EXPECT_EQ(server.requests(), CheckRequests);
}

} // namespace
