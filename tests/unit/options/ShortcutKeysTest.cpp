#include "ui/options/ShortcutKeys.h"

#include "../common/TextLanguage.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane;
using ui::options::shortcutForKeyPress;
using ui::options::shortcutText;

namespace {

constexpr auto Shift = Qt::ShiftModifier;
constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto Alt = Qt::AltModifier;
constexpr auto Keypad = Qt::KeypadModifier;

struct PressCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    platform::ShortcutCode code;
    const char16_t* text;
};

// What the toolkit reports for a press, the code it records and the text the box shows.
const PressCase PressCases[] = {
    // The six hotkeys of a first start.
    {Qt::Key_V, Ctrl | Shift, 24662, u"Ctrl+Shift+V"},
    {Qt::Key_X, Ctrl | Shift, 24664, u"Ctrl+Shift+X"},
    {Qt::Key_R, Ctrl | Shift, 24658, u"Ctrl+Shift+R"},
    {Qt::Key_A, Ctrl | Shift, 24641, u"Ctrl+Shift+A"},
    {Qt::Key_S, Ctrl | Shift, 24659, u"Ctrl+Shift+S"},
    {Qt::Key_C, Ctrl | Alt, 49219, u"Ctrl+Alt+C"},
    // Digits: Shift reports the symbol above the digit on a US keyboard.
    {Qt::Key_7, Ctrl, 0x4037, u"Ctrl+7"},
    {Qt::Key_Exclam, Ctrl | Shift, 0x6031, u"Ctrl+Shift+1"},
    {Qt::Key_At, Ctrl | Shift, 0x6032, u"Ctrl+Shift+2"},
    {Qt::Key_NumberSign, Ctrl | Shift, 0x6033, u"Ctrl+Shift+3"},
    {Qt::Key_Dollar, Ctrl | Shift, 0x6034, u"Ctrl+Shift+4"},
    {Qt::Key_Percent, Ctrl | Shift, 0x6035, u"Ctrl+Shift+5"},
    {Qt::Key_AsciiCircum, Ctrl | Shift, 0x6036, u"Ctrl+Shift+6"},
    {Qt::Key_Ampersand, Ctrl | Shift, 0x6037, u"Ctrl+Shift+7"},
    {Qt::Key_Asterisk, Ctrl | Shift, 0x6038, u"Ctrl+Shift+8"},
    {Qt::Key_ParenLeft, Ctrl | Shift, 0x6039, u"Ctrl+Shift+9"},
    {Qt::Key_ParenRight, Alt | Shift, 0xA030, u"Shift+Alt+0"},
    // The numeric pad, with Num Lock on and off.
    {Qt::Key_0, Ctrl | Keypad, 0x4060, u"Ctrl+Num 0"},
    {Qt::Key_9, Alt | Keypad, 0x8069, u"Alt+Num 9"},
    {Qt::Key_Asterisk, Ctrl | Keypad, 0x406A, u"Ctrl+Num *"},
    {Qt::Key_Plus, Ctrl | Keypad, 0x406B, u"Ctrl+Num +"},
    {Qt::Key_Minus, Ctrl | Keypad, 0x406D, u"Ctrl+Num -"},
    {Qt::Key_Period, Ctrl | Keypad, 0x406E, u"Ctrl+Num ."},
    {Qt::Key_Comma, Ctrl | Keypad, 0x406E, u"Ctrl+Num ."},
    {Qt::Key_Slash, Ctrl | Keypad, 0x406F, u"Ctrl+Num /"},
    {Qt::Key_Enter, Ctrl | Keypad, 0x400D, u"Ctrl+Enter"},
    {Qt::Key_Home, Ctrl | Keypad, 0x4024, u"Ctrl+Home"},
    {Qt::Key_Clear, Ctrl | Keypad, 0x400C, u"Ctrl+Clear"},
    // Function and navigation keys.
    {Qt::Key_F1, Qt::KeyboardModifiers(), 0x70, u"F1"},
    {Qt::Key_F12, Ctrl, 0x407B, u"Ctrl+F12"},
    {Qt::Key_F24, Alt, 0x8087, u"Alt+F24"},
    {Qt::Key_PageUp, Ctrl, 0x4021, u"Ctrl+PgUp"},
    {Qt::Key_PageDown, Ctrl, 0x4022, u"Ctrl+PgDown"},
    {Qt::Key_Left, Ctrl | Alt, 0xC025, u"Ctrl+Alt+Left"},
    {Qt::Key_Down, Ctrl, 0x4028, u"Ctrl+Down"},
    {Qt::Key_Insert, Ctrl, 0x402D, u"Ctrl+Ins"},
    {Qt::Key_Delete, Ctrl | Shift | Alt, 0xE02E, u"Ctrl+Shift+Alt+Del"},
    {Qt::Key_Space, Ctrl, 0x4020, u"Ctrl+Space"},
    {Qt::Key_Backtab, Ctrl | Shift, 0x6009, u"Ctrl+Shift+Tab"},
    {Qt::Key_Escape, Alt, 0x801B, u"Alt+Esc"},
    // Punctuation, unshifted and shifted.
    {Qt::Key_Semicolon, Ctrl, 0x40BA, u"Ctrl+;"},
    {Qt::Key_Colon, Ctrl | Shift, 0x60BA, u"Ctrl+Shift+;"},
    {Qt::Key_Equal, Ctrl, 0x40BB, u"Ctrl+="},
    {Qt::Key_Plus, Ctrl | Shift, 0x60BB, u"Ctrl+Shift+="},
    {Qt::Key_Comma, Ctrl, 0x40BC, u"Ctrl+,"},
    {Qt::Key_Less, Ctrl | Shift, 0x60BC, u"Ctrl+Shift+,"},
    {Qt::Key_Minus, Ctrl, 0x40BD, u"Ctrl+-"},
    {Qt::Key_Underscore, Ctrl | Shift, 0x60BD, u"Ctrl+Shift+-"},
    {Qt::Key_Period, Ctrl, 0x40BE, u"Ctrl+."},
    {Qt::Key_Greater, Ctrl | Shift, 0x60BE, u"Ctrl+Shift+."},
    {Qt::Key_Slash, Ctrl, 0x40BF, u"Ctrl+/"},
    {Qt::Key_Question, Ctrl | Shift, 0x60BF, u"Ctrl+Shift+/"},
    {Qt::Key_QuoteLeft, Ctrl, 0x40C0, u"Ctrl+`"},
    {Qt::Key_AsciiTilde, Ctrl | Shift, 0x60C0, u"Ctrl+Shift+`"},
    {Qt::Key_BracketLeft, Ctrl, 0x40DB, u"Ctrl+["},
    {Qt::Key_BraceLeft, Ctrl | Shift, 0x60DB, u"Ctrl+Shift+["},
    {Qt::Key_Backslash, Ctrl, 0x40DC, u"Ctrl+\\"},
    {Qt::Key_Bar, Ctrl | Shift, 0x60DC, u"Ctrl+Shift+\\"},
    {Qt::Key_BracketRight, Ctrl, 0x40DD, u"Ctrl+]"},
    {Qt::Key_BraceRight, Ctrl | Shift, 0x60DD, u"Ctrl+Shift+]"},
    {Qt::Key_Apostrophe, Ctrl, 0x40DE, u"Ctrl+'"},
    {Qt::Key_QuoteDbl, Ctrl | Shift, 0x60DE, u"Ctrl+Shift+'"},
    // Letters typed in the Russian layout are the Latin keys in their places.
    {0x041C, Ctrl | Shift, 24662, u"Ctrl+Shift+V"}, // М
    {0x0419, Ctrl, 0x4051, u"Ctrl+Q"},              // Й
    {0x044F, Ctrl, 0x405A, u"Ctrl+Z"},              // я, as some layouts report it
    {0x0425, Ctrl, 0x40DB, u"Ctrl+["},              // Х
    {0x042A, Ctrl, 0x40DD, u"Ctrl+]"},              // Ъ
    {0x0416, Ctrl, 0x40BA, u"Ctrl+;"},              // Ж
    {0x042D, Ctrl, 0x40DE, u"Ctrl+'"},              // Э
    {0x0411, Ctrl, 0x40BC, u"Ctrl+,"},              // Б
    {0x042E, Ctrl, 0x40BE, u"Ctrl+."},              // Ю
    {0x0401, Ctrl, 0x40C0, u"Ctrl+`"},              // Ё
};

