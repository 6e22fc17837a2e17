#include "platform/linux/X11Desktop.h"

#include "platform/linux/Xcb.h"

#include <QGuiApplication>
#include <QScreen>

#include <malloc.h>

namespace veltrane::platform::linux_backend {

QRect X11Desktop::workArea() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QRect X11Desktop::screenGeometry() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

bool X11Desktop::canQueryForegroundWindow() const
{
    return xcb::connection() != nullptr;
}

bool X11Desktop::canSetWindowOpacity() const
{
    // Windows that run natively on Wayland (no XWayland) cannot be made see-through by Qt.
    return QGuiApplication::platformName() != QLatin1String("wayland");
}

Desktop::WindowId X11Desktop::foregroundWindow() const
{
    xcb_connection_t* connection = xcb::connection();
    if (!connection)
        return 0;
    const xcb_atom_t activeWindow = xcb::atom(connection, "_NET_ACTIVE_WINDOW");
    if (activeWindow == xcb::NoAtom)
        return 0;
    const auto property = xcb::adopt(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, xcb::rootWindow(connection),
                                                activeWindow, XCB_ATOM_WINDOW, 0, 1),
                               nullptr));
    if (!property ||
        xcb_get_property_value_length(property.get()) < static_cast<int>(sizeof(xcb_window_t)))
        return 0;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(property.get()));
}

MallocTrimmer::MallocTrimmer()
{
    // Left to itself, glibc raises this threshold to the size of the first large block freed, so
    // later ones come from the heaps; a thread's heap then keeps up to 64 MB of freed memory for
    // good, since malloc_trim gives back only the free top of the main heap.
    constexpr int OwnMappingFrom = 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, OwnMappingFrom);
}

void MallocTrimmer::trim()
{
    malloc_trim(0);
}

} // namespace veltrane::platform::linux_backend
