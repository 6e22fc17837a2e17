#pragma once

#include "app/AppState.h"

#include <chrono>

namespace veltrane::platform {
struct Platform;
}

namespace veltrane::app {

// How long a restart or an update waits for the running instance to end.
inline constexpr int InstanceEndTimeoutMs = 15000;

// Starts a fresh instance once the running one has released the single-instance lock (or the
// wait has run out), from the program's folder. Returns the process exit code.
int runReboot(platform::Platform& platform, const ProgramPaths& program);

// Swaps a downloaded version in for the program file and starts it.
class UpdateInstaller {
public:
    struct Retry {
        int attempts = 20;
        std::chrono::milliseconds interval{500};
    };

    UpdateInstaller(platform::Platform& platform, const ProgramPaths& self, Retry retry);

    // The download waits beside `programFile` as `programFile` + ".tmp". Only a replacement that
    // is a non-empty regular file is swapped in, with one rename over the program file, retried
    // a bounded number of times; the program file is never removed otherwise. Whatever program
    // file is there afterwards is started. Returns the process exit code: 0 when the new version
    // was swapped in and started.
    int install(const QString& programFile);

private:
    bool swapIn(const QString& replacement, const QString& programFile) const;

    platform::Platform& m_platform;
    ProgramPaths m_self;
    Retry m_retry;
};

} // namespace veltrane::app
