#include "WaylandProgramTest.h"
#include "harness/Wait.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace veltrane::e2e {
namespace {

using namespace Qt::StringLiterals;

// A panel with a tray that starts after the program, as one may at log-on: the program's icon
// goes into it and the main window, which stayed on the screen without a tray, goes back to
// hiding. swaybar is the panel, a StatusNotifierItem host on a session bus of the test's own.
class WaylandTrayTest : public WaylandProgramTest {
protected:
    void SetUp() override
    {
        const WaylandSession* session = WaylandSession::instance();
        ASSERT_NE(session, nullptr);
        const QString socket = session->runtimeDir() + u"/tray-bus"_s;
        const auto [command, arguments] = session->asSessionUser(
            u"dbus-daemon"_s,
            {u"--session"_s, u"--nofork"_s, u"--nopidfile"_s, u"--address=unix:path="_s + socket});
        m_bus = std::make_unique<ProgramProcess>(command, arguments, session->environment(),
                                                 session->runtimeDir(),
                                                 session->runtimeDir() + u"/tray-bus.log"_s);
        ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(socket); }))
            << m_bus->describe().toStdString();
        m_busAddress = u"unix:path="_s + socket;
        WaylandProgramTest::SetUp();
    }

    void startPanel()
    {
        const auto [command, arguments] =
            m_session->asSessionUser(u"swaybar"_s, {u"-b"_s, WaylandSession::BarId});
        m_panel =
            std::make_unique<ProgramProcess>(command, arguments, environment(), m_sandbox->root(),
                                             m_sandbox->path(u"logs/swaybar.log"_s));
    }

    QString busCall(const QStringList& call)
    {
        return QString::fromUtf8(
            run(u"dbus-send"_s, QStringList{u"--bus="_s + m_busAddress, u"--print-reply"_s} + call)
                .out);
    }

    // The bus name of the program's tray icon, once the panel's tray lists it: hosts list an
    // icon as "NAME/PATH", and the name belongs to the program's process.
    QString registeredIcon()
    {
        const QString items = busCall(
            {u"--dest=org.kde.StatusNotifierWatcher"_s, u"/StatusNotifierWatcher"_s,
             u"org.freedesktop.DBus.Properties.Get"_s, u"string:org.kde.StatusNotifierWatcher"_s,
             u"string:RegisteredStatusNotifierItems"_s});
        static const QRegularExpression item(uR"(string "([^"/]+)/StatusNotifierItem")"_s);
        for (const QRegularExpressionMatch& match : item.globalMatch(items)) {
            const QString owner =
                busCall({u"--dest=org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s,
                         u"org.freedesktop.DBus.GetConnectionUnixProcessID"_s,
                         u"string:"_s + match.captured(1)});
            if (owner.contains(u"uint32 %1\n"_s.arg(m_program->pid())))
                return match.captured(1);
        }
        return {};
    }

    bool mainWindowShown() { return m_session->hasWindow(u"Veltrane v1.8"_s); }

    std::unique_ptr<ProgramProcess> m_bus;
    std::unique_ptr<ProgramProcess> m_panel;
};

TEST_F(WaylandTrayTest, APanelThatStartsLaterTakesTheIconAndTheWindowHidesUntilThePanelGoes)
{
    ASSERT_NO_FATAL_FAILURE(startPanel());
    QString icon;
    ASSERT_TRUE(waitUntil([&] { return !(icon = registeredIcon()).isEmpty(); }))
        << m_panel->describe().toStdString();
    EXPECT_TRUE(waitUntil([&] { return !mainWindowShown(); }));

    // A click on the icon shows the window; unpinned, it hides again when foot takes the focus.
    // A click that comes right after the window hid can meet the late report that the hidden
    // window lost the focus, which hides it again: the user clicks once more.
    for (int click = 0; click < 2 && !mainWindowShown(); ++click) {
        busCall({u"--dest="_s + icon, u"/StatusNotifierItem"_s,
                 u"org.kde.StatusNotifierItem.Activate"_s, u"int32:10"_s, u"int32:10"_s});
        waitUntil([&] { return mainWindowShown(); }, DefaultWaitMs / 2);
    }
    ASSERT_TRUE(mainWindowShown());
    ASSERT_TRUE(m_session->focusFoot());
    EXPECT_TRUE(waitUntil([&] { return !mainWindowShown(); }));

    // Without the panel the window is the only way in again: it comes back and stays.
    m_panel->kill();
    ASSERT_TRUE(m_panel->waitForExit());
    ASSERT_TRUE(waitUntil([&] { return mainWindowShown(); }));
    ASSERT_TRUE(m_session->focusFoot());
    EXPECT_FALSE(waitUntil([&] { return !mainWindowShown(); }, 1500));
}

} // namespace
} // namespace veltrane::e2e
