#pragma once

#include "control/Request.h"

#include <QString>

#include <chrono>

class QIODevice;

namespace veltrane::control {

// The command-line end of the control channel: sends one request to the running instance and
// passes its answer on.
class ControlClient {
public:
    // Gives up on an instance that sends nothing for `silenceLimit`.
    ControlClient(QString socketPath, std::chrono::milliseconds silenceLimit);

    // Writes the answer's output to `out` and its messages to `err`; returns the exit code the
    // instance answered with, or NotRunning, with a message, when none answered. `input`, when
    // given, goes after the request, for a command that reads it.
    int run(const Request& request, QIODevice& out, QIODevice& err,
            const QByteArray* input = nullptr) const;

private:
    QString m_socketPath;
    std::chrono::milliseconds m_silenceLimit;
};

} // namespace veltrane::control
