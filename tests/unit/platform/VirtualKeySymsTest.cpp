#include "platform/linux/VirtualKeySyms.h"

#include "app/Settings.h"

#include <gtest/gtest.h>

#include <X11/XF86keysym.h>
#include <X11/keysym.h>
#include <xcb/xproto.h>

using namespace veltrane;
using platform::ShortcutCode;
using platform::linux_backend::KeySym;
using platform::linux_backend::keysymForVirtualKey;
using platform::linux_backend::X11Key;
using platform::linux_backend::x11KeyFor;

namespace {

constexpr std::uint16_t ShiftMask = XCB_MOD_MASK_SHIFT;
constexpr std::uint16_t ControlMask = XCB_MOD_MASK_CONTROL;
constexpr std::uint16_t AltMask = XCB_MOD_MASK_1;

} // namespace

TEST(VirtualKeySyms, KeysHaveTheKeysymOfTheSameKey)
{
    const struct {
        int virtualKey;
        KeySym keysym;
    } cases[] = {
        // Letters and digits, first and last of each run.
        {0x41, XK_a},
        {0x56, XK_v},
        {0x5A, XK_z},
        {0x30, XK_0},
        {0x39, XK_9},
        // Function keys.
        {0x70, XK_F1},
        {0x7B, XK_F12},
        {0x87, XK_F24},
        // Editing and moving.
        {0x08, XK_BackSpace},
        {0x09, XK_Tab},
        {0x0D, XK_Return},
        {0x13, XK_Pause},
        {0x1B, XK_Escape},
        {0x20, XK_space},
        {0x21, XK_Prior},
        {0x22, XK_Next},
        {0x23, XK_End},
        {0x24, XK_Home},
        {0x25, XK_Left},
        {0x26, XK_Up},
        {0x27, XK_Right},
        {0x28, XK_Down},
        {0x2C, XK_Print},
        {0x2D, XK_Insert},
        {0x2E, XK_Delete},
        // Numeric keypad.
        {0x60, XK_KP_0},
        {0x65, XK_KP_5},
        {0x69, XK_KP_9},
        {0x6A, XK_KP_Multiply},
        {0x6B, XK_KP_Add},
        {0x6D, XK_KP_Subtract},
        {0x6E, XK_KP_Decimal},
        {0x6F, XK_KP_Divide},
        // Punctuation.
        {0xBA, XK_semicolon},
        {0xBB, XK_equal},
        {0xBC, XK_comma},
        {0xBD, XK_minus},
        {0xBE, XK_period},
        {0xBF, XK_slash},
        {0xC0, XK_grave},
        {0xDB, XK_bracketleft},
        {0xDC, XK_backslash},
        {0xDD, XK_bracketright},
        {0xDE, XK_apostrophe},
        {0xE2, XK_less},
        // Multimedia keys.
        {0xA6, XF86XK_Back},
        {0xAD, XF86XK_AudioMute},
        {0xB3, XF86XK_AudioPlay},
        {0xB7, XF86XK_Calculator},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keysymForVirtualKey(c.virtualKey), c.keysym) << std::hex << c.virtualKey;
}

TEST(VirtualKeySyms, CodesWithoutAKeyHereHaveNoKeysym)
{
    const int unmapped[] = {
        0x00, // no key at all: an empty hotkey box
        0x10, // Shift, Ctrl and Alt are modifiers, never the key itself
        0x11, 0x12,
        0x14, // Caps Lock
        0x3A, // just past the digits
        0x40, // just before the letters
        0x5B, // the left Windows key
        0x88, // just past F24
        0xFF, // the highest code
        -1,   // outside a byte
        256,
    };
    for (const int virtualKey : unmapped)
        EXPECT_EQ(keysymForVirtualKey(virtualKey), std::nullopt) << std::hex << virtualKey;
}

TEST(VirtualKeySyms, DefaultHotkeysDecodeToKeysymAndModifiers)
{
    app::Settings settings;
    settings.resetOptionsToDefaults();
    const X11Key expected[app::HotkeyCount] = {
        {XK_v, ShiftMask | ControlMask}, // show the popup
        {XK_x, ShiftMask | ControlMask}, // clear the clipboard
        {XK_r, ShiftMask | ControlMask}, // tracking on or off
        {XK_a, ShiftMask | ControlMask}, // add the clipboard
        {XK_s, ShiftMask | ControlMask}, // show the main window
        {XK_c, ControlMask | AltMask},   // correct the layout
    };
    for (int number = 1; number <= app::HotkeyCount; ++number)
        EXPECT_EQ(x11KeyFor(settings.hotkey(number)), expected[number - 1]) << number;
}

TEST(VirtualKeySyms, EachModifierBitHasItsOwnMask)
{
    const struct {
        ShortcutCode code;
        std::optional<X11Key> expected;
    } cases[] = {
        {0x0070, X11Key{XK_F1, 0}},
        {0x2070, X11Key{XK_F1, ShiftMask}},
        {0x4070, X11Key{XK_F1, ControlMask}},
        {0x8070, X11Key{XK_F1, AltMask}},
        {0xE070, X11Key{XK_F1, ShiftMask | ControlMask | AltMask}},
        // Modifiers without a key cannot be grabbed.
        {0x6000, std::nullopt},
        {0x0000, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(x11KeyFor(c.code), c.expected) << std::hex << c.code;
}
