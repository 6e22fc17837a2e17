#pragma once

namespace veltrane::platform::linux_backend {

// Keeps this process's memory, which holds what other programs copied, out of core dumps and
// away from debuggers of the same user: no core file is written and /proc/<pid>/mem is closed.
void keepMemoryPrivate();

} // namespace veltrane::platform::linux_backend
