#include "platform/Platform.h"
#include "platform/linux/FlockInstanceLock.h"
#include "platform/linux/FreedesktopFileProperties.h"
#include "platform/linux/QtProgramLauncher.h"
#include "platform/linux/X11Clipboard.h"
#include "platform/linux/X11Desktop.h"
#include "platform/linux/X11GlobalHotkeys.h"
#include "platform/linux/XdgAutostartEntry.h"
#include "platform/linux/XdgUserFolders.h"

#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace veltrane::platform {

std::unique_ptr<Platform> createPlatform()
{
    using namespace linux_backend;
    auto folders = std::make_unique<XdgUserFolders>();
    auto platform = std::make_unique<Platform>();
    platform->autostart = std::make_unique<XdgAutostartEntry>(folders->configFolder());
    platform->instanceLock =
        std::make_unique<FlockInstanceLock>(folders->runtimeFolder() + u"/Veltrane.lock"_s);
    platform->launcher = std::make_unique<QtProgramLauncher>();
    platform->desktop = std::make_unique<X11Desktop>();
    platform->memoryTrimmer = std::make_unique<MallocTrimmer>();
    platform->fileProperties = std::make_unique<FreedesktopFileProperties>();
    platform->userFolders = std::move(folders);
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        platform->clipboard = std::make_unique<X11Clipboard>();
        platform->hotkeys = std::make_unique<X11GlobalHotkeys>();
    }
    return platform;
}

} // namespace veltrane::platform
