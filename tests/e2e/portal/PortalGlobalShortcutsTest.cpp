/*
 * Tests the hotkeys that go through the desktop portal, against the fake portal on a private
 * session bus. Two plain tests check how shortcut codes are spelled for the portal; the rest share
 * a fixture. There the hotkeys work on one bus connection, while the test steers and questions the
 * portal process on another with blocking calls. What the hotkeys learn arrives through the Qt
 * event loop, so the tests wait with waitUntil() or process events before they look at the
 * outcome. A test that needs a portal starts it, in the mode it wants, before it creates the
 * hotkeys.
 */
#include "platform/linux/PortalGlobalShortcuts.h"

#include "PrivateBus.h"
#include "app/ActionNames.h"
#include "harness/Wait.h"
#include "platform/linux/VirtualKeySyms.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <xkbcommon/xkbcommon.h>

#include <csignal>
#include <memory>

using namespace Qt::StringLiterals;
using namespace veltrane;
using e2e::DefaultWaitMs;
using e2e::waitUntil;
using platform::HotkeyDescription;
using platform::HotkeyMechanism;
using platform::ShortcutCode;
using platform::linux_backend::PortalGlobalShortcuts;
using platform::linux_backend::portalTrigger;

namespace {

const QString PortalService = u"org.freedesktop.portal.Desktop"_s;
const QString PortalPath = u"/org/freedesktop/portal/desktop"_s;
const QString ShortcutsInterface = u"org.freedesktop.portal.GlobalShortcuts"_s;

// The keys the options hold when absent: Ctrl+Shift+V, X, R, A, S and Ctrl+Alt+C.
const QMap<int, ShortcutCode> DefaultKeys{{1, 0x6056}, {2, 0x6058}, {3, 0x6052},
                                          {4, 0x6041}, {5, 0x6053}, {6, 0xC043}};

// What the program logs, for the tests that expect a word about the portal; it still shows.
QStringList g_log;
// The handler in place before the test; recordMessage() passes each message on to it and
// TearDown() puts it back.
QtMessageHandler g_shownLog = nullptr;

void recordMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    g_log.append(message);
    g_shownLog(type, context, message);
}

// One entry for each named action. The made-up descriptions carry the hotkey's number, so a bind
// that mixes up the actions shows.
QList<HotkeyDescription> desktopShortcuts()
{
    QList<HotkeyDescription> shortcuts;
    for (const app::NamedAction& action : app::NamedActions)
        shortcuts.append(
            {action.hotkeyId, action.name.toString(), u"Action number %1"_s.arg(action.hotkeyId)});
    return shortcuts;
}

