#pragma once

#include <sys/types.h>

#include <optional>

namespace veltrane::e2e {

// The proportional set size of a running process in kB: its resident memory, with each page it
// shares counted by the share it holds (/proc/<pid>/smaps_rollup). Nothing when it cannot be read.
std::optional<long long> proportionalMemoryKb(pid_t pid);

} // namespace veltrane::e2e
