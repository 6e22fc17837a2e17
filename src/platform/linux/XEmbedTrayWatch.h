#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>

namespace veltrane::platform::linux_backend {

// Whether an X11 tray (the freedesktop system tray of XEmbed icons) runs: some program owns the
// tray selection of the screen. Follows the owner through XFixes on Qt's own connection. Off X11
// there is never such a tray.
class XEmbedTrayWatch final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // The program's windows live on the first screen, as does the tray that takes their icons.
    explicit XEmbedTrayWatch(int screen = 0);
    ~XEmbedTrayWatch() override;
    XEmbedTrayWatch(const XEmbedTrayWatch&) = delete;
    XEmbedTrayWatch& operator=(const XEmbedTrayWatch&) = delete;

    bool hasTray() const { return m_hasTray; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

Q_SIGNALS:
    void trayChanged();

private:
    std::uint32_t m_selection = 0;
    std::uint8_t m_xfixesEvent = 0;
    bool m_hasTray = false;
};

} // namespace veltrane::platform::linux_backend