TEST(PortalTrigger, KeysAreSpelledAsThePortalTakesThem)
{
    struct Case {
        ShortcutCode code;
        QString trigger;
    };
    // The low byte of a code is the key and the high bits are the modifiers: 0x2000 Shift, 0x4000
    // Ctrl, 0x8000 Alt. So 0x6056 is 0x4000 + 0x2000 + 0x56, Ctrl+Shift+V, and 0xE031 has all
    // three. The expected text puts CTRL first, then ALT, then SHIFT.
    const Case cases[] = {
        {0x6056, u"CTRL+SHIFT+v"_s},
        {0xC043, u"CTRL+ALT+c"_s},
        {0xE031, u"CTRL+ALT+SHIFT+1"_s},
        {0x0070, u"F1"_s},
        {0x2021, u"SHIFT+Prior"_s},
        {0x4060, u"CTRL+KP_0"_s},
        {0x80BA, u"ALT+semicolon"_s},
        {0x00A6, u"XF86Back"_s},
        // No key, a lone modifier, a code without a key here.
        {0x6000, QString()},
        {0x4010, QString()},
        {0x40FF, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(portalTrigger(c.code), c.trigger) << c.code;
}

TEST(PortalTrigger, EveryKeyIsNamedAsXkbNamesItsKeysym)
{
    for (int key = 0; key < 256; ++key) {
        const auto keysym = platform::linux_backend::keysymForVirtualKey(key);
        const QString trigger = portalTrigger(static_cast<ShortcutCode>(key));
        // A key without a keysym must give no trigger, rather than one the portal cannot read.
        if (!keysym) {
            EXPECT_TRUE(trigger.isEmpty()) << key;
            continue;
        }
        char name[64] = {};
        ASSERT_GT(xkb_keysym_get_name(*keysym, name, sizeof name), 0) << key;
        EXPECT_EQ(trigger, QString::fromLatin1(name)) << key;
        // The portal reads it back as the same key.
        EXPECT_EQ(xkb_keysym_from_name(name, XKB_KEYSYM_NO_FLAGS), *keysym) << key;
    }
}

// A private session bus with a portal played by veltrane_fake_portal, and the hotkeys under test
// on a connection of their own.
class PortalGlobalShortcutsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_log.clear();
        g_shownLog = qInstallMessageHandler(recordMessage);
        ASSERT_TRUE(bus.start()) << bus.error().toStdString();
        // Separate connections have separate unique names, so the hotkeys and the test are
        // different senders to the bus.
        hotkeysBus = connectAs(u"hotkeys"_s);
        controller = connectAs(u"controller"_s);
    }

    void TearDown() override
    {
        // The hotkeys go first, while their connection and a running portal are still there to
        // take the closing of the session. The log handler is put back last, so that messages from
        // the steps before are still recorded.
        hotkeys.reset();
        stopPortal();
        QDBusConnection::disconnectFromBus(hotkeysBus.name());
        QDBusConnection::disconnectFromBus(controller.name());
        qInstallMessageHandler(g_shownLog);
    }

    // Qt returns the existing connection when a name is used again, so a running number keeps them
    // apart across tests: hotkeys-1, controller-2, then hotkeys-3.
    QDBusConnection connectAs(const QString& role)
    {
        static int connections = 0;
        const QDBusConnection connection =
            QDBusConnection::connectToBus(bus.address(), u"%1-%2"_s.arg(role).arg(++connections));
        EXPECT_TRUE(connection.isConnected()) << connection.lastError().message().toStdString();
        return connection;
    }

    // Starts the portal in `mode` (binds, refuses, no-shortcuts) and waits until it owns its name.
    void startPortal(const QString& mode)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Makes sessionBus() in the child connect to the private bus instead of the user's.
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address());
        portal.setProcessEnvironment(environment);
        // Errors go straight to the test's own output, while standard output stays readable here
        // for the "ready" line.
        portal.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        portal.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
        portal.start(QStringLiteral(VELTRANE_FAKE_PORTAL), {mode});
        ASSERT_TRUE(portal.waitForStarted(DefaultWaitMs)) << portal.errorString().toStdString();
        // Runs until a whole line is there or a wait fails, as when the portal exits early; then
        // the comparison below fails.
        while (!portal.canReadLine() && portal.waitForReadyRead(DefaultWaitMs)) {
        }
        ASSERT_EQ(portal.readLine().trimmed(), "ready");
    }

    // Does nothing for a portal that never started or was already stopped, so TearDown() can call
    // it in either case.
    void stopPortal()
    {
        if (portal.state() == QProcess::NotRunning)
            return;
        portal.terminate();
        if (!portal.waitForFinished(DefaultWaitMs))
            portal.kill();
        portal.waitForFinished(DefaultWaitMs);
    }

    void createHotkeys()
    {
        hotkeys = std::make_unique<PortalGlobalShortcuts>(hotkeysBus, desktopShortcuts());
    }

    // Registers ids 1 to 6 in order. The tests expect the whole round to lead to a single bind.
    void registerDefaultKeys()
    {
        for (auto it = DefaultKeys.cbegin(); it != DefaultKeys.cend(); ++it)
            ASSERT_TRUE(hotkeys->registerHotkey(it.key(), it.value())) << it.key();
    }

    // Asks the fake portal, through the control interface, on the controller's connection.
    QVariant ask(const QString& method, const QVariantList& arguments = {})
    {
        QDBusMessage call = QDBusMessage::createMethodCall(
            PortalService, PortalPath, u"org.veltrane.test.FakePortal"_s, method);
        call.setArguments(arguments);
        // Blocks without running the event loop, so signals for the hotkeys wait meanwhile. A
        // method that replies with nothing gives an invalid QVariant below.
        const QDBusMessage reply = controller.call(call, QDBus::Block, DefaultWaitMs);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage)
            << method.toStdString() << ": " << reply.errorMessage().toStdString();
        return reply.arguments().value(0);
    }

    // The shortcuts of the portal's last bind: each name with its preferred trigger and
    // description.
    QVariantMap lastBind() { return qdbus_cast<QVariantMap>(ask(u"LastBind"_s)); }
    QStringList sessions() { return ask(u"Sessions"_s).toStringList(); }
    QStringList boundSessions() { return ask(u"BoundSessions"_s).toStringList(); }
    QStringList closedSessions() { return ask(u"ClosedSessions"_s).toStringList(); }

    // When this returns the signal has been sent, but the hotkeys handle it only once events are
    // processed.
    void activate(const QString& session, const QString& name)
    {
        ask(u"Activate"_s, {session, name});
    }

    // The portal has answered the bind of `count` sessions, the last one with six triggers.
    bool waitForBinds(int count)
    {
        // The fake portal lists a session as bound when the call arrives, before it sends its
        // Response. The trigger description shows that the Response has reached the hotkeys as
        // well.
        return waitUntil([&] {
            return boundSessions().size() == count &&
                   !hotkeys->triggerDescription(DefaultKeys.firstKey()).isEmpty();
        });
    }

    // Keeps just the messages about the portal, so that other log output does not upset the
    // counts.
    QStringList portalLog() const
    {
        QStringList found;
        for (const QString& message : g_log) {
            if (message.contains(u"desktop portal"))
                found.append(message);
        }
        return found;
    }

    e2e::PrivateBus bus;
    // QDBusConnection has no default constructor; both stay unconnected until SetUp() assigns real
    // ones.
    QDBusConnection hotkeysBus{QString()};
    QDBusConnection controller{QString()};
    QProcess portal;
    std::unique_ptr<PortalGlobalShortcuts> hotkeys;
};

