#pragma once

#include "control/CommandTable.h"
#include "control/ControlConnection.h"

#include <QLocalServer>
#include <QObject>

#include <memory>

namespace veltrane::platform {
class PeerCredentials;
}

namespace veltrane::control {

// The control channel's socket in the user's runtime folder.
QString controlSocketPath(const QString& runtimeFolder);

// The running instance's end of the control channel: a local socket that only the user can open,
// whose every connection is checked to come from the user's own process, and answered with
// `commands`.
class ControlServer final : public QObject {
    Q_OBJECT
public:
    ControlServer(CommandTable commands, std::unique_ptr<platform::PeerCredentials> peers,
                  ConnectionLimits limits = {}, QObject* parent = nullptr);
    ~ControlServer() override;

    // Listens at `socketPath`, in place of whatever is there. Only the holder of the instance
    // lock may call it: what it finds there was left by an instance that has ended. Says in the
    // log where it listens, or why it cannot.
    bool listen(const QString& socketPath);

private:
    void acceptConnections();

    QLocalServer m_server;
    CommandTable m_commands;
    std::unique_ptr<platform::PeerCredentials> m_peers;
    ConnectionLimits m_limits;
};

} // namespace veltrane::control
