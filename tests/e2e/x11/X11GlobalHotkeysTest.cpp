#include "platform/linux/X11GlobalHotkeys.h"

#include "harness/DesktopTools.h"
#include "harness/Wait.h"
#include "platform/linux/VirtualKeySyms.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <array>
#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;
using namespace veltrane;
using namespace veltrane::e2e;
using platform::ShortcutCode;
using platform::linux_backend::X11GlobalHotkeys;

namespace {

constexpr ShortcutCode ShiftCtrlV = 24662;
constexpr ShortcutCode ShiftCtrlX = 24664;
constexpr ShortcutCode ShiftCtrlS = 24659;
constexpr ShortcutCode CtrlAltC = 49219;

constexpr std::uint16_t LockMasks = XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2;
constexpr std::array<std::uint16_t, 4> LockVariants = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                                       LockMasks};

// Another program on the test desktop with a connection of its own, grabbing keys on the root
// window the way a hotkey program does.
class OtherX11Client {
public:
    OtherX11Client() : m_connection(xcb_connect(nullptr, nullptr)) {}
    ~OtherX11Client() { xcb_disconnect(m_connection); }
    OtherX11Client(const OtherX11Client&) = delete;
    OtherX11Client& operator=(const OtherX11Client&) = delete;

    bool isConnected() const { return xcb_connection_has_error(m_connection) == 0; }

    // Grabs the key whose unshifted symbol is `keysym`, with `modifiers`, and keeps it until
    // release() or until this client goes; false when another client holds it.
    bool hold(xcb_keysym_t keysym, std::uint16_t modifiers)
    {
        const std::uint8_t keycode = keycodeFor(keysym);
        if (keycode == 0)
            return false;
        const std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
            xcb_request_check(m_connection,
                              xcb_grab_key_checked(m_connection, 0, root(), modifiers, keycode,
                                                   XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)),
            &std::free);
        return !error;
    }
    bool hold(ShortcutCode code, std::uint16_t locks = 0)
    {
        const auto key = platform::linux_backend::x11KeyFor(code);
        return key && hold(key->keysym, static_cast<std::uint16_t>(key->modifiers | locks));
    }

    void release(xcb_keysym_t keysym, std::uint16_t modifiers)
    {
        xcb_ungrab_key(m_connection, keycodeFor(keysym), root(), modifiers);
        xcb_flush(m_connection);
    }

    // Whether another client holds the key with `modifiers`, alone or with any lock key.
    bool isHeldElsewhere(xcb_keysym_t keysym, std::uint16_t modifiers)
    {
        for (const std::uint16_t locks : LockVariants) {
            const auto withLocks = static_cast<std::uint16_t>(modifiers | locks);
            if (!hold(keysym, withLocks))
                return true;
            release(keysym, withLocks);
        }
        return false;
    }
    bool isHeldElsewhere(ShortcutCode code)
    {
        const auto key = platform::linux_backend::x11KeyFor(code);
        return key && isHeldElsewhere(key->keysym, key->modifiers);
    }

    // Caps Lock and Num Lock as they stand now.
    std::uint16_t lockModifiers() const
    {
        const std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> reply(
            xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, root()), nullptr),
            &std::free);
        return reply ? static_cast<std::uint16_t>(reply->mask & LockMasks) : 0;
    }

private:
    xcb_window_t root() const
    {
        return xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }

    // The key whose unshifted symbol is `keysym`; 0 when there is none.
    std::uint8_t keycodeFor(xcb_keysym_t keysym) const
    {
        const std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)> symbols(
            xcb_key_symbols_alloc(m_connection), &xcb_key_symbols_free);
        const xcb_setup_t* setup = xcb_get_setup(m_connection);
        for (int keycode = setup->min_keycode; keycode <= setup->max_keycode; ++keycode) {
            const auto code = static_cast<xcb_keycode_t>(keycode);
            if (xcb_key_symbols_get_keysym(symbols.get(), code, 0) == keysym)
                return code;
        }
        return 0;
    }

    xcb_connection_t* m_connection;
};