TEST_F(PortalGlobalShortcutsTest, TheSixAreBoundTogetherWithTheirKeysAndTheDesktopsTriggersShow)
{
    startPortal(u"binds"_s);
    createHotkeys();
    // The spies are in place before the test processes events, so the first change cannot slip
    // past them.
    QSignalSpy mechanism(hotkeys.get(), &platform::GlobalHotkeys::mechanismChanged);
    QSignalSpy triggers(hotkeys.get(), &platform::GlobalHotkeys::triggersChanged);
    EXPECT_EQ(hotkeys->mechanism(), HotkeyMechanism::None);
    registerDefaultKeys();

    // The triggers come with the answer to the bind, the last step, so everything below is settled
    // by then.
    ASSERT_TRUE(waitUntil([&] { return triggers.size() == 1; }));
    EXPECT_EQ(hotkeys->mechanism(), HotkeyMechanism::DesktopShortcuts);
    EXPECT_TRUE(hotkeys->canRegister());
    EXPECT_EQ(mechanism.size(), 1);
    // One bind of the six, each under its action's name with its preferred trigger.
    EXPECT_EQ(sessions().size(), 1);
    EXPECT_EQ(boundSessions(), sessions());
    const QVariantMap bound = lastBind();
    const QMap<QString, QStringList> expected{
        {u"show-popup"_s, {u"CTRL+SHIFT+v"_s, u"Action number 1"_s}},
        {u"clear-clipboard"_s, {u"CTRL+SHIFT+x"_s, u"Action number 2"_s}},
        {u"toggle-tracking"_s, {u"CTRL+SHIFT+r"_s, u"Action number 3"_s}},
        {u"capture-now"_s, {u"CTRL+SHIFT+a"_s, u"Action number 4"_s}},
        {u"show-window"_s, {u"CTRL+SHIFT+s"_s, u"Action number 5"_s}},
        {u"fix-layout"_s, {u"CTRL+ALT+c"_s, u"Action number 6"_s}},
    };
    // Both maps sort by key, so the order of the shortcuts in the bind does not matter here.
    EXPECT_EQ(bound.keys(), QStringList(expected.keys()));
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(bound.value(it.key()).toStringList(), it.value()) << it.key().toStdString();
    // The triggers as the desktop describes them.
    const QStringList shown{u"Ctrl+Shift+V"_s, u"Ctrl+Shift+X"_s, u"Ctrl+Shift+R"_s,
                            u"Ctrl+Shift+A"_s, u"Ctrl+Shift+S"_s, u"Ctrl+Alt+C"_s};
    for (int id = 1; id <= 6; ++id)
        EXPECT_EQ(hotkeys->triggerDescription(id), shown.at(id - 1)) << id;
    EXPECT_TRUE(portalLog().isEmpty());
}

