#include "platform/linux/X11GlobalHotkeys.h"

#include "platform/linux/VirtualKeySyms.h"
#include "platform/linux/Xcb.h"

#include <QCoreApplication>

#include <xcb/xcb_keysyms.h>

#include <algorithm>
#include <array>
#include <memory>

namespace veltrane::platform::linux_backend {
namespace {

constexpr std::uint16_t LockMasks = XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2;
// The lock-key states a hotkey is grabbed in; the first is the combination as the user chose it.
constexpr std::array<std::uint16_t, 4> LockVariants = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                                       LockMasks};
// The modifier bits of a key event's state; the higher bits are mouse buttons and the layout
// group.
constexpr std::uint16_t ModifierBits = 0xFF;

// The key of the current keyboard map that produces `keysym`; 0 when none does. A key that
// produces it unshifted comes first: "<" is also the shifted comma of a US map, but the key that
// carries it on its own is the one meant.
std::uint8_t keycodeFor(xcb_connection_t* connection, KeySym keysym)
{
    const std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)> symbols(
        xcb_key_symbols_alloc(connection), &xcb_key_symbols_free);
    if (!symbols)
        return 0;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    for (int keycode = setup->min_keycode; keycode <= setup->max_keycode; ++keycode) {
        const auto code = static_cast<xcb_keycode_t>(keycode);
        if (xcb_key_symbols_get_keysym(symbols.get(), code, 0) == keysym)
            return code;
    }
    const auto keycodes = xcb::adopt(xcb_key_symbols_get_keycode(symbols.get(), keysym));
    return keycodes ? keycodes.get()[0] : 0;
}

} // namespace

X11GlobalHotkeys::X11GlobalHotkeys()
{
    xcb_connection_t* connection = xcb::connection();
    if (!connection)
        return;
    m_root = xcb::rootWindow(connection);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11GlobalHotkeys::~X11GlobalHotkeys()
{
    if (!m_root)
        return;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    for (const Grab& held : std::as_const(m_grabs))
        ungrab(held);
}

bool X11GlobalHotkeys::registerHotkey(int id, ShortcutCode code)
{
    unregisterHotkey(id);
    xcb_connection_t* connection = xcb::connection();
    const std::optional<X11Key> key = x11KeyFor(code);
    if (!connection || !key)
        return false;
    const Grab wanted{keycodeFor(connection, key->keysym), key->modifiers};
    // A combination one of our own ids holds is taken, as if another program held it: the X
    // server would let us grab it twice, and letting go of either would end both.
    if (wanted.keycode == 0 ||
        std::find(m_grabs.cbegin(), m_grabs.cend(), wanted) != m_grabs.cend())
        return false;
    if (!grab(wanted))
        return false;
    m_grabs.insert(id, wanted);
    return true;
}

void X11GlobalHotkeys::unregisterHotkey(int id)
{
    const auto found = m_grabs.constFind(id);
    if (found == m_grabs.cend())
        return;
    ungrab(*found);
    m_grabs.erase(found);
}

bool X11GlobalHotkeys::grab(const Grab& wanted)
{
    xcb_connection_t* connection = xcb::connection();
    std::array<xcb_void_cookie_t, LockVariants.size()> cookies{};
    for (std::size_t i = 0; i < LockVariants.size(); ++i) {
        // Not owner events: the press always arrives on the root window, even while one of our
        // own windows has the focus.
        cookies[i] = xcb_grab_key_checked(
            connection, 0, m_root, static_cast<std::uint16_t>(wanted.modifiers | LockVariants[i]),
            wanted.keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    }
    // A lock variant that another program holds only costs that variant; the combination itself
    // must be ours. Every reply is collected so that no error is left to Qt's error handler.
    bool held = true;
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        const auto error = xcb::adopt(xcb_request_check(connection, cookies[i]));
        if (error && i == 0)
            held = false;
    }
    if (!held)
        ungrab(wanted);
    xcb_flush(connection);
    return held;
}

void X11GlobalHotkeys::ungrab(const Grab& held)
{
    // Letting go of a combination that another client holds leaves that client's grab alone.
    xcb_connection_t* connection = xcb::connection();
    for (const std::uint16_t variant : LockVariants)
        xcb_ungrab_key(connection, held.keycode, m_root,
                       static_cast<std::uint16_t>(held.modifiers | variant));
    xcb_flush(connection);
}

bool X11GlobalHotkeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_KEY_PRESS)
        return false;
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    if (press->event != m_root)
        return false;
    const Grab pressed{press->detail,
                       static_cast<std::uint16_t>(press->state & ModifierBits & ~LockMasks)};
    for (auto it = m_grabs.cbegin(); it != m_grabs.cend(); ++it) {
        if (it.value() == pressed) {
            Q_EMIT activated(it.key());
            return true;
        }
    }
    return false;
}

} // namespace veltrane::platform::linux_backend
