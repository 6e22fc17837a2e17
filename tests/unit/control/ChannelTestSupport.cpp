/*
 * Gives the channel tests their client side: a blocking client on a thread, a bare socket, a
 * splitter for answers and a countable body. Server and test share one thread, so whatever waits
 * here does so through waitFor, which keeps the event loop turning.
 */
#include "ChannelTestSupport.h"

#include "../common/QtApplicationEnvironment.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace veltrane::control::testing {
namespace {

// The server answers through the event loop.
[[maybe_unused]] auto* const qtApplication =
    ::testing::AddGlobalTestEnvironment(new veltrane::test::QtApplicationEnvironment);

} // namespace

ClientRun runOnThread(const std::function<int(QIODevice& out, QIODevice& err)>& client)
{
    ClientRun run;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        QBuffer out(&run.out);
        QBuffer err(&run.err);
        out.open(QIODevice::WriteOnly);
        err.open(QIODevice::WriteOnly);
        run.code = client(out, err);
    }));
    thread->start();
    // A plain wait() here would stop the event loop that has to answer the client. The join that
    // follows is still needed, since the thread writes into `run` by reference.
    EXPECT_TRUE(waitFor([&] { return thread->isFinished(); }));
    thread->wait();
    return run;
}

std::vector<Frame> framesOf(const QByteArray& answer)
{
    FrameReader reader(MaxAnswerFrameBytes);
    reader.append(answer);
    std::vector<Frame> frames;
    while (std::optional<Frame> frame = reader.next())
        frames.push_back(*frame);
    EXPECT_FALSE(reader.failed());
    // Wanting a full header again means the reader stands between two frames; any other number
    // means a frame was begun and not finished.
    EXPECT_EQ(reader.wanted(), FrameHeaderBytes) << "left over in " << answer.toHex().toStdString();
    return frames;
}

RawClient::RawClient(const QString& socketPath)
{
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Equality is refused as well, to leave room for the closing zero byte. The descriptor stays
    // -1 and isConnected() tells the test.
    if (static_cast<std::size_t>(path.size()) >= sizeof(address.sun_path))
        return;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    // Non-blocking, so readToEnd gets EAGAIN and can return to the event loop instead of stalling
    // the server on the same thread.
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_fd >= 0 &&
        ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

RawClient::~RawClient()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void RawClient::send(const QByteArray& bytes)
{
    // The whole array must go out in one call; a partial send fails the test. MSG_NOSIGNAL turns a
    // closed peer into an error instead of a fatal SIGPIPE.
    ASSERT_EQ(::send(m_fd, bytes.constData(), static_cast<std::size_t>(bytes.size()), MSG_NOSIGNAL),
              bytes.size());
}

QByteArray RawClient::readToEnd()
{
    QByteArray received;
    const bool done = waitFor([&] {
        char buffer[65536];
        for (;;) {
            const ssize_t got = ::recv(m_fd, buffer, sizeof(buffer), 0);
            if (got > 0) {
                received.append(buffer, got);
                continue;
            }
            // EAGAIN means nothing has arrived yet, so waitFor asks again later. An orderly close
            // ends the wait, and so does any other error, such as a reset.
            return got == 0 || errno != EAGAIN;
        }
    });
    EXPECT_TRUE(done) << "the instance never closed the connection";
    return received;
}

bool RawClient::isClosedByPeer() const
{
    // POLLRDHUP reports the peer's close even while unread bytes are queued, and the zero timeout
    // makes this a look, not a wait.
    pollfd watched{m_fd, POLLRDHUP, 0};
    return ::poll(&watched, 1, 0) == 1 && (watched.revents & (POLLHUP | POLLRDHUP)) != 0;
}

QByteArray CountingBody::read(qsizetype maxBytes)
{
    // `pulled` is both the counter the test sees and the read position. With 300 bytes in total
    // and 200 pulled, a request for 200 gives 100, and the next gives an empty array.
    const qint64 length = std::min<qint64>(maxBytes, m_size - m_counts->pulled);
    QByteArray piece(static_cast<qsizetype>(length), Qt::Uninitialized);
    for (qsizetype i = 0; i < piece.size(); ++i)
        piece[i] = static_cast<char>((m_counts->pulled + i) % 251);
    m_counts->pulled += length;
    return piece;
}

// Follows the same rule as read(), so pieces of any length must join to exactly this: byte 250 is
// 250 and byte 251 is 0 again.
QByteArray CountingBody::expected(qint64 size)
{
    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

} // namespace veltrane::control::testing