TEST_F(PortalGlobalShortcutsTest, AnActivationOfOurSessionRunsItsHotkey)
{
    startPortal(u"binds"_s);
    createHotkeys();
    registerDefaultKeys();
    ASSERT_TRUE(waitForBinds(1));
    const QString session = sessions().constFirst();
    QSignalSpy activated(hotkeys.get(), &platform::GlobalHotkeys::activated);

    activate(session, u"fix-layout"_s);
    // An unknown name between two known ones: were it taken for a hotkey, the second activation
    // below would not be that of show-popup.
    activate(session, u"no-such-action"_s);
    activate(session, u"show-popup"_s);

    ASSERT_TRUE(waitUntil([&] { return activated.size() == 2; }));
    EXPECT_EQ(activated.at(0).at(0).toInt(), 6);
    EXPECT_EQ(activated.at(1).at(0).toInt(), 1);
}

TEST_F(PortalGlobalShortcutsTest, ActivationsForAnotherSessionOrFromAnotherSenderAreIgnored)
{
    startPortal(u"binds"_s);
    createHotkeys();
    registerDefaultKeys();
    ASSERT_TRUE(waitForBinds(1));
    const QString session = sessions().constFirst();
    QSignalSpy activated(hotkeys.get(), &platform::GlobalHotkeys::activated);

    // The portal itself, about a session that is not ours.
    activate(PortalPath + u"/session/1_999/other"_s, u"clear-clipboard"_s);
    // Another program on the bus, posing as the portal: to everyone, and to the hotkeys' own
    // connection.
    const auto forged = [&](const QString& receiver) {
        QDBusMessage signal =
            receiver.isEmpty()
                ? QDBusMessage::createSignal(PortalPath, ShortcutsInterface, u"Activated"_s)
                : QDBusMessage::createTargetedSignal(receiver, PortalPath, ShortcutsInterface,
                                                     u"Activated"_s);
        signal << QVariant::fromValue(QDBusObjectPath(session)) << u"clear-clipboard"_s
               << qulonglong{1} << QVariantMap();
        return signal;
    };
    ASSERT_TRUE(controller.send(forged(QString())));
    // The bus delivers a signal addressed to a unique name whether or not the receiver subscribed
    // to it, so a match rule does not keep this one out.
    ASSERT_TRUE(controller.send(forged(hotkeysBus.baseService())));
    // The portal's own activation, sent after the forged ones on the same connection, comes last.
    activate(session, u"show-window"_s);

    ASSERT_TRUE(waitUntil([&] { return !activated.isEmpty(); }));
    // A forged signal that got through would have come earlier, as hotkey 2, and made this more
    // than one.
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated.at(0).at(0).toInt(), 5);
}

