#pragma once

#include "platform/InstanceLock.h"

#include <QString>

namespace veltrane::platform::linux_backend {

// An exclusive flock() on a file in the user's runtime folder. The kernel drops the lock when
// the holder ends in any way, so a crashed instance never blocks the next start.
class FlockInstanceLock final : public InstanceLock {
public:
    explicit FlockInstanceLock(QString lockFilePath);
    ~FlockInstanceLock() override;
    FlockInstanceLock(const FlockInstanceLock&) = delete;
    FlockInstanceLock& operator=(const FlockInstanceLock&) = delete;

    bool tryAcquire() override;
    bool waitUntilFree(int timeoutMs) override;

private:
    // An open, locked descriptor of the lock file, or -1.
    int lockedDescriptor() const;

    QString m_path;
    int m_fd = -1;
};

} // namespace veltrane::platform::linux_backend
