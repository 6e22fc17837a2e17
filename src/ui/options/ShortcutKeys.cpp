/*
 * Turns key presses reported by the toolkit into hotkey codes built on Windows virtual keys, and
 * such codes back into text. shortcutForKeyPress filters the press, lets virtualKeyOf map the key
 * and adds the modifier bits; shortcutText tests the same bits and has virtualKeyName name the
 * key. Zero stands for "no virtual key" in both directions. Ctrl+Shift+Й, for example, is recorded
 * with the code of Q, 0x51, and shown as "Ctrl+Shift+Q".
 */
#include "ui/options/ShortcutKeys.h"

#include "text/ErrorKeyboard.h"
#include "ui/options/OptionsTexts.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace veltrane::ui::options {
namespace {

namespace vk {
// Windows virtual-key codes. The pad's digits follow Numpad0 without a break, as F2 to F24 follow
// F1, so the code below converts both by adding or subtracting an offset.
constexpr int Numpad0 = 0x60;
constexpr int Multiply = 0x6A;
constexpr int Add = 0x6B;
constexpr int Subtract = 0x6D;
constexpr int Decimal = 0x6E;
constexpr int Divide = 0x6F;
constexpr int F1 = 0x70;
constexpr int F24 = 0x87;
constexpr int Return = 0x0D;
} // namespace vk

// One toolkit key and its Windows code. Several keys may share a code, as ";" and ":" do, so the
// tables are searched by `key` and cannot tell which symbol was typed.
struct KeyPair {
    int key;
    int virtualKey;
};

// Keys outside the numeric pad, including the symbols Shift gives on a US keyboard.
constexpr std::array<KeyPair, 54> MainKeys{{
    {Qt::Key_Backspace, 0x08},  {Qt::Key_Tab, 0x09},         {Qt::Key_Backtab, 0x09},
    {Qt::Key_Clear, 0x0C},      {Qt::Key_Return, 0x0D},      {Qt::Key_Enter, 0x0D},
    {Qt::Key_Pause, 0x13},      {Qt::Key_Escape, 0x1B},      {Qt::Key_Space, 0x20},
    {Qt::Key_PageUp, 0x21},     {Qt::Key_PageDown, 0x22},    {Qt::Key_End, 0x23},
    {Qt::Key_Home, 0x24},       {Qt::Key_Left, 0x25},        {Qt::Key_Up, 0x26},
    {Qt::Key_Right, 0x27},      {Qt::Key_Down, 0x28},        {Qt::Key_Print, 0x2C},
    {Qt::Key_Insert, 0x2D},     {Qt::Key_Delete, 0x2E},      {Qt::Key_Menu, 0x5D},
    {Qt::Key_ScrollLock, 0x91}, {Qt::Key_ParenRight, '0'},   {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},          {Qt::Key_NumberSign, '3'},   {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},     {Qt::Key_AsciiCircum, '6'},  {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},    {Qt::Key_ParenLeft, '9'},    {Qt::Key_Semicolon, 0xBA},
    {Qt::Key_Colon, 0xBA},      {Qt::Key_Equal, 0xBB},       {Qt::Key_Plus, 0xBB},
    {Qt::Key_Comma, 0xBC},      {Qt::Key_Less, 0xBC},        {Qt::Key_Minus, 0xBD},
    {Qt::Key_Underscore, 0xBD}, {Qt::Key_Period, 0xBE},      {Qt::Key_Greater, 0xBE},
    {Qt::Key_Slash, 0xBF},      {Qt::Key_Question, 0xBF},    {Qt::Key_QuoteLeft, 0xC0},
    {Qt::Key_AsciiTilde, 0xC0}, {Qt::Key_BracketLeft, 0xDB}, {Qt::Key_BraceLeft, 0xDB},
    {Qt::Key_Backslash, 0xDC},  {Qt::Key_Bar, 0xDC},         {Qt::Key_BracketRight, 0xDD},
    {Qt::Key_BraceRight, 0xDD}, {Qt::Key_Apostrophe, 0xDE},  {Qt::Key_QuoteDbl, 0xDE},
}};

// The numeric pad's own keys; with Num Lock off it reports the navigation keys, which keep their
// usual codes.
constexpr std::array<KeyPair, 7> KeypadKeys{{
    {Qt::Key_Asterisk, vk::Multiply},
    {Qt::Key_Plus, vk::Add},
    {Qt::Key_Minus, vk::Subtract},
    {Qt::Key_Period, vk::Decimal},
    {Qt::Key_Comma, vk::Decimal},
    {Qt::Key_Slash, vk::Divide},
    {Qt::Key_Enter, vk::Return},
}};

// Names for codes that virtualKeyName does not compute. The main Enter key and the one on the pad
// share 0x0D and so one name.
constexpr std::array<std::pair<int, const char16_t*>, 36> KeyNames{{
    {0x08, u"Backspace"},   {0x09, u"Tab"},   {0x0C, u"Clear"}, {0x0D, u"Enter"},
    {0x13, u"Pause"},       {0x1B, u"Esc"},   {0x20, u"Space"}, {0x21, u"PgUp"},
    {0x22, u"PgDown"},      {0x23, u"End"},   {0x24, u"Home"},  {0x25, u"Left"},
    {0x26, u"Up"},          {0x27, u"Right"}, {0x28, u"Down"},  {0x2C, u"Print"},
    {0x2D, u"Ins"},         {0x2E, u"Del"},   {0x5D, u"Menu"},  {0x6A, u"Num *"},
    {0x6B, u"Num +"},       {0x6D, u"Num -"}, {0x6E, u"Num ."}, {0x6F, u"Num /"},
    {0x91, u"Scroll Lock"}, {0xBA, u";"},     {0xBB, u"="},     {0xBC, u","},
    {0xBD, u"-"},           {0xBE, u"."},     {0xBF, u"/"},     {0xC0, u"`"},
    {0xDB, u"["},           {0xDC, u"\\"},    {0xDD, u"]"},     {0xDE, u"'"},
}};

// Returns the code of the first pair with this key. Zero can mean "not found" because neither
// table holds it as a virtual key, which lets callers test the result as a condition.
template <std::size_t N> int lookUp(const std::array<KeyPair, N>& table, int key)
{
    const auto found =
        std::find_if(table.begin(), table.end(), [key](const KeyPair& p) { return p.key == key; });
    return found == table.end() ? 0 : found->virtualKey;
}

// Serves toolkit keys and virtual keys alike: for A to Z and 0 to 9 both use the character's ASCII
// value, such as 0x56 for V.
bool isLatinLetterOrDigit(int key)
{
    return (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9);
}

// The Latin key in the place of a Cyrillic letter, as the layout correction pairs them; 0 for
// any other character.
int latinKeyOfCyrillic(int key)
{
    // Limits the search to the Unicode Cyrillic block; this also keeps the toolkit's large key
    // values, such as those of the arrows, from being cut to 16 bits by the cast below.
    if (key < 0x400 || key > 0x4FF)
        return 0;
    const char16_t upper = QChar(static_cast<char16_t>(key)).toUpper().unicode();
    const auto& russian = text::russianKeys;
    const auto row = std::find(russian.begin(), russian.end(), upper);
    if (row == russian.end())
        return 0;
    // The two layouts are parallel tables: a character's index in the Russian one gives the key in
    // the same place of the English one.
    const char16_t latin = text::englishKeys[static_cast<std::size_t>(row - russian.begin())];
    return QChar(latin).toUpper().unicode();
}

} // namespace

