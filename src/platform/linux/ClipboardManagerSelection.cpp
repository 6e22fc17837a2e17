/*
 * Takes the CLIPBOARD_MANAGER selection with a window of its own and answers the requests sent to
 * it. The constructor claims the selection and then installs the event filter; the filter keeps a
 * SAVE_TARGETS request in m_pending and emits saveRequested. The listener reports back through
 * finishSave, which sends the requestor its answer. A nonzero m_window marks ownership, and only
 * one request can be pending.
 */
#include "platform/linux/ClipboardManagerSelection.h"

#include "platform/linux/Xcb.h"

#include <QCoreApplication>

namespace veltrane::platform::linux_backend {
namespace {

xcb_window_t selectionOwner(xcb_connection_t* connection, xcb_atom_t selection)
{
    const auto reply = xcb::adopt(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr));
    return reply ? reply->owner : XCB_NONE;
}

} // namespace

ClipboardManagerSelection::ClipboardManagerSelection()
{
    xcb_connection_t* connection = xcb::connection();
    if (!connection)
        return;
    m_managerAtom = xcb::atom(connection, "CLIPBOARD_MANAGER");
    m_saveTargetsAtom = xcb::atom(connection, "SAVE_TARGETS");
    // A manager that already runs keeps the selection; claiming it would push that manager out.
    if (m_managerAtom == xcb::NoAtom || selectionOwner(connection, m_managerAtom) != XCB_NONE)
        return;

    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, xcb::rootWindow(connection), 0, 0,
                      1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_set_selection_owner(connection, window, m_managerAtom, XCB_CURRENT_TIME);
    // Setting an owner brings no reply, so the server is asked again whether the claim took
    // effect.
    if (selectionOwner(connection, m_managerAtom) != window) {
        xcb_destroy_window(connection, window);
        xcb_flush(connection);
        return;
    }
    m_window = window;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

ClipboardManagerSelection::~ClipboardManagerSelection()
{
    if (!m_window)
        return;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    // A program may still be waiting; a refusal lets it go on with its exit.
    if (m_hasPending)
        answer(m_pending, false);
    if (xcb_connection_t* connection = xcb::connection()) {
        xcb_destroy_window(connection, m_window);
        xcb_flush(connection);
    }
}

bool ClipboardManagerSelection::nativeEventFilter(const QByteArray& eventType, void* message,
                                                  qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events sent by a client with SendEvent; without the mask those would
    // match no type.
    const std::uint8_t type = event->response_type & 0x7F;
    if (type == XCB_SELECTION_CLEAR) {
        const auto* clear = static_cast<const xcb_selection_clear_event_t*>(message);
        if (clear->owner != m_window || clear->selection != m_managerAtom)
            return false;
        // Another manager took over the duty.
        m_window = 0;
        // The destructor skips its cleanup once m_window is zero, so the filter has to come off
        // here.
        QCoreApplication::instance()->removeNativeEventFilter(this);
        return true;
    }
    if (type != XCB_SELECTION_REQUEST)
        return false;
    const auto* request = static_cast<const xcb_selection_request_event_t*>(message);
    if (request->owner != m_window || request->selection != m_managerAtom)
        return false;
    const PendingRequest incoming{request->requestor, request->target, request->property,
                                  request->time};
    // Other targets, and a second save while one is pending, are refused at once, since m_pending
    // holds a single request.
    if (request->target != m_saveTargetsAtom || m_hasPending) {
        answer(incoming, false);
        return true;
    }
    // The clipboard is read after this event has been handled, never from inside the filter.
    m_pending = incoming;
    // Set before the signal, so a slot that calls finishSave finds the request.
    m_hasPending = true;
    Q_EMIT saveRequested();
    return true;
}

void ClipboardManagerSelection::finishSave(bool saved)
{
    if (!m_hasPending)
        return;
    m_hasPending = false;
    answer(m_pending, saved);
}

void ClipboardManagerSelection::answer(const PendingRequest& request, bool success)
{
    xcb_connection_t* connection = xcb::connection();
    if (!connection)
        return;
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = m_managerAtom;
    notify.target = request.target;
    // In a selection notify, no property means that the request was refused.
    notify.property = success ? request.property : xcb::NoAtom;
    xcb_send_event(connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&notify));
    // xcb buffers its output; without the flush the requestor could go on waiting.
    xcb_flush(connection);
}

} // namespace veltrane::platform::linux_backend