TEST(ShortcutKeysTest, AKeyPressRecordsItsVirtualKeyAndShowsItsName)
{
    for (const PressCase& c : PressCases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        const std::optional<platform::ShortcutCode> code = shortcutForKeyPress(c.key, c.modifiers);
        ASSERT_TRUE(code.has_value());
        EXPECT_EQ(*code, c.code);
        EXPECT_EQ(shortcutText(*code), QString::fromUtf16(c.text));
        // Key names are the same in both languages.
        const test::TextsIn russian(app::Language::Russian);
        EXPECT_EQ(shortcutText(*code), QString::fromUtf16(c.text));
    }
}

TEST(ShortcutKeysTest, ModifiersAloneAndKeysWithoutACodeRecordNothing)
{
    const std::pair<int, Qt::KeyboardModifiers> presses[] = {
        {Qt::Key_Control, Ctrl},
        {Qt::Key_Shift, Shift},
        {Qt::Key_Alt, Alt},
        {Qt::Key_Shift, Ctrl | Shift | Alt},
        {Qt::Key_Meta, Qt::MetaModifier},
        {Qt::Key_AltGr, Qt::KeyboardModifiers()},
        {Qt::Key_CapsLock, Qt::KeyboardModifiers()},
        {Qt::Key_NumLock, Ctrl},
        {Qt::Key_unknown, Ctrl},
        // A hotkey cannot hold the Meta key.
        {Qt::Key_V, Ctrl | Qt::MetaModifier},
        // A letter that the Russian keyboard does not have.
        {0x0456, Ctrl},
    };
    for (const auto& [key, modifiers] : presses) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(shortcutForKeyPress(key, modifiers).has_value());
    }
}

