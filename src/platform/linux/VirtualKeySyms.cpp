/*
 * Translates Windows virtual-key codes into X keysyms and stored hotkeys into what an X key grab
 * needs. Two compact lists, one of runs and one of single keys, are expanded at compile time into
 * a table indexed by the virtual key. keysymForVirtualKey reads that table, and x11KeyFor adds the
 * modifier mask to its result.
 */
#include "platform/linux/VirtualKeySyms.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>
#include <xcb/xproto.h>

#include <array>

namespace veltrane::platform::linux_backend {
namespace {

// Marks a table entry without a key. It must stay zero, because buildTable starts from a
// zero-filled array.
constexpr KeySym NoSymbol = 0;

// The keys whose virtual-key codes come in runs: letters, digits, function keys, keypad digits.
struct KeyRun {
    // Both ends belong to the run, and its keysyms must be consecutive in the same order as the
    // virtual keys.
    int firstVirtualKey;
    int lastVirtualKey;
    KeySym firstKeysym;
};

constexpr KeyRun Runs[] = {
    {0x41, 0x5A, XK_a},    // A..Z: the unshifted letter names the key
    {0x30, 0x39, XK_0},    // 0..9
    {0x70, 0x87, XK_F1},   // F1..F24
    {0x60, 0x69, XK_KP_0}, // keypad 0..9
};

struct SingleKey {
    int virtualKey;
    KeySym keysym;
};

// No code here lies inside one of the Runs; if one did, its entry would replace the run's, as the
// singles are written last.
constexpr SingleKey Singles[] = {
    {0x08, XK_BackSpace},
    {0x09, XK_Tab},
    {0x0C, XK_Clear},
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
    {0x29, XK_Select},
    {0x2B, XK_Execute},
    {0x2C, XK_Print},
    {0x2D, XK_Insert},
    {0x2E, XK_Delete},
    {0x2F, XK_Help},
    {0x5D, XK_Menu},
    {0x5F, XF86XK_Sleep},
    {0x6A, XK_KP_Multiply},
    {0x6B, XK_KP_Add},
    {0x6C, XK_KP_Separator},
    {0x6D, XK_KP_Subtract},
    {0x6E, XK_KP_Decimal},
    {0x6F, XK_KP_Divide},
    // Browser, sound and launch keys of multimedia keyboards.
    {0xA6, XF86XK_Back},
    {0xA7, XF86XK_Forward},
    {0xA8, XF86XK_Refresh},
    {0xA9, XF86XK_Stop},
    {0xAA, XF86XK_Search},
    {0xAB, XF86XK_Favorites},
    {0xAC, XF86XK_HomePage},
    {0xAD, XF86XK_AudioMute},
    {0xAE, XF86XK_AudioLowerVolume},
    {0xAF, XF86XK_AudioRaiseVolume},
    {0xB0, XF86XK_AudioNext},
    {0xB1, XF86XK_AudioPrev},
    {0xB2, XF86XK_AudioStop},
    {0xB3, XF86XK_AudioPlay},
    {0xB4, XF86XK_Mail},
    {0xB5, XF86XK_AudioMedia},
    {0xB6, XF86XK_MyComputer},
    {0xB7, XF86XK_Calculator},
    // Punctuation keys, by what they carry unshifted on a US keyboard.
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
    {0xE2, XK_less}, // the extra key beside the left Shift on 102-key keyboards
};

// Within a run the offset carries over: 0x56 (V) is 0x15 past 0x41, and XK_a (0x61) plus 0x15
// gives 0x76, XK_v.
constexpr std::array<KeySym, 256> buildTable()
{
    std::array<KeySym, 256> table{};
    for (const KeyRun& run : Runs) {
        for (int key = run.firstVirtualKey; key <= run.lastVirtualKey; ++key)
            table[static_cast<std::size_t>(key)] =
                run.firstKeysym + static_cast<KeySym>(key - run.firstVirtualKey);
    }
    for (const SingleKey& single : Singles)
        table[static_cast<std::size_t>(single.virtualKey)] = single.keysym;
    return table;
}

// Being constexpr, the table needs no set-up at run time, and a listed code outside 0 to 255 would
// stop the build.
constexpr std::array<KeySym, 256> Table = buildTable();

} // namespace

std::optional<KeySym> keysymForVirtualKey(int virtualKey)
{
    // Checked before the cast below, which would turn a negative code into a huge index.
    if (virtualKey < 0 || virtualKey >= static_cast<int>(Table.size()))
        return std::nullopt;
    const KeySym keysym = Table[static_cast<std::size_t>(virtualKey)];
    if (keysym == NoSymbol)
        return std::nullopt;
    return keysym;
}

// The keysym stays the unshifted one and Shift appears only in the mask: Ctrl+Shift+V becomes 0x76
// with the modifiers 1 | 4 = 5.
std::optional<X11Key> x11KeyFor(ShortcutCode code)
{
    const std::optional<KeySym> keysym = keysymForVirtualKey(shortcut::virtualKey(code));
    if (!keysym)
        return std::nullopt;
    std::uint16_t modifiers = 0;
    if (code & shortcut::Shift)
        modifiers |= XCB_MOD_MASK_SHIFT;
    if (code & shortcut::Ctrl)
        modifiers |= XCB_MOD_MASK_CONTROL;
    if (code & shortcut::Alt)
        modifiers |= XCB_MOD_MASK_1;
    return X11Key{*keysym, modifiers};
}

} // namespace veltrane::platform::linux_backend
