// Plays the desktop portal's GlobalShortcuts interface on the session bus it is started on, for
// the tests of the program's portal hotkeys. Its first argument chooses how the desktop behaves:
//
//   binds         opens sessions and binds what is asked, reporting a trigger for each shortcut
//   refuses       opens sessions, but the user refuses every bind
//   no-shortcuts  the portal runs without the GlobalShortcuts interface
//
// The tests drive it through org.veltrane.test.FakePortal on the portal's object: what was bound,
// which sessions were opened and closed, and Activated or ShortcutsChanged on request. It prints
// "ready" once it owns the portal's name.

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

const QString PortalService = u"org.freedesktop.portal.Desktop"_s;
const QString PortalPath = u"/org/freedesktop/portal/desktop"_s;
const QString ShortcutsInterface = u"org.freedesktop.portal.GlobalShortcuts"_s;
const QString SessionInterface = u"org.freedesktop.portal.Session"_s;
const QString ControlInterface = u"org.veltrane.test.FakePortal"_s;

// One entry of the portal's shortcut lists, on the bus a structure of a string and a map of
// variants (sa{sv}).
struct Shortcut {
    QString name;
    QVariantMap details;
};

// The fields go out in the order operator>> reads them; both must keep the same order, as D-Bus
// matches the members of a structure by position.
QDBusArgument& operator<<(QDBusArgument& argument, const Shortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.name << shortcut.details;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, Shortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.name >> shortcut.details;
    argument.endStructure();
    return argument;
}

using ShortcutList = QList<Shortcut>;

enum class Mode { Binds, Refuses, NoShortcuts };

// How a desktop might show "CTRL+SHIFT+v": "Ctrl+Shift+V".
QString describeTrigger(const QString& trigger)
{
    QStringList parts = trigger.split(u'+');
    // An empty part, as from a shortcut without a preferred trigger, is skipped because at(0)
    // needs a character. "ALT+semicolon" becomes "Alt+Semicolon".
    for (QString& part : parts) {
        if (!part.isEmpty())
            part = part.at(0).toUpper() + part.mid(1).toLower();
    }
    return parts.join(u'+');
}

// Answers for the portal's path and the paths below it, so a call to a session's own path lands
// here too. CreateSession adds a path to m_sessions, BindShortcuts adds it to m_bound as well, and
// Close notes it in m_closed. Entries are never removed from these lists, so the tests can read
// the whole history in order.
class FakePortal final : public QDBusVirtualObject {
public:
    explicit FakePortal(Mode mode) : m_mode(mode) {}

    QString introspect(const QString&) const override { return {}; }

    // Returns true once a message has been answered here; false would make Qt send an error reply
    // of its own. The control calls and Close are handled before the mode check, so the tests can
    // ask for sessions even when the portal plays one without shortcuts.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& bus) override
    {
        const QString interface = message.interface();
        if (interface == ControlInterface)
            return control(message, bus);
        if (interface == SessionInterface && message.member() == u"Close")
            return closeSession(message, bus);
        if (m_mode == Mode::NoShortcuts) {
            bus.send(
                message.createErrorReply(QDBusError::UnknownInterface, u"No such interface"_s));
            return true;
        }
        // Any property of the interface reads as an unsigned 1; the property's name, the second
        // argument, is not looked at.
        if (interface == u"org.freedesktop.DBus.Properties" && message.member() == u"Get" &&
            message.arguments().value(0).toString() == ShortcutsInterface) {
            bus.send(message.createReply(QVariant::fromValue(QDBusVariant(1U))));
            return true;
        }
        if (interface == ShortcutsInterface && message.member() == u"CreateSession")
            return createSession(message, bus);
        if (interface == ShortcutsInterface && message.member() == u"BindShortcuts")
            return bindShortcuts(message, bus);
        bus.send(message.createErrorReply(QDBusError::UnknownMethod, u"No such method"_s));
        return true;
    }

private:
    // Turns the caller's unique bus name into a path element: ":1.42" loses its colon and becomes
    // "1_42".
    static QString senderElement(const QDBusMessage& message)
    {
        QString sender = message.service().mid(1);
        return sender.replace(u'.', u'_');
    }