QString virtualKeyName(int virtualKey)
{
    if (isLatinLetterOrDigit(virtualKey))
        return QString(QChar(static_cast<char16_t>(virtualKey)));
    if (virtualKey >= vk::Numpad0 && virtualKey <= vk::Numpad0 + 9)
        return u"Num "_s + QString::number(virtualKey - vk::Numpad0);
    // F1 is 0x70, so 0x74 gives 0x74 - 0x70 + 1 = 5, "F5".
    if (virtualKey >= vk::F1 && virtualKey <= vk::F24)
        return u"F"_s + QString::number(virtualKey - vk::F1 + 1);
    for (const auto& [code, name] : KeyNames) {
        if (code == virtualKey)
            return QString::fromUtf16(name);
    }
    // Only the digits are put in upper case and padded to two, so code 7 shows as "0x07".
    return u"0x"_s + QString::number(virtualKey, 16).toUpper().rightJustified(2, u'0');
}

QString shortcutText(platform::ShortcutCode code)
{
    const int key = platform::shortcut::virtualKey(code);
    // Modifier bits without a key count as no hotkey, so they are not shown on their own.
    if (key == 0)
        return NoHotkey.text();
    QString text;
    if (code & platform::shortcut::Ctrl)
        text += u"Ctrl+"_s;
    if (code & platform::shortcut::Shift)
        text += u"Shift+"_s;
    if (code & platform::shortcut::Alt)
        text += u"Alt+"_s;
    return text + virtualKeyName(key);
}

int virtualKeyOf(int key, bool keypad)
{
    if (keypad) {
        // The pad must be asked before the general digit test, which would accept the same toolkit
        // keys: 3 on the pad is 0x63, while 3 in the top row is 0x33.
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return vk::Numpad0 + (key - Qt::Key_0);
        if (const int code = lookUp(KeypadKeys, key))
            return code;
    }
    if (isLatinLetterOrDigit(key))
        return key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return vk::F1 + (key - Qt::Key_F1);
    // The Latin key goes through the steps again, so a letter returns at once and a symbol gets as
    // far as MainKeys. `keypad` is false because the key belongs to the main block.
    if (const int latin = latinKeyOfCyrillic(key))
        return virtualKeyOf(latin, false);
    return lookUp(MainKeys, key);
}

std::optional<platform::ShortcutCode> shortcutForKeyPress(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::MetaModifier)
        return std::nullopt;
    const int virtualKey = virtualKeyOf(key, modifiers.testFlag(Qt::KeypadModifier));
    // Shift, Ctrl or Alt pressed alone ends here, since no table or range above holds those keys;
    // the box can wait for the key that follows.
    if (virtualKey == 0)
        return std::nullopt;
    // A hotkey is grabbed for the whole desktop: a key alone, or with Shift only, would be taken
    // from every program that is typed in (a capital letter, a symbol, Shift+Insert). Only the
    // function keys, which type nothing, do without Ctrl or Alt.
    const bool functionKey = virtualKey >= vk::F1 && virtualKey <= vk::F24;
    // Shift does not count here: Shift+F5 passes as a function key, Shift+V is refused, and
    // Ctrl+Shift+V passes because of Ctrl.
    if (!(modifiers & (Qt::ControlModifier | Qt::AltModifier)) && !functionKey)
        return std::nullopt;
    int code = virtualKey;
    // Shift is stored as a modifier although the symbol was already mapped to its key:
    // Ctrl+Shift+"!" becomes the code of "1" with both bits, shown as "Ctrl+Shift+1".
    if (modifiers & Qt::ShiftModifier)
        code |= platform::shortcut::Shift;
    if (modifiers & Qt::ControlModifier)
        code |= platform::shortcut::Ctrl;
    if (modifiers & Qt::AltModifier)
        code |= platform::shortcut::Alt;
    return static_cast<platform::ShortcutCode>(code);
}

} // namespace veltrane::ui::options
