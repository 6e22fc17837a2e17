// Another program that holds a global key combination, as a desktop's own shortcuts do.
//
//   veltrane_key_grabber KEYSYM MODIFIERS
//
// KEYSYM is an X keysym (for example 0x76 for "v"), MODIFIERS an X modifier mask (1 Shift,
// 4 Control, 8 Mod1). It grabs the combination on the root window, prints "ready" once the X
// server has granted it, and holds it until it is ended. It ends with code 1 when the grab is
// refused.

#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: veltrane_key_grabber KEYSYM MODIFIERS\n", stderr);
        return 2;
    }
    const auto keysym = static_cast<xcb_keysym_t>(std::strtoul(argv[1], nullptr, 0));
    const auto modifiers = static_cast<std::uint16_t>(std::strtoul(argv[2], nullptr, 0));

    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection))
        return 1;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);

    const std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)> symbols(
        xcb_key_symbols_alloc(connection), &xcb_key_symbols_free);
    const std::unique_ptr<xcb_keycode_t, decltype(&std::free)> keycodes(
        xcb_key_symbols_get_keycode(symbols.get(), keysym), &std::free);
    if (!keycodes || *keycodes == XCB_NO_SYMBOL)
        return 1;
    const xcb_void_cookie_t grab =
        xcb_grab_key_checked(connection, 1, screens.data->root, modifiers, *keycodes,
                             XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    if (xcb_generic_error_t* error = xcb_request_check(connection, grab)) {
        std::free(error);
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);
    pause();
    return 0;
}
