/*
 * Follows who owns the tray selection of one X screen and turns ownership changes into a flag and
 * a signal. The constructor subscribes through XFixes on Qt's connection and then reads the
 * current owner; from then on the event filter updates the flag. A nonzero m_xfixesEvent also
 * tells the destructor that the filter was installed. Without X11, XFixes or the atom, the object
 * stays inert and reports no tray.
 */
#include "platform/linux/XEmbedTrayWatch.h"

#include "platform/linux/Xcb.h"

#include <QCoreApplication>

#include <xcb/xfixes.h>

#include <string>

namespace veltrane::platform::linux_backend {

XEmbedTrayWatch::XEmbedTrayWatch(int screen)
{
    xcb_connection_t* connection = xcb::connection();
    if (!connection)
        return;
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    m_selection = xcb::atom(connection, "_NET_SYSTEM_TRAY_S" + std::to_string(screen));
    if (!xfixes || !xfixes->present || m_selection == xcb::NoAtom)
        return;
    // XFixes expects a client to announce its version before other requests; the answer is not
    // needed, so it is discarded unread.
    xcb_discard_reply(connection, xcb_xfixes_query_version(connection, 1, 0).sequence);
    m_xfixesEvent = xfixes->first_event;
    QCoreApplication::instance()->installNativeEventFilter(this);
    xcb_xfixes_select_selection_input(connection, xcb::rootWindow(connection), m_selection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    // Asked after the watch is set, so that no change falls between the two.
    const auto owner = xcb::adopt(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, m_selection), nullptr));
    m_hasTray = owner && owner->owner != XCB_NONE;
}

XEmbedTrayWatch::~XEmbedTrayWatch()
{
    if (m_xfixesEvent)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool XEmbedTrayWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client and is masked off. The server assigns
    // extension event codes at run time, hence the offset from first_event.
    if ((event->response_type & 0x7F) != m_xfixesEvent + XCB_XFIXES_SELECTION_NOTIFY)
        return false;
    const auto* notice = static_cast<const xcb_xfixes_selection_notify_event_t*>(message);
    if (notice->selection != m_selection)
        return false;
    // The other two subtypes mean that the owner's window or client is gone.
    const bool hasTray = notice->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER &&
                         notice->owner != XCB_NONE;
    // One tray taking over directly from another leaves the flag true and emits nothing.
    if (hasTray != m_hasTray) {
        m_hasTray = hasTray;
        Q_EMIT trayChanged();
    }
    // Qt may follow the same selection for its own tray icon.
    return false;
}

} // namespace veltrane::platform::linux_backend
