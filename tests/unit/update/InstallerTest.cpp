/*
 * Runs UpdateInstaller on real files in a temporary folder, with a fake platform whose launcher
 * records the program starts. A test lays out the old program and a download, hands over path,
 * manifest and signature, then checks the exit code, the files left behind and the recorded
 * starts. A checked download is swapped in and started, a refused one is deleted and the old
 * program started again, and a held lock or a failing swap starts nothing. The refusals share one
 * parameterized body, so a case supplies just its download and its arguments.
 */
#include "update/Installer.h"

#include "TestSupport.h"
#include "platform/fake/FakePlatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace veltrane;
using namespace veltrane::update;
using namespace veltrane::update::testing;

namespace {

const QByteArray NewProgram = "new version\n";
// Has the same 12 bytes of length as NewProgram and differs in the last letter alone, so comparing
// sizes cannot tell them apart; the hash has to.
const QByteArray OtherProgram = "new versioN\n";

class InstallerTest : public ::testing::Test {
public:
    // program(), download() and handOver() have to stay public, because the lambdas of the refused
    // cases call them from outside the fixture.
    QString program() const { return root.filePath(u"veltrane"_s); }
    QString download() const { return program() + u".tmp"_s; }
    // Stands for the image of the process that installs.
    QString ownImage() const { return root.filePath(u"image"_s); }

    // What the program that found `release` hands over.
    QStringList handOver(const SignedRelease& release) const
    {
        // Latin-1 makes one character of each manifest byte, so no signed byte is lost on the way
        // into the argument. The signature is binary and goes as hex digits. BrokenSignature
        // relies on it being at index 2.
        return {program(), QString::fromLatin1(release.manifest),
                QString::fromLatin1(release.signature.toHex())};
    }

protected:
    // Returns the exit code of a new installer, 0 when the program was installed. The installer
    // gets the public half of `keys`, so a release has to be signed with that pair to pass.
    int install(const QStringList& given)
    {
        const auto self = app::ProgramPaths::of(root.filePath(u"tmp.exe"_s));
        return UpdateInstaller(fake.platform, self, keys.publicKey,
                               {3, std::chrono::milliseconds(1)}, ownImage())
            .install(given);
    }

    QStringList folderEntries() const
    {
        // QDir::System adds entries such as links without a target, which the other filters pass
        // over, so a leftover of that kind shows up too.
        return QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    }

    // The order of these members matters: `fake` is built from the folder's path and the lock
    // holder, so both have to be declared before it.
    QTemporaryDir root;
    std::shared_ptr<platform::fake::FakeInstanceLock::Holder> lock =
        std::make_shared<platform::fake::FakeInstanceLock::Holder>();
    platform::fake::FakePlatform fake{root.path(), lock};
    KeyPair keys;
};

TEST_F(InstallerTest, TheCheckedDownloadIsSwappedInAndStarted)
{
    put(program(), "old version");
    put(download(), NewProgram);
    EXPECT_EQ(install(handOver(keys.release(NewProgram, "1.9"))), 0);
    EXPECT_EQ(read(program()), NewProgram);
    EXPECT_EQ(fileMode(program()), 0755u);
    EXPECT_EQ(folderEntries(), QStringList{u"veltrane"_s});
    ASSERT_EQ(fake.launcher.starts().size(), 1);
    EXPECT_EQ(fake.launcher.starts()[0].program, program());
    EXPECT_TRUE(fake.launcher.starts()[0].arguments.isEmpty());
    EXPECT_EQ(fake.launcher.starts()[0].workingFolder, root.path());
}

TEST_F(InstallerTest, NoProgramFileAndACheckedDownloadInstallsIt)
{
    put(download(), NewProgram);
    EXPECT_EQ(install(handOver(keys.release(NewProgram, "1.9"))), 0);
    EXPECT_EQ(read(program()), NewProgram);
}

TEST_F(InstallerTest, WithoutAManifestTheDownloadMustBeTheProgramThatInstalls)
{
    // A copy older than manifests checked the download and started this copy from it.
    put(program(), "old version");
    put(ownImage(), NewProgram);
    put(download(), NewProgram);
    // A single argument carries no manifest and no signature, so being equal to ownImage() is what
    // lets this download through.
    EXPECT_EQ(install({program()}), 0);
    EXPECT_EQ(read(program()), NewProgram);
    EXPECT_FALSE(QFileInfo::exists(download()));
}

struct RefusedCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // or underscores.
    const char* name;
    // Puts a download beside the program and returns what is handed over.
    std::function<QStringList(const InstallerTest& test, const KeyPair& keys)> prepare;
};

class RefusedDownload : public InstallerTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedDownload, IsDeletedAndTheOldProgramRunsAgain)
{
    put(program(), "old version");
    put(ownImage(), NewProgram);
    const QStringList given = GetParam().prepare(*this, keys);
    EXPECT_NE(install(given), 0);
    EXPECT_EQ(read(program()), "old version");
    EXPECT_FALSE(QFileInfo::exists(download()));
    // exists() follows links and is also false for a link whose target is gone, so a link left
    // under the download's name needs this second check.
    EXPECT_FALSE(QFileInfo(download()).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(program() + u".new"_s));
    ASSERT_EQ(fake.launcher.starts().size(), 1);
    EXPECT_EQ(fake.launcher.starts()[0].program, program());
}

