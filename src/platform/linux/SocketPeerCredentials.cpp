/*
 * Supplies the Linux side of two platform functions: the check of who is at the other end of a
 * socket, and the session's runtime folder.
 */
#include "platform/linux/SocketPeerCredentials.h"

#include "platform/linux/XdgUserFolders.h"

#include <sys/socket.h>
#include <unistd.h>

namespace veltrane::platform {
namespace linux_backend {

bool SocketPeerCredentials::isOwnUser(qintptr descriptor) const
{
    ucred peer{};
    socklen_t size = sizeof(peer);
    // The kernel writes back the length it filled in; a failed call or another length counts as a
    // foreign user.
    if (getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
        size != sizeof(peer))
        return false;
    return peer.uid == geteuid();
}

} // namespace linux_backend

std::unique_ptr<PeerCredentials> createPeerCredentials()
{
    return std::make_unique<linux_backend::SocketPeerCredentials>();
}

QString sessionRuntimeFolder()
{
    return linux_backend::XdgUserFolders().runtimeFolder();
}

} // namespace veltrane::platform
