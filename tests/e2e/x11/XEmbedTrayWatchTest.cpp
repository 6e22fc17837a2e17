#include "platform/linux/XEmbedTrayWatch.h"

#include "harness/Wait.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>

using namespace veltrane::e2e;
using veltrane::platform::linux_backend::XEmbedTrayWatch;

namespace {

// A panel on a connection of its own that takes the tray selection of a screen, as an X11 tray
// does when it starts.
class OtherTray {
public:
    explicit OtherTray(int screen) : m_connection(xcb_connect(nullptr, nullptr))
    {
        const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
            xcb_intern_atom_reply(m_connection,
                                  xcb_intern_atom(m_connection, 0,
                                                  static_cast<std::uint16_t>(name.size()),
                                                  name.data()),
                                  nullptr),
            &std::free);
        m_selection = atom ? atom->atom : XCB_NONE;
    }
    ~OtherTray() { xcb_disconnect(m_connection); }
    OtherTray(const OtherTray&) = delete;
    OtherTray& operator=(const OtherTray&) = delete;

    bool isConnected() const
    {
        return xcb_connection_has_error(m_connection) == 0 && m_selection != XCB_NONE;
    }

    void start()
    {
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window,
                          xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root, 0, 0, 1,
                          1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_set_selection_owner(m_connection, m_window, m_selection, XCB_CURRENT_TIME);
        xcb_flush(m_connection);
    }

    // The panel quits: its window, and with it the selection, goes.
    void quit()
    {
        xcb_destroy_window(m_connection, m_window);
        xcb_flush(m_connection);
    }

private:
    xcb_connection_t* m_connection;
    xcb_atom_t m_selection = XCB_NONE;
    xcb_window_t m_window = XCB_NONE;
};

TEST(XEmbedTrayWatchTest, TheDesktopsTrayIsSeenAtOnce)
{
    EXPECT_TRUE(XEmbedTrayWatch().hasTray());
}

// A screen nobody else watches stands in for a desktop whose panel starts after the program.
TEST(XEmbedTrayWatchTest, ATrayThatStartsLaterIsSeenAndSoIsItsEnd)
{
    constexpr int LaterScreen = 7;
    XEmbedTrayWatch watch(LaterScreen);
    EXPECT_FALSE(watch.hasTray());
    QSignalSpy changed(&watch, &XEmbedTrayWatch::trayChanged);

    OtherTray panel(LaterScreen);
    ASSERT_TRUE(panel.isConnected());
    panel.start();
    ASSERT_TRUE(waitUntil([&] { return watch.hasTray(); }));
    EXPECT_EQ(changed.size(), 1);

    panel.quit();
    ASSERT_TRUE(waitUntil([&] { return !watch.hasTray(); }));
    EXPECT_EQ(changed.size(), 2);
}

} // namespace
