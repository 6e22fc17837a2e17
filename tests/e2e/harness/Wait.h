#pragma once

#include <functional>

namespace veltrane::e2e {

// How long a test waits for a state by default. Only a guard against hanging: tests wait for
// what they expect and do not measure time.
inline constexpr int DefaultWaitMs = 20000;

// Checks `condition` about every 20 ms, processing Qt events in between, until it holds or
// `timeoutMs` has passed. Returns whether it held.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = DefaultWaitMs);

} // namespace veltrane::e2e
