#pragma once

#include "platform/PeerCredentials.h"

namespace veltrane::platform::fake {

// Answers as a test says: every peer is the user's own, or every peer is another user's.
class FakePeerCredentials final : public PeerCredentials {
public:
    explicit FakePeerCredentials(bool ownUser) : m_ownUser(ownUser) {}
    bool isOwnUser(qintptr) const override { return m_ownUser; }

private:
    bool m_ownUser;
};

} // namespace veltrane::platform::fake
