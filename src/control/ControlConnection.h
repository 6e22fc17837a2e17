#pragma once

#include "control/Answer.h"
#include "control/Frame.h"
#include "control/Request.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

class QLocalSocket;

namespace veltrane::control {

class CommandTable;

// What one client of the control channel may cost the instance.
struct ConnectionLimits {
    // A longer request, or Input frame, is refused at its header.
    qsizetype maxRequestBytes = 64 * 1024;
    // The most a command takes of the client's standard input: the largest text a capture takes.
    qsizetype maxInputBytes = 32 * 1024 * 1024;
    // An answer's output waits unsent up to about this much; more is pulled as the client takes it.
    qsizetype maxQueuedBytes = 256 * 1024;
    // The whole request has to arrive within this time after the client connected, and each
    // piece of its input within this time after the one before.
    std::chrono::milliseconds requestTimeout{5000};
    // A client that takes nothing of its answer for this long is dropped.
    std::chrono::milliseconds stallTimeout{30000};
};

// One client of the control channel on the instance's side: reads its one request (and the input
// of a command that reads input), answers it and closes. Nothing here waits: the socket is written
// without blocking, the output is pulled only while less than the limit waits unsent, and a client
// too slow with its request or with taking its answer is dropped.
class ControlConnection final : public QObject {
    Q_OBJECT
public:
    // Takes `socket` over, a connection of a peer already checked.
    ControlConnection(QLocalSocket* socket, const CommandTable& commands, ConnectionLimits limits,
                      QObject* parent = nullptr);
    ~ControlConnection() override;

Q_SIGNALS:
    // The connection closed or was dropped; the object may go.
    void finished();

private:
    void readRequest();
    void takeRequest(const Frame& frame);
    void takeInput(const Frame& frame);
    void refuse(const QString& message);
    void answer(Answer answer);
    void sendMore();
    void drop();
    void finish();

    QLocalSocket* m_socket;
    const CommandTable& m_commands;
    ConnectionLimits m_limits;
    FrameReader m_reader;
    // The request of a command whose input is still coming in, and what came of it.
    std::optional<Request> m_request;
    QByteArray m_input;
    QTimer m_deadline;
    bool m_answering = false;
    bool m_finished = false;
    std::unique_ptr<AnswerBody> m_body;
    // The message and exit frames, sent once the output has gone out.
    QByteArray m_ending;
};

} // namespace veltrane::control