TEST_F(PortalGlobalShortcutsTest, AProgramThatTakesThePortalsNameOverCannotRunOurHotkeys)
{
    startPortal(u"binds"_s);
    createHotkeys();
    registerDefaultKeys();
    ASSERT_TRUE(waitForBinds(1));
    const QString session = sessions().constFirst();
    QSignalSpy activated(hotkeys.get(), &platform::GlobalHotkeys::activated);

    // The portal ends, and another program takes its name and claims our session.
    stopPortal();
    startPortal(u"binds"_s);
    // The new process has no such session, so signalFor() sends this Activated to everyone. It
    // names the right session but comes from another unique name than the portal that opened it.
    activate(session, u"show-popup"_s);

    // An answer to the hotkeys' own connection comes after the signal has reached it.
    const QDBusMessage roundTrip = hotkeysBus.call(
        QDBusMessage::createMethodCall(PortalService, PortalPath, u"org.veltrane.test.FakePortal"_s,
                                       u"Sessions"_s),
        QDBus::Block, DefaultWaitMs);
    ASSERT_EQ(roundTrip.type(), QDBusMessage::ReplyMessage);
    // The signal may have been received during the blocking call and still wait for the event
    // loop; without this step the check below would prove nothing.
    QCoreApplication::processEvents();
    EXPECT_TRUE(activated.isEmpty());
}

TEST_F(PortalGlobalShortcutsTest, OtherKeysAreBoundInANewSessionAndTheSameKeysAreNotBoundAgain)
{
    startPortal(u"binds"_s);
    createHotkeys();
    registerDefaultKeys();
    ASSERT_TRUE(waitForBinds(1));
    const QString first = sessions().constFirst();

    // What the options dialog does when it closes: every hotkey let go and registered again.
    for (int id = 1; id <= 6; ++id)
        hotkeys->unregisterHotkey(id);
    registerDefaultKeys();
    // Then a new key for hotkey 2, and hotkey 4 without a key.
    ASSERT_TRUE(hotkeys->registerHotkey(2, 0x4071));
    hotkeys->unregisterHotkey(4);

    // Ctrl+F2 can only come from the answer to the second bind, 0x4071 being Ctrl (0x4000) with
    // key 0x71.
    ASSERT_TRUE(waitUntil([&] { return hotkeys->triggerDescription(2) == u"Ctrl+F2"; }));
    // Two sessions, not three: letting go and registering the same keys again opened none.
    EXPECT_EQ(sessions().size(), 2);
    EXPECT_EQ(boundSessions(), sessions());
    EXPECT_EQ(closedSessions(), QStringList{first});
    const QVariantMap bound = lastBind();
    EXPECT_EQ(bound.value(u"clear-clipboard"_s).toStringList().value(0), u"CTRL+F2"_s);
    EXPECT_FALSE(bound.contains(u"capture-now"_s));
    EXPECT_EQ(bound.size(), 5);
    EXPECT_TRUE(hotkeys->triggerDescription(4).isEmpty());

    // The first session is over for us; the second one works.
    QSignalSpy activated(hotkeys.get(), &platform::GlobalHotkeys::activated);
    // The fake portal still knows the owner of the closed session and sends it this signal, so the
    // hotkeys themselves have to ignore it.
    activate(first, u"show-popup"_s);
    activate(sessions().constLast(), u"clear-clipboard"_s);
    ASSERT_TRUE(waitUntil([&] { return !activated.isEmpty(); }));
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated.at(0).at(0).toInt(), 2);

    // Letting the hotkeys go ends their session.
    const QString second = sessions().constLast();
    hotkeys.reset();
    // The close may reach the portal some time after the reset, so the list is asked for until it
    // shows.
    EXPECT_TRUE(waitUntil([&] { return closedSessions().contains(second); }));
}

