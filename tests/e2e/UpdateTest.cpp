#include "ProgramWindowsTest.h"
#include "harness/ProcessTree.h"
#include "harness/ProgramProcess.h"
#include "harness/Wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <signal.h>

#include <memory>

namespace veltrane::e2e {
namespace {

using namespace Qt::StringLiterals;

const QString AboutTitle = u"^О программе - Veltrane v1\\.8$"_s;
// The About window's status icon and Update button, from its top left corner.
const QRect StatusIconArea{9, 137, 16, 16};
const QRect UpdateButtonArea{354, 141, 69, 10};

// The update server of the tests: a folder served over HTTP on 127.0.0.1, filled by the
// publisher's signing script with releases signed by a key pair made for the test.
class UpdateTest : public ProgramWindowsTest {
protected:
    void SetUp() override
    {
        ProgramWindowsTest::SetUp();
        m_site = sandbox().path(u"site"_s);
        ASSERT_TRUE(QDir().mkpath(m_site));
        m_key = sandbox().path(u"release-key.pem"_s);
        ASSERT_TRUE(
            run(u"openssl"_s, {u"genpkey"_s, u"-algorithm"_s, u"ed25519"_s, u"-out"_s, m_key}));
        QProcess publicKey;
        publicKey.start(u"bash"_s, {QStringLiteral(VELTRANE_SIGN_RELEASE), u"public-key"_s, m_key});
        ASSERT_TRUE(publicKey.waitForFinished());
        m_publicKeyHex = QString::fromLatin1(publicKey.readAllStandardOutput().trimmed());
        ASSERT_EQ(m_publicKeyHex.size(), 64);
    }

    void TearDown() override
    {
        // The updater and the program it started run outside the harness's bookkeeping.
        for (const pid_t pid : instances())
            ::kill(pid, SIGKILL);
        for (const pid_t pid : instances(starter()))
            ::kill(pid, SIGKILL);
        if (m_server) {
            m_server->kill();
            m_server->waitForFinished();
        }
        ProgramWindowsTest::TearDown();
    }

    static bool run(const QString& tool, const QStringList& arguments)
    {
        QProcess process;
        process.start(tool, arguments);
        return process.waitForFinished() && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

    // Serves the site folder on a port the system picks.
    void startServer()
    {
        m_server = std::make_unique<QProcess>();
        m_server->setProcessChannelMode(QProcess::MergedChannels);
        m_server->start(u"python3"_s, {u"-u"_s, u"-m"_s, u"http.server"_s, u"0"_s, u"--bind"_s,
                                       u"127.0.0.1"_s, u"--directory"_s, m_site});
        static const QRegularExpression serving(u"Serving HTTP on \\S+ port (\\d+)"_s);
        ASSERT_TRUE(waitUntil([&] {
            m_server->waitForReadyRead(50);
            m_serverLog += QString::fromUtf8(m_server->readAll());
            return serving.match(m_serverLog).hasMatch();
        })) << m_serverLog.toStdString();
        m_port = serving.match(m_serverLog).captured(1).toUShort();
    }

    // Puts a file on the server.
    void serve(const QString& name, const QByteArray& content) const
    {
        QFile file(m_site + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(content), content.size());
    }

    // The running program with one byte more at its end: a new version that still runs.
    QByteArray newRelease() const { return runningProgram() + "\n"; }
    QByteArray runningProgram() const
    {
        QFile binary(program());
        EXPECT_TRUE(binary.open(QIODevice::ReadOnly));
        return binary.readAll();
    }

    // Signs `content` as release `version` with the publisher's script and puts it on the server.
    void publish(const QByteArray& content, const QString& version)
    {
        const QString file = sandbox().path(u"to-publish"_s);
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(content), content.size());
        out.close();
        ASSERT_TRUE(run(u"bash"_s, {QStringLiteral(VELTRANE_SIGN_RELEASE), u"sign"_s, m_key, file,
                                    version, m_site}));
    }

    // Starts the program with the option file naming `server` and the test's release key.
    void startUpdating(const QString& server, int firstCheckMs, bool autoUpdate)
    {
        ASSERT_TRUE(QDir().mkpath(defaultDataFolder()));
        QFile options(defaultDataFolder() + u"/option"_s);
        ASSERT_TRUE(options.open(QIODevice::WriteOnly));
        options.write("[ololo]\r\n5=" + QByteArray(autoUpdate ? "1" : "0") +
                      "\r\n\r\n[update]\r\nserver=" + server.toUtf8() + "\r\n");
        options.close();

        QProcessEnvironment env = environment();
        env.insert(u"VELTRANE_UPDATE_PUBLIC_KEY"_s, m_publicKeyHex);
        env.insert(u"VELTRANE_UPDATE_FIRST_CHECK_MS"_s, QString::number(firstCheckMs));
        m_program =
            std::make_unique<ProgramProcess>(program(), QStringList(), env, sandbox().root(),
                                             sandbox().path(u"logs/updating.log"_s));
        ASSERT_TRUE(m_program->started()) << m_program->describe().toStdString();
        ASSERT_NO_FATAL_FAILURE(waitUntilUp(*m_program));
        m_instance = m_program.get();
        ASSERT_NO_FATAL_FAILURE(waitForTrayIcon());
    }

