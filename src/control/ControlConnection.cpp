/*
 * Serves one client from the event loop in two phases split by m_answering. Arriving bytes go
 * through the frame reader to takeRequest() and, for a command with input, on to takeInput();
 * answer() then starts the second phase, where sendMore() moves the body's output into the socket
 * and the ending after it. One timer bounds both phases, with a different time for each. An
 * orderly close and drop() both end in finish(), which emits finished() once.
 */
#include "control/ControlConnection.h"

#include "control/CommandTable.h"
#include "control/Request.h"

#include <QLocalSocket>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace veltrane::control {
namespace {

// Whole multiples of 1024 * 1024 read as MiB, so 33554432 gives "32 MiB", while 1000000 stays
// "1000000 bytes".
QString sizeText(qsizetype bytes)
{
    constexpr qsizetype MiB = 1024 * 1024;
    return bytes % MiB == 0 ? u"%1 MiB"_s.arg(bytes / MiB) : u"%1 bytes"_s.arg(bytes);
}

} // namespace

ControlConnection::ControlConnection(QLocalSocket* socket, const CommandTable& commands,
                                     ConnectionLimits limits, QObject* parent)
    : QObject(parent), m_socket(socket), m_commands(commands), m_limits(limits),
      m_reader(limits.maxRequestBytes)
{
    m_socket->setParent(this);
    // Whatever a client sends past its request stays in the system's buffers, not in ours.
    m_socket->setReadBufferSize(FrameHeaderBytes + m_limits.maxRequestBytes);
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &ControlConnection::drop);
    connect(m_socket, &QLocalSocket::readyRead, this, &ControlConnection::readRequest);
    connect(m_socket, &QLocalSocket::bytesWritten, this, &ControlConnection::sendMore);
    connect(m_socket, &QLocalSocket::disconnected, this, &ControlConnection::finish);
    m_deadline.start(m_limits.requestTimeout);
}

ControlConnection::~ControlConnection() = default;

void ControlConnection::readRequest()
{
    while (!m_answering) {
        if (const std::optional<Frame> frame = m_reader.next()) {
            if (m_request)
                takeInput(*frame);
            else
                takeRequest(*frame);
            continue;
        }
        if (m_reader.failed()) {
            refuse(m_reader.tooLong() ? u"veltrane: the command is too long\n"_s
                                      : u"veltrane: the command could not be read\n"_s);
            return;
        }
        // Asks for the five header bytes first, then for that payload alone, so the reader holds
        // no bytes of a later frame.
        const QByteArray bytes = m_socket->read(m_reader.wanted());
        if (bytes.isEmpty())
            return;
        m_reader.append(bytes);
    }
}

void ControlConnection::takeRequest(const Frame& frame)
{
    const std::optional<Request> request =
        frame.kind == FrameKind::Request ? decodeRequest(frame.payload) : std::nullopt;
    if (!request) {
        refuse(u"veltrane: the command could not be read\n"_s);
        return;
    }
    // The command is not run yet; setting m_request makes readRequest() pass the frames that
    // follow to takeInput().
    if (m_commands.readsInput(request->command)) {
        m_request = std::move(request);
        return;
    }
    answer(m_commands.answer(*request));
}

void ControlConnection::takeInput(const Frame& frame)
{
    if (frame.kind != FrameKind::Input) {
        refuse(u"veltrane: the command could not be read\n"_s);
        return;
    }
    if (frame.payload.isEmpty()) {
        answer(m_commands.answer(*m_request, std::exchange(m_input, {})));
        return;
    }
    // Compares with the room left, not with a sum that could overflow: with 10 bytes left, 10 are
    // taken and 11 refused.
    if (frame.payload.size() > m_limits.maxInputBytes - m_input.size()) {
        m_input.clear();
        refuse(u"veltrane: the input is larger than %1\n"_s.arg(sizeText(m_limits.maxInputBytes)));
        return;
    }
    m_input += frame.payload;
    m_deadline.start(m_limits.requestTimeout);
}

void ControlConnection::refuse(const QString& message)
{
    answer({ExitCode::BadUsage, message, {}});
}

void ControlConnection::answer(Answer answer)
{
    m_answering = true;
    m_body = std::move(answer.body);
    // A body with nothing ready yet calls back when it has more; without that, nothing would
    // resume the sending once the socket's queue has run empty.
    if (m_body)
        m_body->setWake([this] { sendMore(); });
    if (!answer.message.isEmpty())
        m_ending += encodeFrame(FrameKind::Message, answer.message.toUtf8());
    m_ending += encodeFrame(FrameKind::Exit, QByteArray(1, static_cast<char>(answer.code)));
    sendMore();
}

void ControlConnection::sendMore()
{
    if (!m_answering || m_finished)
        return;
    // Each piece the client takes gives it another stall time.
    m_deadline.start(m_limits.stallTimeout);
    // With 250 KiB of 256 KiB queued, the next piece is cut to the 6 KiB left; its frame header
    // comes on top.
    while (m_body && m_body->isReady() && m_socket->bytesToWrite() < m_limits.maxQueuedBytes) {
        const qsizetype room = m_limits.maxQueuedBytes - m_socket->bytesToWrite();
        const QByteArray piece = m_body->read(std::min(room, MaxAnswerFrameBytes));
        // The body has just said it is ready, so an empty piece marks its end and not a pause.
        if (piece.isEmpty())
            m_body.reset();
        else
            m_socket->write(encodeFrame(FrameKind::Output, piece));
    }
    if (!m_body && !m_ending.isEmpty()) {
        m_socket->write(m_ending);
        m_ending.clear();
        // Closes once the answer is written; the stall time still bounds that.
        m_socket->disconnectFromServer();
    }
}

void ControlConnection::drop()
{
    m_socket->abort();
    finish();
}

void ControlConnection::finish()
{
    // abort() can emit disconnected and so get here before drop() makes its own call; the flag
    // keeps finished() to one emission.
    if (m_finished)
        return;
    m_finished = true;
    m_deadline.stop();
    m_body.reset();
    Q_EMIT finished();
}

} // namespace veltrane::control
