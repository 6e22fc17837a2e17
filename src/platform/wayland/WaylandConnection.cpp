/*
 * Runs a libwayland display connection from Qt's event loop. The constructor connects, gathers the
 * globals in one roundtrip, binds a seat and puts two notifiers on the same socket: the reading
 * one calls dispatch(), while the writing one stays off until flush() finds the socket full.
 * Failures end in checkError(), which on the first error switches the notifiers off and emits
 * `broken`.
 */
#include "platform/wayland/WaylandConnection.h"

#include <QSocketNotifier>
#include <QtGlobal>

#include <wayland-client.h>

#include <algorithm>
#include <cerrno>

namespace veltrane::platform::wayland {
WaylandConnection::WaylandConnection(QObject* parent) : QObject(parent)
{
    // Without the variable libwayland would try a default socket, which may be another session's.
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return;
    m_display = wl_display_connect(nullptr);
    if (!m_display)
        return;
    m_registry = wl_display_get_registry(m_display);
    static const wl_registry_listener listener = {.global = &WaylandConnection::onGlobal,
                                                  .global_remove =
                                                      &WaylandConnection::onGlobalRemoved};
    wl_registry_add_listener(m_registry, &listener, this);
    // The globals arrive as events, so bind() would find m_globals empty before this roundtrip has
    // run the listener.
    if (!roundtrip())
        return;
    m_seat = static_cast<wl_seat*>(bind(wl_seat_interface, 1));

    m_readable =
        std::make_unique<QSocketNotifier>(wl_display_get_fd(m_display), QSocketNotifier::Read);
    connect(m_readable.get(), &QSocketNotifier::activated, this, &WaylandConnection::dispatch);
    m_writable =
        std::make_unique<QSocketNotifier>(wl_display_get_fd(m_display), QSocketNotifier::Write);
    // A socket is writable most of the time, so a notifier left on would wake the loop over and
    // over with nothing to send.
    m_writable->setEnabled(false);
    connect(m_writable.get(), &QSocketNotifier::activated, this, &WaylandConnection::flush);
}

WaylandConnection::~WaylandConnection()
{
    // The notifiers watch the display's descriptor and the proxies belong to the display, so
    // disconnecting comes last.
    m_readable.reset();
    m_writable.reset();
    if (m_seat)
        wl_proxy_destroy(reinterpret_cast<wl_proxy*>(m_seat));
    if (m_registry)
        wl_registry_destroy(m_registry);
    if (m_display)
        wl_display_disconnect(m_display);
}

void WaylandConnection::onGlobal(void* data, wl_registry*, std::uint32_t name,
                                 const char* interface, std::uint32_t version)
{
    static_cast<WaylandConnection*>(data)->m_globals.append({name, interface, version});
}

void WaylandConnection::onGlobalRemoved(void* data, wl_registry*, std::uint32_t name)
{
    static_cast<WaylandConnection*>(data)->m_globals.removeIf(
        [name](const Global& global) { return global.name == name; });
}

void* WaylandConnection::bind(const wl_interface& interface, std::uint32_t maxVersion)
{
    // The first match wins when an interface is announced more than once. A global at version 7
    // with a `maxVersion` of 1 is bound at 1.
    for (const Global& global : std::as_const(m_globals)) {
        if (global.interface == interface.name)
            return wl_registry_bind(m_registry, global.name, &interface,
                                    std::min(global.version, maxVersion));
    }
    return nullptr;
}

bool WaylandConnection::roundtrip()
{
    if (wl_display_roundtrip(m_display) < 0) {
        checkError();
        return false;
    }
    return true;
}

void WaylandConnection::flush()
{
    if (!isConnected())
        return;
    const bool pending = wl_display_flush(m_display) < 0 && errno == EAGAIN;
    m_writable->setEnabled(pending);
    checkError();
}

// Preparing to read fails while events are still queued, so these are dispatched until it
// succeeds. The flush afterwards sends requests that the event handlers made.
void WaylandConnection::dispatch()
{
    // The socket has data: reading it does not wait.
    while (wl_display_prepare_read(m_display) != 0)
        wl_display_dispatch_pending(m_display);
    if (wl_display_read_events(m_display) == 0)
        wl_display_dispatch_pending(m_display);
    flush();
    checkError();
}

void WaylandConnection::checkError()
{
    if (m_broken || wl_display_get_error(m_display) == 0)
        return;
    // Set before the signal, so that `broken` goes out once although flush() and dispatch() both
    // check the same lasting error.
    m_broken = true;
    // The notifiers do not exist yet when the constructor's roundtrip fails.
    if (m_readable)
        m_readable->setEnabled(false);
    if (m_writable)
        m_writable->setEnabled(false);
    qWarning("The Wayland connection of the clipboard broke (error %d)",
             wl_display_get_error(m_display));
    Q_EMIT broken();
}

} // namespace veltrane::platform::wayland
