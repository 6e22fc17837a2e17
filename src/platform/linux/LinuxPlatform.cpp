/*
 * Puts together the Linux backends the rest of the program works through, choosing between X11 and
 * Wayland by the session's environment variables. chooseWindowSystem() edits the environment Qt
 * reads, so it has to run before the QGuiApplication is constructed. createPlatform() comes after
 * that, because it looks for the application object and leaves out clipboard, hotkeys and tray
 * when there is none. The same Wayland test steers both the clipboard and the hotkeys.
 */
#include "platform/Platform.h"
#include "platform/linux/DesktopTray.h"
#include "platform/linux/FlockInstanceLock.h"
#include "platform/linux/FreedesktopFileProperties.h"
#include "platform/linux/PortalGlobalShortcuts.h"
#include "platform/linux/QtProgramLauncher.h"
#include "platform/linux/SessionBus.h"
#include "platform/linux/X11Clipboard.h"
#include "platform/linux/X11Desktop.h"
#include "platform/linux/X11GlobalHotkeys.h"
#include "platform/linux/XdgAutostartEntry.h"
#include "platform/linux/XdgUserFolders.h"
#include "platform/wayland/WaylandClipboard.h"

#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace veltrane::platform {
namespace {

// A variable that is set but empty counts as no Wayland, just as an unset one does.
bool isWaylandSession()
{
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// The clipboard of this session: the compositor's data control where it offers it, else X11.
void createClipboard(Platform& platform)
{
    if (isWaylandSession()) {
        if (auto wayland = wayland::WaylandClipboard::connectToCompositor()) {
            // The name is read before the move below empties the pointer.
            qInfo("Clipboard: Wayland, through the compositor's %s",
                  qPrintable(wayland->protocolName()));
            platform.clipboard = std::move(wayland);
            platform.clipboardBackend = ClipboardBackend::Wayland;
            return;
        }
        qInfo("Clipboard: X11 through XWayland. This compositor offers no data control, so copies "
              "made in Wayland programs are seen only as far as it passes them on to X11 "
              "programs");
        platform.clipboardBackend = ClipboardBackend::XWayland;
    } else {
        qInfo("Clipboard: X11");
        platform.clipboardBackend = ClipboardBackend::X11;
    }
    platform.clipboard = std::make_unique<linux_backend::X11Clipboard>();
}

// The user's session bus; a connection that never connects where the session has none.
QDBusConnection sessionBus()
{
    return linux_backend::sessionBusExists() ? QDBusConnection::sessionBus()
                                             : QDBusConnection(QString());
}

// Global keys: grabbed on X11; on Wayland, where no program may grab them, bound by the desktop
// through its portal, where it offers that.
std::unique_ptr<GlobalHotkeys> createHotkeys(const QList<HotkeyDescription>& hotkeys)
{
    if (!isWaylandSession())
        return std::make_unique<linux_backend::X11GlobalHotkeys>();
    return linux_backend::createPortalGlobalShortcuts(sessionBus(), hotkeys);
}

} // namespace

// Qt picks its platform plugin from QT_QPA_PLATFORM while QGuiApplication starts, so a later call
// changes nothing. With WAYLAND_DISPLAY and DISPLAY both filled, Qt runs on X11 through XWayland;
// a value already given stays as it is.
void chooseWindowSystem()
{
    if (isWaylandSession() && !qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

std::unique_ptr<Platform> createPlatform(const QList<HotkeyDescription>& hotkeys)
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
    // Ownership moves only now, because the config and runtime paths above are still read from
    // folders.
    platform->userFolders = std::move(folders);
    // The cast gives null both without an application object and with a plain QCoreApplication;
    // the hotkeys list then goes unused.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        createClipboard(*platform);
        platform->hotkeys = createHotkeys(hotkeys);
        platform->tray = std::make_unique<DesktopTray>(sessionBus());
    }
    return platform;
}

} // namespace veltrane::platform
