#pragma once

#include "platform/SystemTray.h"
#include "platform/linux/StatusNotifierHostWatch.h"
#include "platform/linux/XEmbedTrayWatch.h"

namespace veltrane::platform::linux_backend {

// The tray of a Linux desktop, of either kind Qt's tray icon can use: a StatusNotifierItem host
// on the session bus (Wayland panels, and most X11 ones today) or an X11 XEmbed tray.
class DesktopTray final : public SystemTray {
    Q_OBJECT
public:
    explicit DesktopTray(QDBusConnection bus);

    bool isAvailable() const override { return m_available; }

private:
    void update();

    StatusNotifierHostWatch m_notifierHosts;
    XEmbedTrayWatch m_xembedTray;
    bool m_available = false;
};

} // namespace veltrane::platform::linux_backend
