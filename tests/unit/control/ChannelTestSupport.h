#pragma once

#include "../common/QtApplicationEnvironment.h"
#include "control/Answer.h"
#include "control/Frame.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QIODevice;

namespace veltrane::control::testing {

using veltrane::test::waitFor;

// What a command-line client printed and ended with.
struct ClientRun {
    int code = -1;
    QByteArray out;
    QByteArray err;
};

// Runs a blocking client on a thread of its own while this thread's event loop serves it.
ClientRun runOnThread(const std::function<int(QIODevice& out, QIODevice& err)>& client);

// The frames of a whole answer; a failure when bytes are left over or do not read as frames.
std::vector<Frame> framesOf(const QByteArray& answer);

// A client on a plain socket that does exactly what a test says: sends any bytes, reads or never
// reads.
class RawClient {
public:
    explicit RawClient(const QString& socketPath);
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool isConnected() const { return m_fd >= 0; }
    void send(const QByteArray& bytes);
    // Everything the instance sends until it closes the connection.
    QByteArray readToEnd();
    // Whether the instance has closed its end, without reading what it sent.
    bool isClosedByPeer() const;

private:
    int m_fd = -1;
};

// Output of `size` bytes, counted as the connection pulls it: byte i is i modulo 251.
class CountingBody final : public AnswerBody {
public:
    struct Counts {
        qint64 pulled = 0;
        bool released = false;
    };
    CountingBody(qint64 size, std::shared_ptr<Counts> counts)
        : m_size(size), m_counts(std::move(counts))
    {}
    ~CountingBody() override { m_counts->released = true; }
    CountingBody(const CountingBody&) = delete;
    CountingBody& operator=(const CountingBody&) = delete;

    QByteArray read(qsizetype maxBytes) override;

    static QByteArray expected(qint64 size);

private:
    qint64 m_size;
    std::shared_ptr<Counts> m_counts;
};

} // namespace veltrane::control::testing