    // What the server logged so far: what has arrived, and whatever follows within a moment.
    QString serverLog()
    {
        do
            m_serverLog += QString::fromUtf8(m_server->readAll());
        while (m_server->waitForReadyRead(100));
        return m_serverLog;
    }
    bool serverWasAskedFor(const QString& path)
    {
        return serverLog().contains(u"GET "_s + path + u' ');
    }

    QString serverAddress() const { return u"http://127.0.0.1:%1"_s.arg(m_port); }
    QString starter() const { return QFileInfo(program()).absolutePath() + u"/tmp.exe"_s; }

    // Opens About from the tray menu (its fifth item) and waits for its window.
    void openAbout()
    {
        ASSERT_NO_FATAL_FAILURE(chooseFromTrayMenu(5));
        ASSERT_TRUE(waitUntil([&] { return tools().windowGeometry(AboutTitle).has_value(); }));
    }

    // Pixels of the About window's `area` that `matches` picks out. The window's place is asked
    // each time: it may still be mapping when it is first seen.
    int pixels(QRect area, const std::function<bool(int, int, int)>& matches) const
    {
        const std::optional<QRect> about = tools().windowGeometry(AboutTitle);
        if (!about)
            return 0;
        area.translate(about->topLeft());
        const ToolResult shot = tools().run(
            u"import"_s,
            {u"-window"_s, u"root"_s, u"-crop"_s,
             u"%1x%2+%3+%4"_s.arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y()),
             u"-depth"_s, u"8"_s, u"txt:-"_s});
        static const QRegularExpression rgb(u"\\((\\d+),(\\d+),(\\d+)\\)"_s);
        int count = 0;
        for (const QString& line : QString::fromLatin1(shot.out).split(u'\n')) {
            const QRegularExpressionMatch match = rgb.match(line);
            if (match.hasMatch() && matches(match.captured(1).toInt(), match.captured(2).toInt(),
                                            match.captured(3).toInt()))
                ++count;
        }
        return count;
    }
    int redIconPixels() const
    {
        return pixels(StatusIconArea,
                      [](int r, int g, int b) { return r > 150 && g < 80 && b < 80; });
    }
    int darkButtonPixels() const
    {
        return pixels(UpdateButtonArea, [](int r, int g, int b) { return r + g + b < 150; });
    }

