/*
 * Sends one request over a local socket and relays the answer until an Exit frame gives the exit
 * code. run() encodes the words before it connects, writes the request and any input, then
 * alternates between draining whole frames from a FrameReader and waiting for more bytes. Output
 * and messages are passed on as they arrive, so a failure late in an answer can follow output
 * already written.
 */
#include "control/ControlClient.h"

#include "control/Answer.h"
#include "control/Frame.h"

#include <QIODevice>
#include <QLocalSocket>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltrane::control {
namespace {

int failWith(QIODevice& err, ExitCode code, const QString& message)
{
    err.write(u"veltrane: %1\n"_s.arg(message).toUtf8());
    return static_cast<int>(code);
}

} // namespace

ControlClient::ControlClient(QString socketPath, std::chrono::milliseconds silenceLimit)
    : m_socketPath(std::move(socketPath)), m_silenceLimit(silenceLimit)
{}

int ControlClient::run(const Request& request, QIODevice& out, QIODevice& err,
                       const QByteArray* input) const
{
    const std::optional<QByteArray> payload = encodeRequest(request);
    if (!payload)
        return failWith(err, ExitCode::BadUsage, u"a word of the command holds a zero character"_s);
    // The limit bounds each wait on its own, not the whole run, so an answer that keeps arriving
    // may take longer.
    const int waitMs = static_cast<int>(m_silenceLimit.count());

    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(waitMs)) {
        // A missing socket and one that nobody listens on both mean no instance; other errors keep
        // the socket's own text.
        const bool nobody = socket.error() == QLocalSocket::ServerNotFoundError ||
                            socket.error() == QLocalSocket::ConnectionRefusedError;
        return failWith(err, ExitCode::NotRunning,
                        nobody
                            ? u"Veltrane is not running"_s
                            : u"cannot reach the running Veltrane: %1"_s.arg(socket.errorString()));
    }
    socket.write(encodeFrame(FrameKind::Request, *payload));
    if (input) {
        // 150000 bytes go as frames of 65536, 65536 and 18928; empty input skips the loop and
        // sends just the end frame below.
        for (qsizetype at = 0; at < input->size(); at += MaxInputFrameBytes)
            socket.write(encodeFrame(FrameKind::Input,
                                     QByteArrayView(*input).sliced(
                                         at, std::min(MaxInputFrameBytes, input->size() - at))));
        socket.write(encodeFrame(FrameKind::Input, {}));
    }
    socket.flush();

    FrameReader reader(MaxAnswerFrameBytes);
    for (;;) {
        while (const std::optional<Frame> frame = reader.next()) {
            switch (frame->kind) {
            case FrameKind::Output:
                out.write(frame->payload);
                break;
            case FrameKind::Message:
                err.write(frame->payload);
                break;
            case FrameKind::Exit:
                // Going through quint8 makes byte 255 give 255 even where char is signed. An Exit
                // payload of another length falls through to the unreadable answer.
                if (frame->payload.size() == 1)
                    return static_cast<quint8>(frame->payload[0]);
                [[fallthrough]];
            case FrameKind::Request:
            case FrameKind::Input:
                return failWith(err, ExitCode::NotRunning,
                                u"the running Veltrane gave an answer this one cannot read"_s);
            }
        }
        if (reader.failed())
            return failWith(err, ExitCode::NotRunning,
                            u"the running Veltrane gave an answer this one cannot read"_s);
        // Bytes already buffered may bring no new signal, so the wait is left out while there are
        // some.
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(waitMs)) {
            return failWith(
                err, ExitCode::NotRunning,
                socket.state() == QLocalSocket::ConnectedState
                    ? u"the running Veltrane did not answer"_s
                    : u"the running Veltrane closed the connection without an answer"_s);
        }
        reader.append(socket.readAll());
    }
}

} // namespace veltrane::control
