#pragma once

#include "platform/PeerCredentials.h"

namespace veltrane::platform::linux_backend {

// The kernel's record of the connecting process (SO_PEERCRED), taken when it connected.
class SocketPeerCredentials final : public PeerCredentials {
public:
    bool isOwnUser(qintptr descriptor) const override;
};

} // namespace veltrane::platform::linux_backend