    QString m_site;
    QString m_key;
    QString m_publicKeyHex;
    quint16 m_port = 0;
    std::unique_ptr<QProcess> m_server;
    QString m_serverLog;
    std::unique_ptr<ProgramProcess> m_program;
};

TEST_F(UpdateTest, AboutFindsTheNewVersionAndOffersTheUpdate)
{
    ASSERT_NO_FATAL_FAILURE(startServer());
    serve(u"new_version"_s, "1.9\r\n");
    ASSERT_NO_FATAL_FAILURE(startUpdating(serverAddress(), 3'600'000, false));
    ASSERT_NO_FATAL_FAILURE(openAbout());
    ASSERT_TRUE(waitUntil([&] { return darkButtonPixels() > 100; }));
    EXPECT_EQ(redIconPixels(), 0);
    EXPECT_FALSE(QFile::exists(dataFile(u"new_version"_s)));
    EXPECT_TRUE(m_program->isRunning());
}

TEST_F(UpdateTest, WithAutoUpdateThePeriodicCheckInstallsTheNewVersionInPlace)
{
    ASSERT_NO_FATAL_FAILURE(startServer());
    const QByteArray release = newRelease();
    ASSERT_NO_FATAL_FAILURE(publish(release, u"1.9"_s));
    ASSERT_NO_FATAL_FAILURE(startUpdating(serverAddress(), 500, true));

    ASSERT_TRUE(m_program->waitForExit(60'000)) << m_program->describe().toStdString();
    // The new version must not find itself new again.
    serve(u"new_version"_s, "1.8\r\n");
    ASSERT_TRUE(waitUntil(
        [&] {
            QFile installed(program());
            return installed.open(QIODevice::ReadOnly) && installed.readAll() == release &&
                   !instances().isEmpty();
        },
        60'000))
        << m_serverLog.toStdString();
    EXPECT_FALSE(QFile::exists(program() + u".tmp"_s));
    EXPECT_TRUE(QFileInfo(program()).isExecutable());
    // The new start removes the copy that swapped it in.
    EXPECT_TRUE(waitUntil([&] { return !QFile::exists(starter()); }));
}

enum class Refused {
    // A signed release older than the running one.
    Downgrade,
    // The running release itself, signed, offered again as new.
    Replay,
    // A program file larger than its manifest says.
    Oversized,
    // A program file of the manifest's size but other bytes.
    Swapped,
};

class RefusedRelease : public UpdateTest, public ::testing::WithParamInterface<Refused> {};

TEST_P(RefusedRelease, IsNeverInstalledAndTheOldProgramRunsOn)
{
    ASSERT_NO_FATAL_FAILURE(startServer());
    const QByteArray old = runningProgram();
    QByteArray release = newRelease();
    switch (GetParam()) {
    case Refused::Downgrade:
        ASSERT_NO_FATAL_FAILURE(publish(release, u"1.7"_s));
        break;
    case Refused::Replay:
        ASSERT_NO_FATAL_FAILURE(publish(old, u"1.8"_s));
        break;
    case Refused::Oversized:
        ASSERT_NO_FATAL_FAILURE(publish(release, u"1.9"_s));
        serve(u"veltrane_new.exe"_s, release + QByteArray(1024 * 1024, '\x90'));
        break;
    case Refused::Swapped:
        ASSERT_NO_FATAL_FAILURE(publish(release, u"1.9"_s));
        release[release.size() / 2] = static_cast<char>(release[release.size() / 2] ^ 0x5a);
        serve(u"veltrane_new.exe"_s, release);
        break;
    }
    // Whatever the release says, the version file announces something new.
    serve(u"new_version"_s, "1.9\r\n");
    ASSERT_NO_FATAL_FAILURE(startUpdating(serverAddress(), 3'600'000, true));
    ASSERT_NO_FATAL_FAILURE(openAbout());
    ASSERT_TRUE(waitUntil([&] { return darkButtonPixels() > 100; }));

    const std::optional<QRect> about = tools().windowGeometry(AboutTitle);
    ASSERT_TRUE(about);
    ASSERT_TRUE(tools().clickInWindow(AboutTitle, about->topLeft() + UpdateButtonArea.center()));
    ASSERT_TRUE(waitUntil([&] { return redIconPixels() > 20; }, 60'000))
        << serverLog().toStdString();
    EXPECT_TRUE(serverWasAskedFor(u"/veltrane_new.manifest.sig"_s)) << m_serverLog.toStdString();
    // An older or the same version is refused by its manifest, before the program is fetched.
    const bool programNeeded = GetParam() == Refused::Oversized || GetParam() == Refused::Swapped;
    EXPECT_EQ(serverWasAskedFor(u"/veltrane_new.exe"_s), programNeeded);
    EXPECT_FALSE(QFile::exists(program() + u".tmp"_s));
    EXPECT_FALSE(QFile::exists(starter()));
    EXPECT_EQ(runningProgram(), old);
    EXPECT_TRUE(m_program->isRunning());
    EXPECT_TRUE(isUp(*m_program));
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedRelease,
                         ::testing::Values(Refused::Downgrade, Refused::Replay, Refused::Oversized,
                                           Refused::Swapped),
                         [](const ::testing::TestParamInfo<Refused>& testCase) {
                             switch (testCase.param) {
                             case Refused::Downgrade:
                                 return std::string("Downgrade");
                             case Refused::Replay:
                                 return std::string("Replay");
                             case Refused::Oversized:
                                 return std::string("Oversized");
                             case Refused::Swapped:
                                 return std::string("Swapped");
                             }
                             return std::string();
                         });

TEST_F(UpdateTest, WithoutAServerAboutSaysTheUpdateIsUnavailable)
{
    // A port that was just served and is closed again.
    ASSERT_NO_FATAL_FAILURE(startServer());
    const QString nobody = serverAddress();
    m_server->kill();
    ASSERT_TRUE(m_server->waitForFinished());
    ASSERT_NO_FATAL_FAILURE(startUpdating(nobody, 3'600'000, true));
    ASSERT_NO_FATAL_FAILURE(openAbout());
    ASSERT_TRUE(waitUntil([&] { return redIconPixels() > 20; }));
    EXPECT_EQ(darkButtonPixels(), 0);
    EXPECT_TRUE(m_program->isRunning());
}

} // namespace
} // namespace veltrane::e2e
