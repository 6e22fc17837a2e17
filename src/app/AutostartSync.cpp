/*
 * Brings the log-on entry in line with the running program's path, writing it only on a first
 * start or when it names another file.
 */
#include "app/AutostartSync.h"

#include "platform/AutostartEntry.h"

namespace veltrane::app {

bool syncAutostartEntry(platform::AutostartEntry& entry, const QString& programFile,
                        bool firstStart)
{
    if (!entry.isSupported())
        return false;
    if (firstStart)
        entry.write(programFile);
    // Read back after that write, so a write that left no entry gives false.
    const std::optional<QString> current = entry.programPath();
    if (!current)
        return false;
    if (*current != programFile)
        entry.write(programFile);
    return true;
}

} // namespace veltrane::app
