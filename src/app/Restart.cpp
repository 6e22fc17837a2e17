/*
 * Launches the program without arguments, which startModeFor reads as a normal start; a failed
 * launch returns 1.
 */
#include "app/Restart.h"

#include "platform/Platform.h"

namespace veltrane::app {

int runReboot(platform::Platform& platform, const ProgramPaths& program)
{
    platform.instanceLock->waitUntilFree(InstanceEndTimeoutMs);
    return platform.launcher->startDetached(program.file, {}, program.folder) ? 0 : 1;
}

} // namespace veltrane::app