// The 1.9 release of the new program, signed with `keys`.
SignedRelease release(const KeyPair& keys)
{
    return keys.release(NewProgram, "1.9");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedDownload,
    ::testing::Values(RefusedCase{"NoDownload",
                                  [](const InstallerTest& test, const KeyPair& keys) {
                                      return test.handOver(release(keys));
                                  }},
                      RefusedCase{"EmptyDownload",
                                  [](const InstallerTest& test, const KeyPair& keys) {
                                      put(test.download(), "");
                                      return test.handOver(release(keys));
                                  }},
                      RefusedCase{"SwappedDownload",
                                  [](const InstallerTest& test, const KeyPair& keys) {
                                      put(test.download(), OtherProgram);
                                      return test.handOver(release(keys));
                                  }},
                      RefusedCase{"LongerDownload",
                                  [](const InstallerTest& test, const KeyPair& keys) {
                                      put(test.download(), NewProgram + "#");
                                      return test.handOver(release(keys));
                                  }},
                      RefusedCase{"UnknownPublisher",
                                  [](const InstallerTest& test, const KeyPair&) {
                                      put(test.download(), NewProgram);
                                      // KeyPair() makes a new pair, so the signature fits the
                                      // manifest but not the key the installer was given.
                                      return test.handOver(release(KeyPair()));
                                  }},
                      RefusedCase{"ManifestChangedAfterSigning",
                                  [](const InstallerTest& test, const KeyPair& keys) {
                                      put(test.download(), OtherProgram);
                                      SignedRelease changed = release(keys);
                                      // The new manifest describes the download correctly, so
                                      // nothing but the old signature stands against it.
                                      changed.manifest = manifestFor(OtherProgram, "1.9");
                                      return test.handOver(changed);
                                  }},
                      RefusedCase{"BrokenSignature",
                                  [](const InstallerTest& test, const KeyPair& keys) {
                                      put(test.download(), NewProgram);
                                      QStringList given = test.handOver(release(keys));
                                      // 126 digits stand for 63 bytes, and zz is not hex.
                                      // QByteArray::fromHex skips such characters, so a lenient
                                      // decode would yield a shorter signature instead of an
                                      // error.
                                      given[2] = given[2].left(126) + u"zz"_s;
                                      return given;
                                  }},
                      RefusedCase{"DownloadThroughALink",
                                  [](const InstallerTest& test, const KeyPair& keys) {
                                      // The file behind the link has the right bytes, so the link
                                      // itself has to be the reason for the refusal.
                                      const QString elsewhere = test.download() + u".elsewhere"_s;
                                      put(elsewhere, NewProgram);
                                      QFile::link(elsewhere, test.download());
                                      return test.handOver(release(keys));
                                  }},
                      RefusedCase{"NoManifestAndADownloadThatIsNotThisProgram",
                                  [](const InstallerTest& test, const KeyPair&) {
                                      put(test.download(), OtherProgram);
                                      return QStringList{test.program()};
                                  }}),
    [](const ::testing::TestParamInfo<RefusedCase>& testCase) { return testCase.param.name; });

TEST_F(InstallerTest, WhileTheOldVersionHoldsTheLockNothingIsReplacedOrStarted)
{
    put(program(), "old version");
    put(download(), NewProgram);
    // Download and signature are good here, so the lock alone has to stop the installer. Unlike
    // after a refusal, the old program is not started again.
    lock->held = true;
    EXPECT_NE(install(handOver(keys.release(NewProgram, "1.9"))), 0);
    EXPECT_EQ(read(program()), "old version");
    EXPECT_TRUE(fake.launcher.starts().isEmpty());
}

TEST_F(InstallerTest, ASwapThatKeepsFailingGivesUpAndKeepsTheDownload)
{
    // A non-empty folder in the program's place cannot be renamed over.
    ASSERT_TRUE(QDir().mkpath(program() + u"/inside"_s));
    put(download(), NewProgram);
    EXPECT_NE(install(handOver(keys.release(NewProgram, "1.9"))), 0);
    // This download passed its checks and just could not be moved into place, so it is kept where
    // a refused one would be deleted.
    EXPECT_EQ(read(download()), NewProgram);
    EXPECT_TRUE(QFileInfo(program()).isDir());
    EXPECT_FALSE(QFileInfo::exists(program() + u".new"_s));
    EXPECT_TRUE(fake.launcher.starts().isEmpty());
}

TEST_F(InstallerTest, OnlyAnAbsoluteProgramPathIsTaken)
{
    put(download(), NewProgram);
    // An empty path, a bare name and a path relative to the current folder are turned down before
    // the download is touched, so it is still there afterwards.
    for (const QString& path : {QString(), u"veltrane"_s, u"./veltrane"_s})
        EXPECT_NE(install({path}), 0) << path.toStdString();
    EXPECT_EQ(read(download()), NewProgram);
    EXPECT_TRUE(fake.launcher.starts().isEmpty());
}

} // namespace
