#pragma once

#include "platform/GlobalHotkeys.h"

#include <QDBusConnection>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class QDBusMessage;
class QDBusPendingCallWatcher;

namespace veltrane::platform::linux_backend {

// A key combination as the desktop portal takes a preferred trigger: CTRL, ALT and SHIFT, then
// the xkb name of the key, joined by "+" ("CTRL+SHIFT+v"). Empty for a key with no name here.
QString portalTrigger(ShortcutCode code);

// Hotkeys that the desktop binds, through the GlobalShortcuts interface of the XDG desktop
// portal: the way to global keys where no program may grab them (Wayland). The registered
// hotkeys are bound together in one portal session, with the registered keys as the preferred
// ones; the user confirms them and the desktop may choose others. The portal binds a session's
// shortcuts only once, so a changed set is bound in a new session.
//
// Nothing waits on the portal. The hotkeys are unavailable until it has opened our session, and
// for good once it turns out to be missing or the user refuses the keys.
class PortalGlobalShortcuts final : public GlobalHotkeys {
    Q_OBJECT
public:
    // `shortcuts` names every id that can be registered.
    PortalGlobalShortcuts(QDBusConnection bus, QList<HotkeyDescription> shortcuts);
    ~PortalGlobalShortcuts() override;
    PortalGlobalShortcuts(const PortalGlobalShortcuts&) = delete;
    PortalGlobalShortcuts& operator=(const PortalGlobalShortcuts&) = delete;

    HotkeyMechanism mechanism() const override;
    // False for an id without a shortcut, a key without a trigger, or once the portal failed.
    bool registerHotkey(int id, ShortcutCode code) override;
    void unregisterHotkey(int id) override;
    QString triggerDescription(int id) const override;

private Q_SLOTS:
    void onResponse(const QDBusMessage& message);
    void onActivated(const QDBusMessage& message);
    void onShortcutsChanged(const QDBusMessage& message);

private:
    enum class State { Probing, OpeningSession, Idle, Binding, Failed };
    using ResponseHandler = std::function<void(uint code, const QVariantMap& results)>;

    void onProbed(QDBusPendingCallWatcher* watcher);
    void openSession();
    void onSessionOpened(uint code, const QVariantMap& results);
    // Brings the portal in line with the registered hotkeys, unless a request is under way.
    void sync();
    void scheduleSync();
    void bind();
    void onBound(const QMap<int, ShortcutCode>& sent, uint code, const QVariantMap& results);
    void closeSession();
    // Sends `call`, whose answer comes as the Response of a request object; `onAnswer` gets it.
    void request(QDBusMessage call, const QString& token, ResponseHandler onAnswer);
    void awaitResponse(const QString& requestPath);
    void stopAwaitingResponse();
    // Ends all use of the portal, saying once why.
    void fail(QtMsgType type, const QString& reason);
    bool isFromPortal(const QDBusMessage& message) const;
    // The triggers of the shortcuts a portal's answer lists, by our ids.
    QMap<int, QString> triggersIn(const QVariant& shortcuts) const;
    const HotkeyDescription* shortcutOf(int id) const;
    const HotkeyDescription* shortcutNamed(const QString& name) const;
    QString nextToken();

    QDBusConnection m_bus;
    const QList<HotkeyDescription> m_shortcuts;
    State m_state = State::Probing;
    bool m_available = false;
    // The unique bus name of the portal: only its signals count.
    QString m_portal;
    QString m_session;
    bool m_sessionBound = false;
    QString m_requestPath;
    ResponseHandler m_onResponse;
    QMap<int, ShortcutCode> m_wanted;
    QMap<int, ShortcutCode> m_bound;
    QMap<int, QString> m_triggers;
    bool m_syncScheduled = false;
    int m_tokens = 0;
};

// The hotkeys of the desktop portal on `bus`, the user's session bus.
std::unique_ptr<GlobalHotkeys> createPortalGlobalShortcuts(QDBusConnection bus,
                                                           QList<HotkeyDescription> shortcuts);

} // namespace veltrane::platform::linux_backend
