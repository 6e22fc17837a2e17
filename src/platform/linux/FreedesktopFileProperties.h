#pragma once

#include "platform/FileOperations.h"

#include <QDBusConnection>
#include <QObject>

#include <functional>
#include <optional>

namespace veltrane::platform::linux_backend {

// The file manager's own properties window, asked for over D-Bus through the freedesktop
// org.freedesktop.FileManager1 interface. The request goes out only when a file manager owns
// that name on the bus or the bus can start one, and the call does not wait for its answer.
class FreedesktopFileProperties final : public FileProperties {
public:
    // Uses the session bus, connected on the first request.
    FreedesktopFileProperties() = default;
    // Uses the given bus, such as a private one in tests.
    explicit FreedesktopFileProperties(const QDBusConnection& bus) : m_bus(bus) {}

    bool show(const QStringList& paths) override;

private:
    bool connectBus();
    bool serviceAvailable();

    std::optional<QDBusConnection> m_bus;
    // Owns the watchers of the calls still waiting for their answers.
    QObject m_pending;
};

} // namespace veltrane::platform::linux_backend
