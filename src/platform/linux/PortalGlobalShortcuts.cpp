/*
 * Binds global hotkeys through the desktop portal over D-Bus, as a state machine that runs one
 * request at a time. The constructor probes the interface, the answer opens a session, and sync()
 * then brings that session in line with m_wanted, the keys the callers asked for; m_bound holds
 * the keys of the last completed binding. Answers come back as Response signals that request()
 * pairs with a handler, key presses as Activated signals. A refused or failed step ends in fail(),
 * after which registrations are turned down.
 */
#include "platform/linux/PortalGlobalShortcuts.h"

#include "platform/linux/VirtualKeySyms.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDebug>
#include <QStringList>

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include <utility>

using namespace Qt::StringLiterals;

namespace veltrane::platform::linux_backend {
namespace {

const QString PortalService = u"org.freedesktop.portal.Desktop"_s;
const QString PortalPath = u"/org/freedesktop/portal/desktop"_s;
const QString ShortcutsInterface = u"org.freedesktop.portal.GlobalShortcuts"_s;
const QString RequestInterface = u"org.freedesktop.portal.Request"_s;
const QString SessionInterface = u"org.freedesktop.portal.Session"_s;
const QString PropertiesInterface = u"org.freedesktop.DBus.Properties"_s;

// A request's answer: its response code (0 done, 1 refused by the user, 2 ended otherwise) and
// its results.
const QString ResponseSignature = u"ua{sv}"_s;
// Activated: the session, the shortcut's name, a time stamp and further details.
const QString ActivatedSignature = u"osta{sv}"_s;
const QString ShortcutsChangedSignature = u"oa(sa{sv})"_s;
const QString ShortcutListSignature = u"a(sa{sv})"_s;

// The portal's form of a shortcut: its name and a dictionary of details.
struct PortalShortcutEntry {
    QString name;
    QVariantMap details;
};

// Writes the D-Bus structure (sa{sv}). The order of the fields is the wire format and has to match
// the reading operator below.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcutEntry& entry)
{
    argument.beginStructure();
    argument << entry.name << entry.details;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcutEntry& entry)
{
    argument.beginStructure();
    argument >> entry.name >> entry.details;
    argument.endStructure();
    return argument;
}

using PortalShortcutList = QList<PortalShortcutEntry>;

struct NamedKeysym {
    KeySym keysym;
    QLatin1StringView name;
};

// The argument is used twice, pasted into the X11 constant and quoted as its name: Tab gives
// XK_Tab and "Tab".
#define VELTRANE_KEY(name)                                                                         \
    {                                                                                              \
        XK_##name, QLatin1StringView(#name)                                                        \
    }
#define VELTRANE_XF86_KEY(name)                                                                    \
    {                                                                                              \
        XF86XK_##name, QLatin1StringView("XF86" #name)                                             \
    }

// The xkb names of the keysyms that a virtual key can stand for, apart from the runs of letters,
// digits, function keys and keypad digits.
constexpr NamedKeysym NamedKeysyms[] = {
    VELTRANE_KEY(BackSpace),
    VELTRANE_KEY(Tab),
    VELTRANE_KEY(Clear),
    VELTRANE_KEY(Return),
    VELTRANE_KEY(Pause),
    VELTRANE_KEY(Escape),
    VELTRANE_KEY(space),
    VELTRANE_KEY(Prior),
    VELTRANE_KEY(Next),
    VELTRANE_KEY(End),
    VELTRANE_KEY(Home),
    VELTRANE_KEY(Left),
    VELTRANE_KEY(Up),
    VELTRANE_KEY(Right),
    VELTRANE_KEY(Down),
    VELTRANE_KEY(Select),
    VELTRANE_KEY(Execute),
    VELTRANE_KEY(Print),
    VELTRANE_KEY(Insert),
    VELTRANE_KEY(Delete),
    VELTRANE_KEY(Help),
    VELTRANE_KEY(Menu),
    VELTRANE_KEY(KP_Multiply),
    VELTRANE_KEY(KP_Add),
    VELTRANE_KEY(KP_Separator),
    VELTRANE_KEY(KP_Subtract),
    VELTRANE_KEY(KP_Decimal),
    VELTRANE_KEY(KP_Divide),
    VELTRANE_KEY(semicolon),
    VELTRANE_KEY(equal),
    VELTRANE_KEY(comma),
    VELTRANE_KEY(minus),
    VELTRANE_KEY(period),
    VELTRANE_KEY(slash),
    VELTRANE_KEY(grave),
    VELTRANE_KEY(bracketleft),
    VELTRANE_KEY(backslash),
    VELTRANE_KEY(bracketright),
    VELTRANE_KEY(apostrophe),
    VELTRANE_KEY(less),
    VELTRANE_XF86_KEY(Sleep),
    VELTRANE_XF86_KEY(Back),
    VELTRANE_XF86_KEY(Forward),
    VELTRANE_XF86_KEY(Refresh),
    VELTRANE_XF86_KEY(Stop),
    VELTRANE_XF86_KEY(Search),
    VELTRANE_XF86_KEY(Favorites),
    VELTRANE_XF86_KEY(HomePage),
    VELTRANE_XF86_KEY(AudioMute),
    VELTRANE_XF86_KEY(AudioLowerVolume),
    VELTRANE_XF86_KEY(AudioRaiseVolume),
    VELTRANE_XF86_KEY(AudioNext),
    VELTRANE_XF86_KEY(AudioPrev),
    VELTRANE_XF86_KEY(AudioStop),
    VELTRANE_XF86_KEY(AudioPlay),
    VELTRANE_XF86_KEY(Mail),
    VELTRANE_XF86_KEY(AudioMedia),
    VELTRANE_XF86_KEY(MyComputer),
    VELTRANE_XF86_KEY(Calculator),
};

#undef VELTRANE_KEY
#undef VELTRANE_XF86_KEY

// Gives the xkb name of a keysym, by arithmetic for the consecutive runs and from the table for
// the rest. An empty result means the key has no name to send to the portal.
QString keysymName(KeySym keysym)
{
    // These keysyms equal the character codes, so XK_v (0x76) becomes "v". Capital letters lie
    // outside the ranges and find no name.
    if ((keysym >= XK_a && keysym <= XK_z) || (keysym >= XK_0 && keysym <= XK_9))
        return QString(QChar(static_cast<char16_t>(keysym)));
    if (keysym >= XK_F1 && keysym <= XK_F35)
        return u"F%1"_s.arg(keysym - XK_F1 + 1);
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
        return u"KP_%1"_s.arg(keysym - XK_KP_0);
    for (const NamedKeysym& named : NamedKeysyms) {
        if (named.keysym == keysym)
            return named.name;
    }
    return {};
}

// Where the portal publishes the request object of a call made with `token`.
QString requestPathFor(const QDBusConnection& bus, const QString& token)
{
    // A unique name such as ":1.42" loses its colon and has its dot replaced, so token veltrane3
    // gives /org/freedesktop/portal/desktop/request/1_42/veltrane3.
    QString sender = bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    return u"%1/request/%2/%3"_s.arg(PortalPath, sender, token);
}

QDBusMessage portalCall(const QString& method)
{
    return QDBusMessage::createMethodCall(PortalService, PortalPath, ShortcutsInterface, method);
}

} // namespace

// Builds the text sent as a preferred trigger: Ctrl and Shift with the keysym XK_v give
// "CTRL+SHIFT+v". registerHotkey() takes an empty result as the sign to refuse the key before
// anything is sent.
QString portalTrigger(ShortcutCode code)
{
    const std::optional<KeySym> keysym = keysymForVirtualKey(shortcut::virtualKey(code));
    const QString key = keysym ? keysymName(*keysym) : QString();
    if (key.isEmpty())
        return {};
    QStringList parts;
    if (code & shortcut::Ctrl)
        parts.append(u"CTRL"_s);
    if (code & shortcut::Alt)
        parts.append(u"ALT"_s);
    if (code & shortcut::Shift)
        parts.append(u"SHIFT"_s);
    parts.append(key);
    return parts.join(u'+');
}

PortalGlobalShortcuts::PortalGlobalShortcuts(QDBusConnection bus,
                                             QList<HotkeyDescription> shortcuts)
    : m_bus(std::move(bus)), m_shortcuts(std::move(shortcuts))
{
    // QtDBus has to know both types before bind() can send the list and triggersIn() can read one.
    qDBusRegisterMetaType<PortalShortcutEntry>();
    qDBusRegisterMetaType<PortalShortcutList>();
    if (!m_bus.isConnected()) {
        fail(QtInfoMsg, u"there is no session bus"_s);
        return;
    }
    // Asking for the interface's version tells at once whether the portal offers it at all, and
    // which connection the portal is.
    QDBusMessage probe =
        QDBusMessage::createMethodCall(PortalService, PortalPath, PropertiesInterface, u"Get"_s);
    probe << ShortcutsInterface << u"version"_s;
    // The answer is handled from the event loop, so construction does not wait for the portal.
    // Hotkeys registered meanwhile stay in m_wanted until a session is open.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(probe), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &PortalGlobalShortcuts::onProbed);
}

PortalGlobalShortcuts::~PortalGlobalShortcuts()
{
    closeSession();
}

HotkeyMechanism PortalGlobalShortcuts::mechanism() const
{
    return m_available ? HotkeyMechanism::DesktopShortcuts : HotkeyMechanism::None;
}

// Records the wish and leaves the binding to a later sync(). True means the key was accepted for
// sending, not that the portal has bound it.
bool PortalGlobalShortcuts::registerHotkey(int id, ShortcutCode code)
{
    // A refused code also withdraws the id's earlier one, so an old key does not stay bound after
    // a change that failed.
    if (m_state == State::Failed || !shortcutOf(id) || portalTrigger(code).isEmpty()) {
        unregisterHotkey(id);
        return false;
    }
    m_wanted.insert(id, code);
    scheduleSync();
    return true;
}

void PortalGlobalShortcuts::unregisterHotkey(int id)
{
    if (m_wanted.remove(id) > 0)
        scheduleSync();
}

QString PortalGlobalShortcuts::triggerDescription(int id) const
{
    return m_triggers.value(id);
}

void PortalGlobalShortcuts::onProbed(QDBusPendingCallWatcher* watcher)
{
    watcher->deleteLater();
    const QDBusMessage reply = watcher->reply();
    if (reply.type() != QDBusMessage::ReplyMessage) {
        fail(QtInfoMsg, u"the desktop portal offers no global shortcuts (%1)"_s.arg(
                            watcher->error().message()));
        return;
    }
    // The reply carries the portal's unique bus name, not the well-known one it was called by.
    // Signals carry the unique name as well, so isFromPortal() can compare the two.
    m_portal = reply.service();
    m_bus.connect(PortalService, PortalPath, ShortcutsInterface, u"Activated"_s, this,
                  SLOT(onActivated(QDBusMessage)));
    m_bus.connect(PortalService, PortalPath, ShortcutsInterface, u"ShortcutsChanged"_s, this,
                  SLOT(onShortcutsChanged(QDBusMessage)));
    openSession();
}

void PortalGlobalShortcuts::openSession()
{
    m_state = State::OpeningSession;
    const QString token = nextToken();
    QDBusMessage call = portalCall(u"CreateSession"_s);
    call << QVariantMap{{u"handle_token"_s, token}, {u"session_handle_token"_s, nextToken()}};
    request(call, token,
            [this](uint code, const QVariantMap& results) { onSessionOpened(code, results); });
}

void PortalGlobalShortcuts::onSessionOpened(uint code, const QVariantMap& results)
{
    // The portal sends the session's path as a string; a path typed as such is taken too.
    const QVariant handle = results.value(u"session_handle"_s);
    // QDBusObjectPath empties itself when given a malformed path, so a bad or missing handle ends
    // in the failure branch below.
    const QString session = handle.metaType() == QMetaType::fromType<QDBusObjectPath>()
                                ? handle.value<QDBusObjectPath>().path()
                                : QDBusObjectPath(handle.toString()).path();
    if (code != 0 || session.isEmpty()) {
        fail(QtWarningMsg, u"the desktop portal opened no session for them"_s);
        return;
    }
    m_session = session;
    m_sessionBound = false;
    m_state = State::Idle;
    if (!m_available) {
        m_available = true;
        Q_EMIT mechanismChanged();
    }
    sync();
}

void PortalGlobalShortcuts::scheduleSync()
{
    // The callers register the hotkeys one by one: they are bound together once all are in.
    if (m_syncScheduled)
        return;
    m_syncScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_syncScheduled = false;
            sync();
        },
        Qt::QueuedConnection);
}

