/*
 * Drives a control server over a real local socket and checks what its clients receive and which
 * commands ran. Requests come either from the real client, by runClient(), or as raw bytes, by
 * answerTo(), which lets a test send what the real client would not. The server passes a request
 * to the handlers of makeServer(), whose effects show in `ran` and in the shared counts. Each
 * answer that is given ends with an Exit frame, after any Message or Output frames. The tests also
 * cover size limits, timeouts, foreign users and the life of the socket file.
 */
#include "control/ControlServer.h"

#include "ChannelTestSupport.h"
#include "control/ActionCommand.h"
#include "control/ControlClient.h"
#include "platform/fake/FakePeerCredentials.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace veltrane::control;
using namespace veltrane::control::testing;

namespace {

// 3,145,745 bytes: the odd 17 make the last piece a short one, whatever round size the output is
// cut into.
constexpr qint64 StreamedBytes = 3 * 1024 * 1024 + 17;
constexpr qint64 EndlessBytes = qint64(1) << 30;

QByteArray exitFrame(ExitCode code)
{
    return encodeFrame(FrameKind::Exit, QByteArray(1, static_cast<char>(code)));
}

QByteArray requestFrame(const Request& request)
{
    return encodeFrame(FrameKind::Request, encodeRequest(request).value());
}

// Output that is there only once a timer has run out, as a search on another thread gives it.
class LaterBody final : public AnswerBody {
public:
    explicit LaterBody(QByteArray bytes) : m_bytes(std::move(bytes))
    {
        // `m_timer` is the context object of the call, so a body destroyed before the 50 ms are
        // over takes the call with it and the lambda never touches a dead `this`.
        QTimer::singleShot(50ms, &m_timer, [this] {
            m_ready = true;
            if (m_wake)
                m_wake();
        });
    }
    // Gives everything at once, whatever size is asked for, and nothing from then on; the empty
    // piece is the end of the output.
    QByteArray read(qsizetype) override { return std::exchange(m_bytes, {}); }
    bool isReady() const override { return m_ready; }
    void setWake(std::function<void()> wake) override { m_wake = std::move(wake); }

private:
    QByteArray m_bytes;
    bool m_ready = false;
    std::function<void()> m_wake;
    QObject m_timer;
};

// A server in a runtime folder of the test's own, with the action command and four test
// commands: "stream" answers StreamedBytes of output, "endless" a gigabyte, "echo" gives back its
// input and "later" answers once a timer has run out.
class ControlServerTest : public ::testing::Test {
protected:
    std::unique_ptr<ControlServer> makeServer(bool peersAreOwnUser, ConnectionLimits limits = {})
    {
        CommandTable commands;
        commands.add(ActionCommandWord, actionCommand([this](int id) { ran.push_back(id); }));
        commands.add(u"stream"_s, [this](const QStringList&) {
            return Answer{
                ExitCode::Done, {}, std::make_unique<CountingBody>(StreamedBytes, streamCounts)};
        });
        commands.add(u"endless"_s, [this](const QStringList&) {
            return Answer{
                ExitCode::Done, {}, std::make_unique<CountingBody>(EndlessBytes, endlessCounts)};
        });
        // Added in another way than the rest, because its handler also takes the input that
        // follows the request.
        commands.addReadingInput(
            u"echo"_s, [](const QStringList&, const QByteArray& input) { return output(input); });
        commands.add(u"later"_s, [](const QStringList&) {
            return Answer{ExitCode::Done, {}, std::make_unique<LaterBody>("made later")};
        });
        return std::make_unique<ControlServer>(
            std::move(commands),
            std::make_unique<veltrane::platform::fake::FakePeerCredentials>(peersAreOwnUser),
            limits);
    }

    // An ASSERT leaves only the function it stands in, so callers wrap this in
    // ASSERT_NO_FATAL_FAILURE to stop the test when the server does not listen.
    void listen(ConnectionLimits limits = {})
    {
        server = makeServer(true, limits);
        ASSERT_TRUE(server->listen(socketPath));
    }

    ClientRun runClient(const Request& request, const QByteArray* input = nullptr) const
    {
        return runOnThread([&](QIODevice& out, QIODevice& err) {
            return ControlClient(socketPath, 10s).run(request, out, err, input);
        });
    }

    // What the server answers to `bytes` sent as they are.
    QByteArray answerTo(const QByteArray& bytes) const
    {
        RawClient client(socketPath);
        EXPECT_TRUE(client.isConnected());
        client.send(bytes);
        return client.readToEnd();
    }