    static QString token(const QVariantMap& options)
    {
        return options.value(u"handle_token"_s).toString();
    }

    // Answers the call with its request object, and sends that object's Response afterwards, as
    // the portal does once the user has decided.
    void answerLater(const QDBusMessage& message, const QDBusConnection& bus,
                     const QString& requestToken, uint code, const QVariantMap& results)
    {
        const QString request =
            u"%1/request/%2/%3"_s.arg(PortalPath, senderElement(message), requestToken);
        bus.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        const QString caller = message.service();
        // The caller should learn the request's path before the Response arrives, so the reply
        // goes out first and the Response waits for a later turn of the event loop. The lambda
        // holds copies because the references passed in may be gone by then.
        QTimer::singleShot(0, [bus, request, caller, code, results] {
            QDBusMessage response = QDBusMessage::createTargetedSignal(
                caller, request, u"org.freedesktop.portal.Request"_s, u"Response"_s);
            response << code << results;
            bus.send(response);
        });
    }

    // Makes the session path from the caller's name and its token, ending for example in
    // /session/1_42/abc, and remembers the caller as its owner for signalFor().
    bool createSession(const QDBusMessage& message, const QDBusConnection& bus)
    {
        const QVariantMap options = qdbus_cast<QVariantMap>(message.arguments().value(0));
        const QString session =
            u"%1/session/%2/%3"_s.arg(PortalPath, senderElement(message),
                                      options.value(u"session_handle_token"_s).toString());
        m_sessions.append(session);
        m_owners.insert(session, message.service());
        answerLater(message, bus, token(options), 0, {{u"session_handle"_s, session}});
        return true;
    }

    bool bindShortcuts(const QDBusMessage& message, const QDBusConnection& bus)
    {
        const QVariantList arguments = message.arguments();
        const QString session = arguments.value(0).value<QDBusObjectPath>().path();
        // A session takes one bind only: an unknown path or a second bind gets an error, so new
        // keys need a new session.
        if (!m_sessions.contains(session) || m_bound.contains(session)) {
            bus.send(message.createErrorReply(u"org.freedesktop.portal.Error.Failed"_s,
                                              u"The session cannot bind shortcuts"_s));
            return true;
        }
        // Noted before the answer and whatever the mode, so a bind that the user refuses is listed
        // in BoundSessions too.
        m_bound.append(session);
        const auto shortcuts = qdbus_cast<ShortcutList>(arguments.value(1));
        // The options are the fourth argument; the third one is not read.
        const QVariantMap options = qdbus_cast<QVariantMap>(arguments.value(3));
        // LastBind shows the latest bind alone, so what an earlier one left is dropped.
        m_lastBind.clear();
        ShortcutList bound;
        for (const Shortcut& shortcut : shortcuts) {
            const QString preferred = shortcut.details.value(u"preferred_trigger"_s).toString();
            m_lastBind.insert(
                shortcut.name,
                QStringList{preferred, shortcut.details.value(u"description"_s).toString()});
            bound.append({shortcut.name,
                          {{u"description"_s, shortcut.details.value(u"description"_s)},
                           {u"trigger_description"_s, describeTrigger(preferred)}}});
        }
        // Code 1 with no results stands for a refusal by the user, 0 for success with the bound
        // shortcuts.
        if (m_mode == Mode::Refuses)
            answerLater(message, bus, token(options), 1, {});
        else
            answerLater(message, bus, token(options), 0,
                        {{u"shortcuts"_s, QVariant::fromValue(bound)}});
        return true;
    }