// Moves the session one step towards m_wanted and runs again when a step completes. Say key 3 is
// added while keys 1 and 2 are being bound: the call for key 3 returns at once because the state
// is Binding. onBound() then calls again, finds {1, 2, 3} against {1, 2} and replaces the session,
// and onSessionOpened() calls once more to bind the three.
void PortalGlobalShortcuts::sync()
{
    if (m_state != State::Idle)
        return;
    if (!m_sessionBound) {
        if (!m_wanted.isEmpty())
            bind();
        return;
    }
    if (m_wanted == m_bound)
        return;
    // The portal takes BindShortcuts once per session, so a different set of keys needs a new
    // session.
    closeSession();
    // While keys are still wanted, the old descriptions stay until onBound() replaces them. With
    // none wanted no binding follows, so they are cleared here.
    if (m_wanted.isEmpty() && !m_triggers.isEmpty()) {
        m_triggers.clear();
        Q_EMIT triggersChanged();
    }
    openSession();
}

void PortalGlobalShortcuts::bind()
{
    PortalShortcutList shortcuts;
    for (auto it = m_wanted.cbegin(); it != m_wanted.cend(); ++it) {
        // shortcutOf() cannot give null here, because registerHotkey() admits only ids it finds.
        const HotkeyDescription& shortcut = *shortcutOf(it.key());
        shortcuts.append({shortcut.name,
                          {{u"description"_s, shortcut.description},
                           {u"preferred_trigger"_s, portalTrigger(it.value())}}});
    }
    const QString token = nextToken();
    QDBusMessage call = portalCall(u"BindShortcuts"_s);
    call << QVariant::fromValue(QDBusObjectPath(m_session)) << QVariant::fromValue(shortcuts)
         << QString() << QVariantMap{{u"handle_token"_s, token}};
    m_state = State::Binding;
    // Set when the call goes out, not when it is answered: the attempt alone uses up the session.
    m_sessionBound = true;
    // The handler keeps its own copy of the keys sent, since m_wanted may change before the answer
    // comes.
    request(call, token, [this, sent = m_wanted](uint code, const QVariantMap& results) {
        onBound(sent, code, results);
    });
}

