#pragma once

#include "app/AppState.h"

namespace veltrane::platform {
struct Platform;
}

namespace veltrane::app {

// How long a restart or an update waits for the running instance to end.
inline constexpr int InstanceEndTimeoutMs = 15000;

// Starts a fresh instance once the running one has released the single-instance lock (or the
// wait has run out), from the program's folder. Returns the process exit code.
int runReboot(platform::Platform& platform, const ProgramPaths& program);

} // namespace veltrane::app
