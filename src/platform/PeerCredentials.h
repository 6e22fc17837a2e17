#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

namespace veltrane::platform {

// Tells who is at the other end of a connected local socket, so that the command channel serves
// only the user who runs the program, even where others can reach its socket.
class PeerCredentials {
public:
    virtual ~PeerCredentials() = default;

    // Whether the process that connected local socket `descriptor` runs as this process's user.
    // False when the system cannot tell.
    virtual bool isOwnUser(qintptr descriptor) const = 0;
};

// The peer check of the backend this build links. Apart from `Platform`, so that a command-line
// client needs none of the desktop's services.
std::unique_ptr<PeerCredentials> createPeerCredentials();

// The user's folder for short-lived per-session files, where the instance lock lives, from the
// backend this build links.
QString sessionRuntimeFolder();

} // namespace veltrane::platform
