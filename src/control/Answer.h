#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace veltrane::control {

// The exit code a command-line client ends with, as the instance answered it or as the client
// found things.
enum class ExitCode : quint8 {
    Done = 0,
    NotRunning = 1, // no running instance answered
    BadUsage = 2,   // an unknown command, or words the command does not take
};

// Output that the connection pulls piece by piece while the client takes it, so that a large
// answer is never held whole for a client that reads slowly or not at all.
class AnswerBody {
public:
    virtual ~AnswerBody() = default;
    // At most `maxBytes` of what comes next; empty at the end.
    virtual QByteArray read(qsizetype maxBytes) = 0;
};

// What a command answers: output (none when `body` is null), a message for the client's
// standard error (none when empty), and the client's exit code.
struct Answer {
    ExitCode code = ExitCode::Done;
    QString message;
    std::unique_ptr<AnswerBody> body;
};

} // namespace veltrane::control
