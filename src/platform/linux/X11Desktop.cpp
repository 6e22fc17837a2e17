#include "platform/linux/X11Desktop.h"

#include <QGuiApplication>
#include <QScreen>

#include <malloc.h>
#include <xcb/xcb.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace veltrane::platform::linux_backend {
namespace {

xcb_connection_t* x11Connection()
{
    if (QGuiApplication::platformName() != u"xcb"_s)
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

template <typename T> using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

} // namespace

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
    return x11Connection() != nullptr;
}

Desktop::WindowId X11Desktop::foregroundWindow() const
{
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return 0;
    static constexpr char AtomName[] = "_NET_ACTIVE_WINDOW";
    const XcbReply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, sizeof AtomName - 1, AtomName), nullptr),
        &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return 0;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const XcbReply<xcb_get_property_reply_t> property(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1),
            nullptr),
        &std::free);
    if (!property ||
        xcb_get_property_value_length(property.get()) < static_cast<int>(sizeof(xcb_window_t)))
        return 0;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(property.get()));
}

void MallocTrimmer::trim()
{
    malloc_trim(0);
}

} // namespace veltrane::platform::linux_backend
