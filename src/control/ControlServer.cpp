#include "control/ControlServer.h"

#include "platform/PeerCredentials.h"

#include <QFile>
#include <QLocalSocket>

using namespace Qt::StringLiterals;

namespace veltrane::control {

QString controlSocketPath(const QString& runtimeFolder)
{
    return runtimeFolder + u"/Veltrane.socket"_s;
}

ControlServer::ControlServer(CommandTable commands,
                             std::unique_ptr<platform::PeerCredentials> peers,
                             ConnectionLimits limits, QObject* parent)
    : QObject(parent), m_commands(std::move(commands)), m_peers(std::move(peers)), m_limits(limits)
{
    connect(&m_server, &QLocalServer::newConnection, this, &ControlServer::acceptConnections);
}

// The connections, children of this object, go before the commands they answer with.
ControlServer::~ControlServer()
{
    qDeleteAll(findChildren<ControlConnection*>(Qt::FindDirectChildrenOnly));
}

bool ControlServer::listen(const QString& socketPath)
{
    QLocalServer::removeServer(socketPath);
    // Qt makes the socket in a new folder of the user's alone and renames it into place, so it is
    // never open to others; its user needs no more than reading and writing.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(socketPath) ||
        !QFile::setPermissions(socketPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        qWarning().noquote() << u"Veltrane: cannot take commands at %1 (%2); \"veltrane action\" "
                                u"will not reach this instance"_s.arg(socketPath,
                                                                      m_server.errorString());
        m_server.close();
        return false;
    }
    qInfo().noquote() << u"Veltrane: takes commands at"_s << socketPath;
    return true;
}

void ControlServer::acceptConnections()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        if (!m_peers->isOwnUser(socket->socketDescriptor())) {
            qWarning("Veltrane: refused a command connection from another user");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto* connection = new ControlConnection(socket, m_commands, m_limits, this);
        connect(connection, &ControlConnection::finished, connection, &QObject::deleteLater);
    }
}

} // namespace veltrane::control