void PortalGlobalShortcuts::onBound(const QMap<int, ShortcutCode>& sent, uint code,
                                    const QVariantMap& results)
{
    // A refusal is final for this object: fail() drops the wishes and later registrations return
    // false, so the user is not asked again.
    if (code == 1) {
        fail(QtWarningMsg, u"the keys were not allowed"_s);
        return;
    }
    if (code != 0) {
        fail(QtWarningMsg, u"the desktop portal ended the binding of the keys"_s);
        return;
    }
    // m_bound takes the keys that were sent, not the ones the answer lists. Otherwise a shortcut
    // the portal left out would keep m_wanted and m_bound apart, and sync() would go on replacing
    // sessions.
    m_bound = sent;
    m_state = State::Idle;
    m_triggers = triggersIn(results.value(u"shortcuts"_s));
    Q_EMIT triggersChanged();
    sync();
}

void PortalGlobalShortcuts::closeSession()
{
    if (m_session.isEmpty())
        return;
    // Nothing waits for the answer; the session's shortcuts end with it.
    m_bus.send(
        QDBusMessage::createMethodCall(PortalService, m_session, SessionInterface, u"Close"_s));
    // With the path gone, late signals of the old session are ignored, and the emptied m_bound
    // holds back activations until onBound() has run for a new one. m_state is left to the caller.
    m_session.clear();
    m_sessionBound = false;
    m_bound.clear();
}

