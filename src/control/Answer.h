#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace veltrane::control {

// The exit code a command-line client ends with, as the instance answered it or as the client
// found things.
enum class ExitCode : quint8 {
    Done = 0,
    NotRunning = 1,  // no running instance answered
    BadUsage = 2,    // an unknown command, or words the command does not take
    NoSuchEntry = 3, // the slot or history row the command names is not there
};

// Output that the connection pulls piece by piece while the client takes it, so that a large
// answer is never held whole for a client that reads slowly or not at all.
class AnswerBody {
public:
    virtual ~AnswerBody() = default;
    // At most `maxBytes` of what comes next; empty at the end. Asked only while isReady().
    virtual QByteArray read(qsizetype maxBytes) = 0;
    // Output made elsewhere (on another thread, say) may not be there yet: the body then answers
    // false, and calls `wake`, on the connection's thread, once it has more or has ended.
    virtual bool isReady() const { return true; }
    virtual void setWake(std::function<void()> wake) { static_cast<void>(wake); }
};

// Output that is all there from the start.
class BytesBody final : public AnswerBody {
public:
    explicit BytesBody(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    QByteArray read(qsizetype maxBytes) override;

private:
    QByteArray m_bytes;
    qsizetype m_sent = 0;
};

// What a command answers: output (none when `body` is null), a message for the client's
// standard error (none when empty), and the client's exit code.
struct Answer {
    ExitCode code = ExitCode::Done;
    QString message;
    std::unique_ptr<AnswerBody> body;
};

// The answers most commands give.
Answer output(QByteArray bytes);
Answer failure(ExitCode code, const QString& message);

} // namespace veltrane::control