    QTemporaryDir runtime;
    QString socketPath = controlSocketPath(runtime.path());
    std::vector<int> ran;
    // Shared with the body, so a test can still read `pulled` and `released` after the server has
    // destroyed it.
    std::shared_ptr<CountingBody::Counts> streamCounts = std::make_shared<CountingBody::Counts>();
    std::shared_ptr<CountingBody::Counts> endlessCounts = std::make_shared<CountingBody::Counts>();
    // Declared last and so destroyed first, while `ran` and the runtime folder, which its handlers
    // and socket use, still exist.
    std::unique_ptr<ControlServer> server;
};

TEST_F(ControlServerTest, AnActionRunsInTheInstanceAndTheClientEndsWithDone)
{
    ASSERT_NO_FATAL_FAILURE(listen());
    const ClientRun run = runClient({u"action"_s, {u"clear-clipboard"_s}});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.isEmpty());
    // `ran` collects action ids in the order they ran: 2 is clear-clipboard, 5 show-window and 6
    // fix-layout.
    EXPECT_EQ(ran, std::vector<int>{2});

    EXPECT_EQ(answerTo(requestFrame({u"action"_s, {u"fix-layout"_s}})), exitFrame(ExitCode::Done));
    EXPECT_EQ(ran, (std::vector<int>{2, 6}));
}

TEST_F(ControlServerTest, AnUnknownActionOrCommandIsBadUsageAndRunsNothing)
{
    ASSERT_NO_FATAL_FAILURE(listen());
    // The command line refuses an unknown name before it connects.
    const ClientRun local = runOnThread([&](QIODevice& out, QIODevice& err) {
        return runActionClient({u"nonsense"_s}, ControlClient(socketPath, 10s), out, err);
    });
    EXPECT_EQ(local.code, 2);
    EXPECT_EQ(local.err, actionUsage().toUtf8());

    // The instance refuses it too, from a client that did not check.
    const ClientRun unchecked = runClient({u"action"_s, {u"nonsense"_s}});
    EXPECT_EQ(unchecked.code, 2);
    EXPECT_EQ(unchecked.err, actionUsage().toUtf8());

    const ClientRun unknown = runClient({u"frobnicate"_s, {}});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_TRUE(unknown.err.contains("unknown command \"frobnicate\""))
        << unknown.err.toStdString();
    EXPECT_TRUE(ran.empty());
}

TEST_F(ControlServerTest, ALargeAnswerArrivesWholeAndInOrder)
{
    ASSERT_NO_FATAL_FAILURE(listen());
    const ClientRun run = runClient({u"stream"_s, {}});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    // Compared inside EXPECT_TRUE so that a failure prints only the size and not megabytes of
    // bytes.
    EXPECT_TRUE(run.out == CountingBody::expected(StreamedBytes)) << run.out.size();
    EXPECT_TRUE(waitFor([&] { return streamCounts->released; }));
}

TEST_F(ControlServerTest, MalformedRequestsAreAnsweredAsBadUsageAndRunNothing)
{
    ASSERT_NO_FATAL_FAILURE(listen());
    const QByteArray unreadable =
        encodeFrame(FrameKind::Message, "veltrane: the command could not be read\n") +
        exitFrame(ExitCode::BadUsage);
    // In order: a good payload under the wrong kind, a payload without its closing zero byte, an
    // empty command word, an argument that is not UTF-8, an unknown kind, and plain text. Sizes
    // are given because a zero byte would end the literal early. In the last one "ET /" stands
    // where the length belongs and would mean over a billion bytes, yet the answer is "could not
    // be read": the kind is judged before the length.
    const QByteArray requests[] = {
        encodeFrame(FrameKind::Output, QByteArray("action\0show-window\0", 19)),
        encodeFrame(FrameKind::Request, QByteArray("action\0show-window", 18)),
        encodeFrame(FrameKind::Request, QByteArray("\0", 1)),
        encodeFrame(FrameKind::Request, QByteArray("action\0\xff\0", 9)),
        QByteArray("Z\0\0\0\0", 5),
        QByteArray("GET / HTTP/1.1\r\n\r\n"),
    };
    for (const QByteArray& request : requests)
        EXPECT_EQ(answerTo(request), unreadable) << request.toHex().toStdString();
    EXPECT_TRUE(ran.empty());
}