// Sends a call whose real result arrives later as a Response signal; the method's own reply only
// names the request object. One path and one handler are kept, so a second request must not start
// before the first is answered, which m_state ensures.
void PortalGlobalShortcuts::request(QDBusMessage call, const QString& token,
                                    ResponseHandler onAnswer)
{
    // Listening starts before the call, at the path the portal will use, so that an answer sent
    // at once is not missed.
    const QString expected = requestPathFor(m_bus, token);
    awaitResponse(expected);
    m_onResponse = std::move(onAnswer);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, expected, method = call.member()](QDBusPendingCallWatcher* done) {
                done->deleteLater();
                // Either the Response overtook this reply and its handler has been taken, or
                // fail() has ended the wait. A newer request has a different path.
                if (m_requestPath != expected || !m_onResponse)
                    return;
                const QDBusPendingReply<QDBusObjectPath> reply = *done;
                if (reply.isError()) {
                    fail(QtWarningMsg, u"the desktop portal refused %1 (%2)"_s.arg(
                                           method, reply.error().message()));
                    return;
                }
                // A portal older than the request paths chooses the path itself.
                if (reply.value().path() != expected)
                    awaitResponse(reply.value().path());
            });
}

void PortalGlobalShortcuts::awaitResponse(const QString& requestPath)
{
    // Has to come before m_requestPath is overwritten, as disconnecting needs the old path.
    stopAwaitingResponse();
    m_requestPath = requestPath;
    m_bus.connect(PortalService, m_requestPath, RequestInterface, u"Response"_s, this,
                  SLOT(onResponse(QDBusMessage)));
}

