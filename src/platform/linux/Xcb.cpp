/*
 * Small helpers over Qt's X connection; those that take a connection use it unchecked, so callers
 * test it for null first.
 */
#include "platform/linux/Xcb.h"

#include <QGuiApplication>

#include <cstdint>

using namespace Qt::StringLiterals;

namespace veltrane::platform::linux_backend::xcb {

xcb_connection_t* connection()
{
    if (QGuiApplication::platformName() != u"xcb"_s)
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* connection, std::string_view name)
{
    // Waits for the server, a full round trip per call. The 0 asks for an unknown name to be
    // created.
    const auto reply = adopt(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr));
    return reply ? reply->atom : NoAtom;
}

xcb_window_t rootWindow(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

} // namespace veltrane::platform::linux_backend::xcb