TEST_F(PortalGlobalShortcutsTest, ATriggerTheUserChangesOnTheDesktopIsShown)
{
    startPortal(u"binds"_s);
    createHotkeys();
    registerDefaultKeys();
    ASSERT_TRUE(waitForBinds(1));
    QSignalSpy triggers(hotkeys.get(), &platform::GlobalHotkeys::triggersChanged);

    // A change for a foreign session goes out first; by the time the second one shows, the first
    // has been passed over.
    ask(u"ChangeTrigger"_s, {PortalPath + u"/session/1_999/other"_s, u"show-popup"_s, u"F9"_s});
    ask(u"ChangeTrigger"_s, {sessions().constFirst(), u"clear-clipboard"_s, u"Meta+X"_s});

    ASSERT_TRUE(waitUntil([&] { return !triggers.isEmpty(); }));
    EXPECT_EQ(triggers.size(), 1);
    EXPECT_EQ(hotkeys->triggerDescription(2), u"Meta+X"_s);
    EXPECT_EQ(hotkeys->triggerDescription(1), u"Ctrl+Shift+V"_s);
}

TEST_F(PortalGlobalShortcutsTest, KeysTheUserRefusesLeaveNoHotkeys)
{
    startPortal(u"refuses"_s);
    createHotkeys();
    QSignalSpy mechanism(hotkeys.get(), &platform::GlobalHotkeys::mechanismChanged);
    registerDefaultKeys();

    // The session opens, then the user says no.
    ASSERT_TRUE(waitUntil([&] { return mechanism.size() == 2; }));
    // Two changes that end at None: the opened session counted as a mechanism until the refusal
    // came.
    EXPECT_EQ(hotkeys->mechanism(), HotkeyMechanism::None);
    EXPECT_FALSE(hotkeys->canRegister());
    EXPECT_TRUE(waitUntil([&] { return closedSessions() == sessions(); }));
    EXPECT_FALSE(hotkeys->registerHotkey(1, 0x6056));
    EXPECT_TRUE(hotkeys->triggerDescription(1).isEmpty());
    ASSERT_EQ(portalLog().size(), 1);
    EXPECT_TRUE(portalLog().constFirst().contains(u"not allowed"));
}

TEST_F(PortalGlobalShortcutsTest, APortalWithoutGlobalShortcutsLeavesNoHotkeys)
{
    startPortal(u"no-shortcuts"_s);
    createHotkeys();
    QSignalSpy mechanism(hotkeys.get(), &platform::GlobalHotkeys::mechanismChanged);
    registerDefaultKeys();

    ASSERT_TRUE(waitUntil([&] { return !portalLog().isEmpty(); }));
    EXPECT_EQ(portalLog().size(), 1);
    EXPECT_TRUE(portalLog().constFirst().contains(u"offers no global shortcuts"));
    EXPECT_EQ(hotkeys->mechanism(), HotkeyMechanism::None);
    EXPECT_TRUE(mechanism.isEmpty());
    EXPECT_FALSE(hotkeys->registerHotkey(1, 0x6056));
    // Asked through the control interface, which answers in this mode as well.
    EXPECT_TRUE(sessions().isEmpty());
}

TEST_F(PortalGlobalShortcutsTest, AMissingPortalIsNoticedWithoutWaitingForIt)
{
    createHotkeys();
    // Nothing has been decided when the constructor returns: the question is still on the bus.
    EXPECT_EQ(hotkeys->mechanism(), HotkeyMechanism::None);
    EXPECT_TRUE(portalLog().isEmpty());
    // While the answer is pending a key is accepted; once the portal is known to be missing,
    // below, it is turned down.
    EXPECT_TRUE(hotkeys->registerHotkey(1, 0x6056));

    ASSERT_TRUE(waitUntil([&] { return !portalLog().isEmpty(); }));
    EXPECT_EQ(portalLog().size(), 1);
    EXPECT_EQ(hotkeys->mechanism(), HotkeyMechanism::None);
    EXPECT_FALSE(hotkeys->registerHotkey(2, 0x6058));
}

} // namespace
