#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>

#include <cstdint>
#include <memory>

struct wl_display;
struct wl_interface;
struct wl_registry;
struct wl_seat;
class QSocketNotifier;

namespace veltrane::platform::wayland {

// A connection of this program's own to the Wayland compositor, apart from the one Qt's windows
// may use, served from the event loop: incoming events are dispatched when the socket has some,
// and requests are sent without ever waiting for the socket to drain.
class WaylandConnection final : public QObject {
    Q_OBJECT
public:
    // Connects to the compositor that WAYLAND_DISPLAY names and learns its globals; not connected
    // when the variable is unset or the compositor cannot be reached.
    explicit WaylandConnection(QObject* parent = nullptr);
    ~WaylandConnection() override;
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;

    bool isConnected() const { return m_display != nullptr && !m_broken; }
    wl_display* display() const { return m_display; }
    // The first seat; null when the compositor has none.
    wl_seat* seat() const { return m_seat; }
    // Binds the global of `interface` at its version, at most `maxVersion`; null when the
    // compositor does not offer it. The caller destroys the object.
    void* bind(const wl_interface& interface, std::uint32_t maxVersion);
    // Waits until the compositor has handled every request so far; for setting up only.
    bool roundtrip();
    // Sends the requests made so far; what the socket cannot take now goes when it can.
    void flush();

Q_SIGNALS:
    // The compositor closed the connection or reported a protocol error.
    void broken();

private:
    struct Global {
        std::uint32_t name = 0;
        QByteArray interface;
        std::uint32_t version = 0;
    };
    static void onGlobal(void* data, wl_registry* registry, std::uint32_t name,
                         const char* interface, std::uint32_t version);
    static void onGlobalRemoved(void* data, wl_registry* registry, std::uint32_t name);
    void dispatch();
    void checkError();

    wl_display* m_display = nullptr;
    wl_registry* m_registry = nullptr;
    wl_seat* m_seat = nullptr;
    QList<Global> m_globals;
    std::unique_ptr<QSocketNotifier> m_readable;
    std::unique_ptr<QSocketNotifier> m_writable;
    bool m_broken = false;
};

} // namespace veltrane::platform::wayland