void PortalGlobalShortcuts::stopAwaitingResponse()
{
    if (m_requestPath.isEmpty())
        return;
    m_bus.disconnect(PortalService, m_requestPath, RequestInterface, u"Response"_s, this,
                     SLOT(onResponse(QDBusMessage)));
    m_requestPath.clear();
}

void PortalGlobalShortcuts::onResponse(const QDBusMessage& message)
{
    // The signature check is what makes the two fixed argument positions below valid.
    if (!isFromPortal(message) || message.path() != m_requestPath ||
        message.signature() != ResponseSignature)
        return;
    // The handler is taken out and the listening ended before it runs, because it may start the
    // next request: onSessionOpened() leads through sync() and bind() to request(), whose new path
    // and handler a later cleanup would wipe.
    const ResponseHandler handler = std::exchange(m_onResponse, {});
    stopAwaitingResponse();
    if (handler)
        handler(message.arguments().at(0).toUInt(),
                qdbus_cast<QVariantMap>(message.arguments().at(1)));
}

void PortalGlobalShortcuts::onActivated(const QDBusMessage& message)
{
    if (!isFromPortal(message) || message.signature() != ActivatedSignature || m_session.isEmpty())
        return;
    const QVariantList arguments = message.arguments();
    // A signal from a session that has since been replaced is dropped.
    if (arguments.at(0).value<QDBusObjectPath>().path() != m_session)
        return;
    const HotkeyDescription* shortcut = shortcutNamed(arguments.at(1).toString());
    if (shortcut && m_bound.contains(shortcut->id))
        Q_EMIT activated(shortcut->id);
}