class X11GlobalHotkeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(other.isConnected());
        ASSERT_TRUE(hotkeys.canRegister());
    }

    // Presses `keys` and then the marker key, and returns the ids reported up to the marker's. X
    // delivers key events in order, so a press that reports nothing shows up as no id before the
    // marker's.
    QList<int> idsFor(const QString& keys)
    {
        EXPECT_TRUE(hotkeys.registerHotkey(MarkerId, MarkerKey));
        QSignalSpy activated(&hotkeys, &platform::GlobalHotkeys::activated);
        EXPECT_TRUE(tools.xdotool(QStringList{u"key"_s} + keys.split(u' ')).ok());
        EXPECT_TRUE(tools.key(u"ctrl+shift+s"_s).ok());
        EXPECT_TRUE(waitUntil(
            [&] { return !activated.isEmpty() && activated.last().at(0).toInt() == MarkerId; }));
        hotkeys.unregisterHotkey(MarkerId);
        QList<int> ids;
        for (qsizetype i = 0; i + 1 < activated.size(); ++i)
            ids.append(activated.at(i).at(0).toInt());
        return ids;
    }

    static constexpr int MarkerId = 99;
    static constexpr ShortcutCode MarkerKey = ShiftCtrlS;

    QTemporaryDir folder;
    DesktopTools tools{QProcessEnvironment::systemEnvironment(), folder.path()};
    OtherX11Client other;
    X11GlobalHotkeys hotkeys;
};

TEST_F(X11GlobalHotkeysTest, APressArrivesWhicheverLockKeysAreOn)
{
    ASSERT_TRUE(hotkeys.registerHotkey(1, ShiftCtrlV));
    ASSERT_EQ(other.lockModifiers(), 0);
    const struct {
        QString lockKeys;
        std::uint16_t locks;
    } cases[] = {
        {QString(), 0},
        {u"Num_Lock"_s, XCB_MOD_MASK_2},
        {u"Caps_Lock"_s, XCB_MOD_MASK_LOCK},
        {u"Num_Lock Caps_Lock"_s, LockMasks},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lockKeys.toStdString());
        if (!c.lockKeys.isEmpty()) {
            ASSERT_TRUE(tools.xdotool(QStringList{u"key"_s} + c.lockKeys.split(u' ')).ok());
            ASSERT_TRUE(waitUntil([&] { return other.lockModifiers() == c.locks; }));
        }
        EXPECT_EQ(idsFor(u"ctrl+shift+v"_s), QList<int>{1});
        // The same keys again turn the locks off for the next case.
        if (!c.lockKeys.isEmpty()) {
            ASSERT_TRUE(tools.xdotool(QStringList{u"key"_s} + c.lockKeys.split(u' ')).ok());
            ASSERT_TRUE(waitUntil([&] { return other.lockModifiers() == 0; }));
        }
    }
}

TEST_F(X11GlobalHotkeysTest, AKeyAnotherProgramHoldsIsRefusedAndTheOthersWork)
{
    ASSERT_TRUE(other.hold(CtrlAltC));
    EXPECT_FALSE(hotkeys.registerHotkey(6, CtrlAltC));
    ASSERT_TRUE(hotkeys.registerHotkey(2, ShiftCtrlX));

    // The lock variants of the refused key were let go again: the other program can take them.
    for (const std::uint16_t locks :
         {std::uint16_t{XCB_MOD_MASK_LOCK}, std::uint16_t{XCB_MOD_MASK_2}, LockMasks})
        EXPECT_TRUE(other.hold(CtrlAltC, locks)) << locks;
    EXPECT_EQ(idsFor(u"ctrl+alt+c ctrl+shift+x"_s), QList<int>{2});
}

