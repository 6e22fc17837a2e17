#pragma once

#include "platform/AutostartEntry.h"
#include "platform/Clipboard.h"
#include "platform/Desktop.h"
#include "platform/FileOperations.h"
#include "platform/GlobalHotkeys.h"
#include "platform/InstanceLock.h"
#include "platform/ProgramLauncher.h"
#include "platform/SystemTray.h"
#include "platform/UserFolders.h"

#include <memory>

namespace veltrane::platform {

// Which clipboard the program reads and sets.
enum class ClipboardBackend {
    // No window system (the helper modes).
    None,
    // The X11 clipboard of an X11 session.
    X11,
    // The X11 clipboard through XWayland on a Wayland session whose compositor offers no data
    // control: copies made in Wayland windows are seen only as far as the compositor passes them
    // on to X11 programs, which often means only while one of our windows has the focus.
    XWayland,
    // The Wayland clipboard through the compositor's data-control protocol.
    Wayland,
};

// The desktop services of one backend, owned together for the life of the process.
struct Platform {
    // Only where a window system is connected (not in the helper modes).
    std::unique_ptr<Clipboard> clipboard;
    ClipboardBackend clipboardBackend = ClipboardBackend::None;
    std::unique_ptr<GlobalHotkeys> hotkeys;
    std::unique_ptr<SystemTray> tray;
    std::unique_ptr<UserFolders> userFolders;
    std::unique_ptr<AutostartEntry> autostart;
    std::unique_ptr<InstanceLock> instanceLock;
    std::unique_ptr<ProgramLauncher> launcher;
    std::unique_ptr<Desktop> desktop;
    std::unique_ptr<MemoryTrimmer> memoryTrimmer;
    std::unique_ptr<FileProperties> fileProperties;
};

// Chooses the window system Qt's windows use, before the application object exists: on a Wayland
// session with XWayland they stay on X11, where placement and the popup that never takes the
// focus behave as the program expects. A choice the user made (QT_QPA_PLATFORM) stands.
void chooseWindowSystem();

// Creates the services of the backend this build was made for. The services that need the window
// system exist when a QGuiApplication does; `hotkeys` tells a desktop that binds the keys itself
// what the program's hotkeys are.
std::unique_ptr<Platform> createPlatform(const QList<HotkeyDescription>& hotkeys = {});

} // namespace veltrane::platform