    // A signal of the interface about `session`: sent to the session's owner as the portal does,
    // or to everyone for a session it does not know.
    QDBusMessage signalFor(const QString& session, const QString& name) const
    {
        const QString owner = m_owners.value(session);
        return owner.isEmpty() ? QDBusMessage::createSignal(PortalPath, ShortcutsInterface, name)
                               : QDBusMessage::createTargetedSignal(owner, PortalPath,
                                                                    ShortcutsInterface, name);
    }

    bool closeSession(const QDBusMessage& message, const QDBusConnection& bus)
    {
        // The call is addressed to the session's own object, so the message path is the session;
        // it is noted without a check that it was opened.
        m_closed.append(message.path());
        bus.send(message.createReply());
        return true;
    }

    bool control(const QDBusMessage& message, const QDBusConnection& bus)
    {
        const QString member = message.member();
        const QVariantList arguments = message.arguments();
        if (member == u"LastBind") {
            bus.send(message.createReply(m_lastBind));
        } else if (member == u"Sessions") {
            bus.send(message.createReply(m_sessions));
        } else if (member == u"BoundSessions") {
            bus.send(message.createReply(m_bound));
        } else if (member == u"ClosedSessions") {
            bus.send(message.createReply(m_closed));
        } else if (member == u"Activate") {
            // Activate(session, shortcut name)
            QDBusMessage signal = signalFor(arguments.value(0).toString(), u"Activated"_s);
            signal << QVariant::fromValue(QDBusObjectPath(arguments.value(0).toString()))
                   << arguments.value(1).toString()
                   << static_cast<qulonglong>(QDateTime::currentMSecsSinceEpoch()) << QVariantMap();
            // Sent before the reply, so that the signal is already on its way when the caller of
            // Activate goes on.
            bus.send(signal);
            bus.send(message.createReply());
        } else if (member == u"ChangeTrigger") {
            // ChangeTrigger(session, shortcut name, trigger description)
            QDBusMessage signal = signalFor(arguments.value(0).toString(), u"ShortcutsChanged"_s);
            const ShortcutList changed{
                {arguments.value(1).toString(),
                 {{u"trigger_description"_s, arguments.value(2).toString()}}}};
            signal << QVariant::fromValue(QDBusObjectPath(arguments.value(0).toString()))
                   << QVariant::fromValue(changed);
            bus.send(signal);
            bus.send(message.createReply());
        } else {
            bus.send(message.createErrorReply(QDBusError::UnknownMethod, member));
        }
        return true;
    }

    Mode m_mode;
    QStringList m_sessions;
    // Session path to the unique bus name of the program that opened it.
    QHash<QString, QString> m_owners;
    QStringList m_bound;
    QStringList m_closed;
    // Shortcut name to a list of two texts, the preferred trigger and the description, for the
    // latest bind.
    QVariantMap m_lastBind;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Both types must be known to QtDBus before a list is read from a message or sent in one.
    qDBusRegisterMetaType<Shortcut>();
    qDBusRegisterMetaType<ShortcutList>();
    // A missing argument gives an empty text and ends in the usage message with exit code 2.
    const QString modeName = app.arguments().value(1);
    Mode mode = Mode::Binds;
    if (modeName == u"refuses")
        mode = Mode::Refuses;
    else if (modeName == u"no-shortcuts")
        mode = Mode::NoShortcuts;
    else if (modeName != u"binds") {
        std::fputs("usage: veltrane_fake_portal binds|refuses|no-shortcuts\n", stderr);
        return 2;
    }

    QDBusConnection bus = QDBusConnection::sessionBus();
    FakePortal portal(mode);
    // The object is registered before the name is taken, so whoever sees the name finds the object
    // in place. A name that another program already owns ends this one with exit code 1.
    if (!bus.registerVirtualObject(PortalPath, &portal, QDBusConnection::SubPath) ||
        !bus.registerService(PortalService)) {
        std::fprintf(stderr, "cannot be the portal: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    std::puts("ready");
    // Standard output is buffered in blocks on a pipe; without the flush the waiting test would
    // not see the line.
    std::fflush(stdout);
    return app.exec();
}
