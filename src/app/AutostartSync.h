#pragma once

#include <QString>

namespace veltrane::platform {
class AutostartEntry;
}

namespace veltrane::app {

// Keeps the log-on entry pointing at this program file: a first start creates it, and an entry
// that names another path (the program was moved) is rewritten. An entry the user removed stays
// removed. Returns whether the entry exists afterwards.
bool syncAutostartEntry(platform::AutostartEntry& entry, const QString& programFile,
                        bool firstStart);

} // namespace veltrane::app