TEST_F(ControlServerTest, ARequestOverTheLimitIsRefusedAtItsHeader)
{
    ConnectionLimits limits;
    // Counts the payload alone, without the frame's header.
    limits.maxRequestBytes = 1000;
    ASSERT_NO_FATAL_FAILURE(listen(limits));
    const QByteArray tooLong =
        encodeFrame(FrameKind::Message, "veltrane: the command is too long\n") +
        exitFrame(ExitCode::BadUsage);
    // Only the header is sent: the answer comes without waiting for the rest.
    EXPECT_EQ(answerTo(requestFrame({u"action"_s, {QString(1001, u'x')}}).left(FrameHeaderBytes)),
              tooLong);
    // The largest length a header can hold; read as a signed 32-bit number it would be -1 and slip
    // under the limit.
    EXPECT_EQ(answerTo(QByteArray("R\xff\xff\xff\xff", 5)), tooLong);
    // At the limit it is read, and answered as the unknown name it is.
    const QByteArray atLimit = requestFrame({u"action"_s, {QString(1000 - 8, u'x')}});
    ASSERT_EQ(atLimit.size(), FrameHeaderBytes + 1000);
    EXPECT_TRUE(answerTo(atLimit).endsWith(exitFrame(ExitCode::BadUsage)));
}

TEST_F(ControlServerTest, AClientThatNeverReadsItsAnswerHoldsUpNeitherTheServerNorItsMemory)
{
    ASSERT_NO_FATAL_FAILURE(listen());
    // Held in an optional so that the connection can be ended in the middle of the test.
    std::optional<RawClient> stalled(std::in_place, socketPath);
    ASSERT_TRUE(stalled->isConnected());
    stalled->send(requestFrame({u"endless"_s, {}}));
    // Once a full queue's worth has been pulled, the server has had to cope with a client that
    // takes nothing; only then do the checks on other clients mean something.
    ASSERT_TRUE(
        waitFor([&] { return endlessCounts->pulled >= ConnectionLimits{}.maxQueuedBytes; }));

    // Others are served meanwhile.
    const ClientRun other = runClient({u"action"_s, {u"show-window"_s}});
    EXPECT_EQ(other.code, 0) << other.err.toStdString();
    EXPECT_EQ(ran, std::vector<int>{5});
    const ClientRun streamed = runClient({u"stream"_s, {}});
    EXPECT_EQ(streamed.out.size(), StreamedBytes);

    // What was pulled for the stalled client is what the queue and the system's socket buffers
    // hold, nowhere near the gigabyte on offer.
    EXPECT_FALSE(stalled->isClosedByPeer());
    EXPECT_FALSE(endlessCounts->released);
    EXPECT_LT(endlessCounts->pulled, 4 * 1024 * 1024);

    // Once it goes, so does its answer.
    stalled.reset();
    EXPECT_TRUE(waitFor([&] { return endlessCounts->released; }));
}

TEST_F(ControlServerTest, ClientsThatStallAreDropped)
{
    ConnectionLimits limits;
    limits.requestTimeout = 50ms;
    limits.stallTimeout = 50ms;
    ASSERT_NO_FATAL_FAILURE(listen(limits));

    // The first two never complete a request, one sending nothing and the other all but the last
    // byte, so requestTimeout applies to them. The third sends a whole request and then stops
    // reading, which is the case for stallTimeout. The missing byte also keeps show-window from
    // running, so `ran` stays empty.
    RawClient silent(socketPath);
    RawClient halfRequest(socketPath);
    RawClient neverReads(socketPath);
    ASSERT_TRUE(silent.isConnected() && halfRequest.isConnected() && neverReads.isConnected());
    halfRequest.send(requestFrame({u"action"_s, {u"show-window"_s}}).chopped(1));
    neverReads.send(requestFrame({u"endless"_s, {}}));

    EXPECT_TRUE(waitFor([&] { return silent.isClosedByPeer(); }));
    EXPECT_TRUE(halfRequest.readToEnd().isEmpty());
    EXPECT_TRUE(waitFor([&] { return neverReads.isClosedByPeer(); }));
    EXPECT_TRUE(waitFor([&] { return endlessCounts->released; }));
    EXPECT_TRUE(ran.empty());
}

TEST_F(ControlServerTest, AnotherUsersConnectionIsClosedUnanswered)
{
    // The fake credentials now say that a peer is not the same user. The client gets no Exit frame
    // and so reports the missing answer itself, with code 1.
    server = makeServer(false);
    ASSERT_TRUE(server->listen(socketPath));
    const ClientRun run = runClient({u"action"_s, {u"clear-clipboard"_s}});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains("without an answer")) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(ran.empty());
}