TEST_F(X11GlobalHotkeysTest, AKeyIsFreeAgainOnceItsHolderLetsGo)
{
    {
        OtherX11Client holder;
        ASSERT_TRUE(holder.hold(CtrlAltC));
        ASSERT_FALSE(hotkeys.registerHotkey(6, CtrlAltC));
    }
    ASSERT_TRUE(waitUntil([&] { return !other.isHeldElsewhere(CtrlAltC); }));
    ASSERT_TRUE(hotkeys.registerHotkey(6, CtrlAltC));
    EXPECT_EQ(idsFor(u"ctrl+alt+c"_s), QList<int>{6});
}

TEST_F(X11GlobalHotkeysTest, AnUnregisteredKeyNoLongerArrivesAndIsFreeForOthers)
{
    ASSERT_TRUE(hotkeys.registerHotkey(1, ShiftCtrlV));
    ASSERT_TRUE(hotkeys.registerHotkey(2, ShiftCtrlX));
    EXPECT_TRUE(other.isHeldElsewhere(ShiftCtrlV));
    hotkeys.unregisterHotkey(1);
    EXPECT_FALSE(other.isHeldElsewhere(ShiftCtrlV));
    EXPECT_EQ(idsFor(u"ctrl+shift+v ctrl+shift+x"_s), QList<int>{2});
}

TEST_F(X11GlobalHotkeysTest, RegisteringAnIdAgainReplacesItsKey)
{
    ASSERT_TRUE(hotkeys.registerHotkey(1, ShiftCtrlV));
    ASSERT_TRUE(hotkeys.registerHotkey(1, ShiftCtrlX));
    EXPECT_FALSE(other.isHeldElsewhere(ShiftCtrlV));
    EXPECT_EQ(idsFor(u"ctrl+shift+v ctrl+shift+x"_s), QList<int>{1});
}

TEST_F(X11GlobalHotkeysTest, AKeyAnotherIdHoldsIsRefusedAndKeepsWorkingForIt)
{
    ASSERT_TRUE(hotkeys.registerHotkey(1, ShiftCtrlV));
    EXPECT_FALSE(hotkeys.registerHotkey(2, ShiftCtrlV));
    hotkeys.unregisterHotkey(2);
    EXPECT_EQ(idsFor(u"ctrl+shift+v"_s), QList<int>{1});
}

TEST_F(X11GlobalHotkeysTest, KeysWithoutACounterpartAreRefused)
{
    // No virtual key at all, a modifier as the key, and F24, which the test desktop's keyboard
    // map lacks.
    for (const ShortcutCode code :
         {ShortcutCode{0x6000}, ShortcutCode{0x6010}, ShortcutCode{0x4087}})
        EXPECT_FALSE(hotkeys.registerHotkey(3, code)) << code;
}

TEST_F(X11GlobalHotkeysTest, AKeyIsTheOneThatCarriesItsSymbolUnshifted)
{
    // "<" is also comma with Shift; Ctrl with the key beside the left Shift must leave Ctrl with
    // the comma key alone.
    constexpr ShortcutCode CtrlLessKey = 0x40E2;
    ASSERT_TRUE(hotkeys.registerHotkey(1, CtrlLessKey));
    EXPECT_TRUE(other.isHeldElsewhere(CtrlLessKey));
    EXPECT_FALSE(other.isHeldElsewhere(XK_comma, XCB_MOD_MASK_CONTROL));
}

TEST(X11GlobalHotkeys, LettingGoOfTheBackendFreesItsKeys)
{
    OtherX11Client other;
    ASSERT_TRUE(other.isConnected());
    {
        X11GlobalHotkeys hotkeys;
        ASSERT_TRUE(hotkeys.registerHotkey(1, ShiftCtrlV));
        ASSERT_TRUE(hotkeys.registerHotkey(2, CtrlAltC));
        ASSERT_TRUE(other.isHeldElsewhere(ShiftCtrlV));
    }
    EXPECT_FALSE(other.isHeldElsewhere(ShiftCtrlV));
    EXPECT_FALSE(other.isHeldElsewhere(CtrlAltC));
}

} // namespace
