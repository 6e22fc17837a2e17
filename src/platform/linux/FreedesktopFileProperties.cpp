#include "platform/linux/FreedesktopFileProperties.h"

#include "platform/linux/SessionBus.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace veltrane::platform::linux_backend {
namespace {

const QString fileManagerService = u"org.freedesktop.FileManager1"_s;
const QString fileManagerPath = u"/org/freedesktop/FileManager1"_s;
const QString fileManagerInterface = u"org.freedesktop.FileManager1"_s;

// The bus daemon answers at once; this only bounds the wait when it hangs.
constexpr int busDaemonTimeoutMs = 500;

// Whether a session bus can be reached without libdbus starting one of its own: with neither
// the address variable nor the per-user socket it would autolaunch a daemon that outlives us.
QDBusMessage askBusDaemon(const QDBusConnection& bus, const QString& method,
                          const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s, u"org.freedesktop.DBus"_s, method);
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, busDaemonTimeoutMs);
}

} // namespace

bool FreedesktopFileProperties::connectBus()
{
    if (!m_bus) {
        if (!sessionBusExists()) {
            return false;
        }
        m_bus = QDBusConnection::sessionBus();
    }
    return m_bus->isConnected();
}

// The same two questions QDBusConnectionInterface asks (isServiceRegistered and
// activatableServiceNames), with a short timeout instead of the interface's default 25 s.
bool FreedesktopFileProperties::serviceAvailable()
{
    const QDBusMessage owner = askBusDaemon(*m_bus, u"NameHasOwner"_s, {fileManagerService});
    if (owner.type() == QDBusMessage::ReplyMessage && owner.arguments().value(0).toBool()) {
        return true;
    }
    const QDBusMessage activatable = askBusDaemon(*m_bus, u"ListActivatableNames"_s, {});
    return activatable.type() == QDBusMessage::ReplyMessage &&
           activatable.arguments().value(0).toStringList().contains(fileManagerService);
}

bool FreedesktopFileProperties::show(const QStringList& paths)
{
    QStringList uris;
    for (const QString& path : paths) {
        if (!path.isEmpty()) {
            uris.append(QUrl::fromLocalFile(QDir::cleanPath(QFileInfo(path).absoluteFilePath()))
                            .toString(QUrl::FullyEncoded));
        }
    }
    if (uris.isEmpty() || !connectBus() || !serviceAvailable()) {
        return false;
    }

    QDBusMessage call = QDBusMessage::createMethodCall(
        fileManagerService, fileManagerPath, fileManagerInterface, u"ShowItemProperties"_s);
    // No startup id: the window manager's focus rules for a new window apply.
    call.setArguments({uris, QString()});
    const QDBusPendingCall pending = m_bus->asyncCall(call);
    if (pending.isFinished() && pending.isError()) {
        return false;
    }
    auto* watcher = new QDBusPendingCallWatcher(pending, &m_pending);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &m_pending,
                     [this, paths](QDBusPendingCallWatcher* finished) {
                         if (finished->isError())
                             reportFailure(paths);
                         finished->deleteLater();
                     });
    return true;
}

} // namespace veltrane::platform::linux_backend