TEST_F(ControlServerTest, TheSocketIsTheUsersAloneAndReplacesWhatAnEndedInstanceLeft)
{
    // A plain file, and a socket whose listener is gone.
    const std::function<void()> leftovers[] = {
        [&] {
            QFile file(socketPath);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        },
        [&] {
            // bind() creates the socket file and close() does not remove it, so the path stays
            // behind with nobody listening, as after a crash.
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray path = QFile::encodeName(socketPath);
            std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
            ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
            ::close(fd);
        },
    };
    for (const auto& leaveBehind : leftovers) {
        ASSERT_NO_FATAL_FAILURE(leaveBehind());
        ASSERT_TRUE(QFile::exists(socketPath));
        // Nobody answers at the leftover path, so this run adds nothing to `ran`; its two entries
        // at the end come from the run after listen() in each round.
        EXPECT_EQ(runClient({u"action"_s, {u"show-window"_s}}).code, 1);

        ASSERT_NO_FATAL_FAILURE(listen());
        struct stat facts {};
        // lstat() does not follow a symbolic link, so the facts are those of the path itself. The
        // mask 07777 takes in the set-user, set-group and sticky bits too, so none of them may be
        // set beside 0600.
        ASSERT_EQ(::lstat(QFile::encodeName(socketPath).constData(), &facts), 0);
        EXPECT_TRUE(S_ISSOCK(facts.st_mode));
        EXPECT_EQ(facts.st_mode & 07777, 0600u);
        EXPECT_EQ(facts.st_uid, ::geteuid());
        EXPECT_EQ(runClient({u"action"_s, {u"show-window"_s}}).code, 0);

        // An orderly end takes the socket away.
        server.reset();
        EXPECT_FALSE(QFile::exists(socketPath));
    }
    EXPECT_EQ(ran, (std::vector<int>{5, 5}));
}

TEST_F(ControlServerTest, WithoutAnInstanceTheClientSaysSoAndEndsWithNotRunning)
{
    const ClientRun run = runClient({u"action"_s, {u"show-window"_s}});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "veltrane: Veltrane is not running\n");

    // A server that cannot listen leaves the program as it was.
    server = makeServer(true);
    // The folder "missing" does not exist, so no socket can be made there and listen() has to
    // report it by its result.
    EXPECT_FALSE(server->listen(runtime.filePath(u"missing/Veltrane.socket"_s)));
}

} // namespace

namespace {

QByteArray inputFrame(const QByteArray& bytes)
{
    return encodeFrame(FrameKind::Input, bytes);
}

TEST_F(ControlServerTest, TheInputAfterTheRequestReachesTheCommandWhole)
{
    ASSERT_NO_FATAL_FAILURE(listen());
    // 204,803 bytes, again an uneven size, so a tail that is lost or sent twice shows in the
    // comparison.
    const QByteArray input = CountingBody::expected(200 * 1024 + 3);
    const ClientRun run = runClient({u"echo"_s, {}}, &input);
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out == input) << run.out.size();

    const QByteArray empty;
    EXPECT_TRUE(runClient({u"echo"_s, {}}, &empty).out.isEmpty());
}

TEST_F(ControlServerTest, InputOverTheLimitOrOutOfPlaceIsRefused)
{
    ConnectionLimits limits;
    limits.maxInputBytes = 1000;
    ASSERT_NO_FATAL_FAILURE(listen(limits));
    const QByteArray tooMuch =
        encodeFrame(FrameKind::Message, "veltrane: the input is larger than 1000 bytes\n") +
        exitFrame(ExitCode::BadUsage);
    const QByteArray request = requestFrame({u"echo"_s, {}});
    // Each frame is below the limit, but 600 + 401 is 1001: the limit is on the sum. The refusal
    // comes without the empty frame that would end the input.
    EXPECT_EQ(
        answerTo(request + inputFrame(QByteArray(600, 'a')) + inputFrame(QByteArray(401, 'b'))),
        tooMuch);
    // 600 + 400 is exactly the limit and is accepted. The empty Input frame ends the input; only
    // then does the command run, and its output holds both parts joined.
    EXPECT_EQ(answerTo(request + inputFrame(QByteArray(600, 'a')) +
                       inputFrame(QByteArray(400, 'b')) + inputFrame({})),
              encodeFrame(FrameKind::Output, QByteArray(600, 'a') + QByteArray(400, 'b')) +
                  exitFrame(ExitCode::Done));

    const QByteArray unreadable =
        encodeFrame(FrameKind::Message, "veltrane: the command could not be read\n") +
        exitFrame(ExitCode::BadUsage);
    // After "echo" the server expects Input frames, so a second request in their place is out of
    // order.
    EXPECT_EQ(answerTo(request + requestFrame({u"echo"_s, {}})), unreadable);
    // A command that reads no input answers at once, whatever follows.
    EXPECT_EQ(answerTo(requestFrame({u"action"_s, {u"show-window"_s}}) + inputFrame("x")),
              exitFrame(ExitCode::Done));
}

TEST_F(ControlServerTest, AnAnswerMadeLaterGoesOutOnceItIsThere)
{
    ASSERT_NO_FATAL_FAILURE(listen());
    const ClientRun run = runClient({u"later"_s, {}});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "made later");
}

} // namespace
