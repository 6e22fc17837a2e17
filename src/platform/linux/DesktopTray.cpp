/*
 * Merges the two tray watches into one availability, computed at the start and again whenever
 * either reports a change.
 */
#include "platform/linux/DesktopTray.h"

namespace veltrane::platform::linux_backend {

DesktopTray::DesktopTray(QDBusConnection bus)
    : m_notifierHosts(std::move(bus)),
      m_available(m_notifierHosts.hasHost() || m_xembedTray.hasTray())
{
    connect(&m_notifierHosts, &StatusNotifierHostWatch::hostChanged, this, &DesktopTray::update);
    connect(&m_xembedTray, &XEmbedTrayWatch::trayChanged, this, &DesktopTray::update);
}

void DesktopTray::update()
{
    const bool available = m_notifierHosts.hasHost() || m_xembedTray.hasTray();
    // If one kind goes while the other stays, the answer is still true and no signal is sent.
    if (available == m_available)
        return;
    m_available = available;
    Q_EMIT availabilityChanged(available);
}

} // namespace veltrane::platform::linux_backend