void PortalGlobalShortcuts::onShortcutsChanged(const QDBusMessage& message)
{
    if (!isFromPortal(message) || message.signature() != ShortcutsChangedSignature ||
        m_session.isEmpty())
        return;
    const QVariantList arguments = message.arguments();
    if (arguments.at(0).value<QDBusObjectPath>().path() != m_session)
        return;
    const QMap<int, QString> changed = triggersIn(arguments.at(1));
    bool any = false;
    for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
        // Entries are merged into the known ones, so bound keys the signal does not mention keep
        // their descriptions.
        if (m_bound.contains(it.key())) {
            m_triggers.insert(it.key(), it.value());
            any = true;
        }
    }
    if (any)
        Q_EMIT triggersChanged();
}

// Ends the use of the portal for good; only the first call has an effect. The state is set before
// the signals go out, so a slot that registers a hotkey in response is refused.
void PortalGlobalShortcuts::fail(QtMsgType type, const QString& reason)
{
    if (m_state == State::Failed)
        return;
    m_state = State::Failed;
    stopAwaitingResponse();
    m_onResponse = {};
    closeSession();
    m_wanted.clear();
    const QString message =
        u"Veltrane: no global hotkeys through the desktop portal: %1. The desktop's keyboard "
        "settings can run the same actions with \"veltrane action NAME\"."_s.arg(reason);
    if (type == QtInfoMsg)
        qInfo().noquote() << message;
    else
        qWarning().noquote() << message;
    if (!m_triggers.isEmpty()) {
        m_triggers.clear();
        Q_EMIT triggersChanged();
    }
    if (m_available) {
        m_available = false;
        Q_EMIT mechanismChanged();
    }
}

bool PortalGlobalShortcuts::isFromPortal(const QDBusMessage& message) const
{
    return !m_portal.isEmpty() && message.service() == m_portal;
}

// Reads a list of shortcuts into trigger descriptions by hotkey id. A value of another type or
// signature gives an empty map, and names outside m_shortcuts are skipped.
QMap<int, QString> PortalGlobalShortcuts::triggersIn(const QVariant& shortcuts) const
{
    QMap<int, QString> triggers;
    if (shortcuts.metaType() != QMetaType::fromType<QDBusArgument>())
        return triggers;
    const auto list = shortcuts.value<QDBusArgument>();
    if (list.currentSignature() != ShortcutListSignature)
        return triggers;
    for (const PortalShortcutEntry& entry : qdbus_cast<PortalShortcutList>(list)) {
        if (const HotkeyDescription* shortcut = shortcutNamed(entry.name))
            triggers.insert(shortcut->id, entry.details.value(u"trigger_description"_s).toString());
    }
    return triggers;
}

// The pointer leads into m_shortcuts and stays valid only while that list is unchanged.
const HotkeyDescription* PortalGlobalShortcuts::shortcutOf(int id) const
{
    for (const HotkeyDescription& shortcut : m_shortcuts) {
        if (shortcut.id == id)
            return &shortcut;
    }
    return nullptr;
}

const HotkeyDescription* PortalGlobalShortcuts::shortcutNamed(const QString& name) const
{
    for (const HotkeyDescription& shortcut : m_shortcuts) {
        if (shortcut.name == name)
            return &shortcut;
    }
    return nullptr;
}

// The counter goes up with each call, so two requests of this object do not share a path; a count
// of 2 gives veltrane3.
QString PortalGlobalShortcuts::nextToken()
{
    return u"veltrane%1"_s.arg(++m_tokens);
}

std::unique_ptr<GlobalHotkeys> createPortalGlobalShortcuts(QDBusConnection bus,
                                                           QList<HotkeyDescription> shortcuts)
{
    return std::make_unique<PortalGlobalShortcuts>(std::move(bus), std::move(shortcuts));
}

} // namespace veltrane::platform::linux_backend
