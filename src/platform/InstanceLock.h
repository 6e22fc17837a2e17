#pragma once

namespace veltrane::platform {

// The per-user lock that keeps a second normal start from running beside the first. A holder
// that dies, however it ends, releases it.
class InstanceLock {
public:
    virtual ~InstanceLock() = default;

    // Takes the lock for the life of this object; false when another process holds it.
    virtual bool tryAcquire() = 0;
    // Waits until no process holds the lock, at most `timeoutMs`; true when it is free. Does not
    // take it.
    virtual bool waitUntilFree(int timeoutMs) = 0;
};

} // namespace veltrane::platform
