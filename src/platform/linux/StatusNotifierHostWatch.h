#pragma once

#include <QDBusConnection>
#include <QObject>

class QDBusPendingCallWatcher;

namespace veltrane::platform::linux_backend {

// Whether a panel shows StatusNotifierItem icons: the item watcher is on the session bus and a
// host has registered with it. This is the question Qt asks, once, the first time a tray icon is
// made; asking it again as hosts come and go lets the icon be made when Qt will find one.
class StatusNotifierHostWatch final : public QObject {
    Q_OBJECT
public:
    // A bus that is not connected has no host, ever.
    explicit StatusNotifierHostWatch(QDBusConnection bus);

    bool hasHost() const { return m_hasHost; }

Q_SIGNALS:
    void hostChanged();

private Q_SLOTS:
    // Any news from the watcher: asks it again, since hosts come and go independently.
    void askAgain();

private:
    void setHasHost(bool hasHost);
    void onAnswer(QDBusPendingCallWatcher* call, quint64 question);

    QDBusConnection m_bus;
    bool m_hasHost = false;
    // Only the answer to the latest question counts.
    quint64 m_question = 0;
};

} // namespace veltrane::platform::linux_backend
