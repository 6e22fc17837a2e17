#pragma once

#include "platform/AutostartEntry.h"
#include "platform/Clipboard.h"
#include "platform/Desktop.h"
#include "platform/FileOperations.h"
#include "platform/GlobalHotkeys.h"
#include "platform/InstanceLock.h"
#include "platform/ProgramLauncher.h"
#include "platform/UserFolders.h"

#include <memory>

namespace veltrane::platform {

// The desktop services of one backend, owned together for the life of the process.
struct Platform {
    // Only where a window system is connected (not in the helper modes).
    std::unique_ptr<Clipboard> clipboard;
    std::unique_ptr<GlobalHotkeys> hotkeys;
    std::unique_ptr<UserFolders> userFolders;
    std::unique_ptr<AutostartEntry> autostart;
    std::unique_ptr<InstanceLock> instanceLock;
    std::unique_ptr<ProgramLauncher> launcher;
    std::unique_ptr<Desktop> desktop;
    std::unique_ptr<MemoryTrimmer> memoryTrimmer;
    std::unique_ptr<FileProperties> fileProperties;
};

// Creates the services of the backend this build was made for. The services that need the window
// system exist when a QGuiApplication does.
std::unique_ptr<Platform> createPlatform();

} // namespace veltrane::platform