TEST(ShortcutKeysTest, AKeyWithoutCtrlOrAltRecordsNothingUnlessItIsAFunctionKey)
{
    const std::pair<int, Qt::KeyboardModifiers> refused[] = {
        {Qt::Key_V, Qt::KeyboardModifiers()},
        {Qt::Key_7, Qt::KeyboardModifiers()},
        {0x041C, Qt::KeyboardModifiers()}, // М, the V key
        {Qt::Key_Escape, Qt::KeyboardModifiers()},
        {Qt::Key_Space, Qt::KeyboardModifiers()},
        {Qt::Key_Return, Qt::KeyboardModifiers()},
        {Qt::Key_Semicolon, Qt::KeyboardModifiers()},
        {Qt::Key_Insert, Qt::KeyboardModifiers()},
        {Qt::Key_Pause, Qt::KeyboardModifiers()},
        // Shift alone still types: a capital, a symbol, a paste.
        {Qt::Key_V, Shift},
        {Qt::Key_At, Shift},
        {0x041C, Shift},
        {Qt::Key_Insert, Shift},
        {Qt::Key_Space, Shift},
        // The numeric pad is no modifier.
        {Qt::Key_3, Keypad},
        {Qt::Key_Plus, Keypad},
        {Qt::Key_Clear, Keypad},
    };
    for (const auto& [key, modifiers] : refused) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(shortcutForKeyPress(key, modifiers).has_value());
    }

    const std::pair<int, platform::ShortcutCode> functionKeys[] = {
        {Qt::Key_F1, 0x70}, {Qt::Key_F12, 0x7B}, {Qt::Key_F24, 0x87}};
    for (const auto& [key, code] : functionKeys) {
        SCOPED_TRACE(key);
        EXPECT_EQ(shortcutForKeyPress(key, Qt::KeyboardModifiers()), code);
    }
    EXPECT_EQ(shortcutForKeyPress(Qt::Key_F5, Shift), 0x2074);
    // Ctrl or Alt is enough.
    EXPECT_EQ(shortcutForKeyPress(Qt::Key_V, Ctrl), 0x4056);
    EXPECT_EQ(shortcutForKeyPress(Qt::Key_V, Alt), 0x8056);
}

TEST(ShortcutKeysTest, ACodeWithoutAKeyShowsNoneInTheLanguage)
{
    EXPECT_EQ(shortcutText(0), u"None"_s);
    // Modifiers without a key are no hotkey either.
    EXPECT_EQ(shortcutText(0x6000), u"None"_s);
    // A key stored by hand that has no name of ours shows its number.
    EXPECT_EQ(shortcutText(0x40FF), u"Ctrl+0xFF"_s);
    EXPECT_EQ(shortcutText(0x0007), u"0x07"_s);
    const test::TextsIn russian(app::Language::Russian);
    EXPECT_EQ(shortcutText(0), u"Нет"_s);
}

} // namespace
