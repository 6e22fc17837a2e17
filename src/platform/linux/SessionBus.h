#pragma once

namespace veltrane::platform::linux_backend {

// Whether the user's session has a D-Bus bus. Without one, Qt would start a bus daemon of its own
// on the first use of the session bus, which outlives the program.
bool sessionBusExists();

} // namespace veltrane::platform::linux_backend
