/*
 * Implements clipboard data control once, as a template, and instantiates it for two Wayland
 * protocols. Events reach static callbacks, which find the object through the listener data. A new
 * offer is recorded first, then its types are gathered, and the selection event makes it current
 * and informs the Listener. In the other direction, each selection we set gets a numbered source,
 * and later requests for its data or its cancellation are reported by that number.
 */
#include "platform/wayland/DataControl.h"

#include "ext-data-control-v1-client-protocol.h"
#include "platform/wayland/WaylandConnection.h"
#include "wlr-data-control-unstable-v1-client-protocol.h"

#include <QHash>

#include <wayland-client.h>

namespace veltrane::platform::wayland {
namespace {

// The most types of one offer that are looked at; real programs offer a few dozen.
constexpr qsizetype MaxOfferedTypes = 1024;

// The two protocols have the same requests and events under other names; each gets a table of
// its functions so that one implementation serves both.
#define VELTRANE_DATA_CONTROL_PROTOCOL(Traits, prefix, protocolName, maxVersion)                   \
    struct Traits {                                                                                \
        using Manager = prefix##_manager_v1;                                                       \
        using Device = prefix##_device_v1;                                                         \
        using Source = prefix##_source_v1;                                                         \
        using Offer = prefix##_offer_v1;                                                           \
        using DeviceListener = prefix##_device_v1_listener;                                        \
        using SourceListener = prefix##_source_v1_listener;                                        \
        using OfferListener = prefix##_offer_v1_listener;                                          \
        static constexpr const char* Name = protocolName;                                          \
        static constexpr std::uint32_t MaxVersion = maxVersion;                                    \
        static const wl_interface& managerInterface() { return prefix##_manager_v1_interface; }    \
        static Device* device(Manager* m, wl_seat* seat)                                           \
        {                                                                                          \
            return prefix##_manager_v1_get_data_device(m, seat);                                   \
        }                                                                                          \
        static Source* source(Manager* m) { return prefix##_manager_v1_create_data_source(m); }    \
        static void listen(Device* d, const DeviceListener* l, void* data)                         \
        {                                                                                          \
            prefix##_device_v1_add_listener(d, l, data);                                           \
        }                                                                                          \
        static void listen(Source* s, const SourceListener* l, void* data)                         \
        {                                                                                          \
            prefix##_source_v1_add_listener(s, l, data);                                           \
        }                                                                                          \
        static void listen(Offer* o, const OfferListener* l, void* data)                           \
        {                                                                                          \
            prefix##_offer_v1_add_listener(o, l, data);                                            \
        }                                                                                          \
        static void offer(Source* s, const char* type) { prefix##_source_v1_offer(s, type); }      \
        static void setSelection(Device* d, Source* s) { prefix##_device_v1_set_selection(d, s); } \
        static void receive(Offer* o, const char* type, int fd)                                    \
        {                                                                                          \
            prefix##_offer_v1_receive(o, type, fd);                                                \
        }                                                                                          \
        static void destroy(Manager* m) { prefix##_manager_v1_destroy(m); }                        \
        static void destroy(Device* d) { prefix##_device_v1_destroy(d); }                          \
        static void destroy(Source* s) { prefix##_source_v1_destroy(s); }                          \
        static void destroy(Offer* o) { prefix##_offer_v1_destroy(o); }                            \
    };

// The last argument is the version asked for when binding. The wlr protocol needs 2 because its
// primary selection event came with that version.
VELTRANE_DATA_CONTROL_PROTOCOL(ExtProtocol, ext_data_control, "ext-data-control-v1", 1)
VELTRANE_DATA_CONTROL_PROTOCOL(WlrProtocol, zwlr_data_control, "wlr-data-control-unstable-v1", 2)
#undef VELTRANE_DATA_CONTROL_PROTOCOL

template <typename P> class DataControlOver final : public DataControl {
public:
    // Takes over `manager`, which the destructor destroys. The connection must already have a
    // seat.
    DataControlOver(WaylandConnection& connection, typename P::Manager* manager, Listener& listener)
        : m_connection(connection), m_manager(manager), m_listener(listener)
    {
        m_device = P::device(m_manager, connection.seat());
        // The listener is attached before the request is flushed, so that the first selection
        // events find their callbacks.
        P::listen(m_device, &DeviceEvents, this);
        m_connection.flush();
    }

    ~DataControlOver() override
    {
        // Offers still waiting for their selection event are destroyed here. The current one left
        // this table in onSelection, so nothing is destroyed twice.
        for (auto it = m_incoming.cbegin(); it != m_incoming.cend(); ++it)
            P::destroy(it.key());
        if (m_selection)
            P::destroy(m_selection);
        for (auto it = m_sources.cbegin(); it != m_sources.cend(); ++it)
            P::destroy(it.key());
        // Null when onFinished has already destroyed the device.
        if (m_device)
            P::destroy(m_device);
        P::destroy(m_manager);
        m_connection.flush();
    }

    DataControlOver(const DataControlOver&) = delete;
    DataControlOver& operator=(const DataControlOver&) = delete;

    QString protocolName() const override { return QString::fromLatin1(P::Name); }

    std::uint64_t setSelection(const QStringList& types) override
    {
        // Numbers start at 1, as the counter is raised before use, so 0 can mean that no source
        // was made.
        if (!m_device)
            return 0;
        typename P::Source* source = P::source(m_manager);
        P::listen(source, &SourceEvents, this);
        // The types have to be offered before the source becomes the selection; the protocols
        // treat a later offer as an error.
        for (const QString& type : types)
            P::offer(source, type.toUtf8().constData());
        P::setSelection(m_device, source);
        m_connection.flush();
        // The Listener gets a number instead of the pointer: the address of a destroyed source may
        // be used again, while the counter only climbs.
        const std::uint64_t number = ++m_lastSource;
        m_sources.insert(source, number);
        return number;
    }

    void clearSelection() override
    {
        if (!m_device)
            return;
        // A null source unsets the selection. An earlier source of ours stays in m_sources until
        // its cancelled event or the destructor.
        P::setSelection(m_device, nullptr);
        m_connection.flush();
    }

    bool receive(const QString& type, int fd) override
    {
        if (!m_selection)
            return false;
        // libwayland duplicates the descriptor for sending. The caller's own copy stays open, and
        // if it is a pipe's write end, the reader sees no end of data until that copy is closed
        // too.
        P::receive(m_selection, type.toUtf8().constData(), fd);
        // The owner learns of the request only once it is sent, so a caller about to wait for the
        // data depends on this flush.
        m_connection.flush();
        return true;
    }

private:
    static DataControlOver* self(void* data) { return static_cast<DataControlOver*>(data); }

    static void onDataOffer(void* data, typename P::Device*, typename P::Offer* offer)
    {
        // An offer arrives before its types and before the event that tells which selection it
        // belongs to. It is therefore recorded and listened to now, with an empty list.
        self(data)->m_incoming.insert(offer, {});
        P::listen(offer, &OfferEvents, data);
    }

    static void onOffer(void* data, typename P::Offer* offer, const char* type)
    {
        const auto it = self(data)->m_incoming.find(offer);
        // Types beyond the limit are dropped silently. An offer that has left the table is
        // ignored, so a late type cannot bring back its entry.
        if (it != self(data)->m_incoming.end() && it->size() < MaxOfferedTypes)
            it->append(QString::fromUtf8(type));
    }

    static void onSelection(void* data, typename P::Device*, typename P::Offer* offer)
    {
        DataControlOver& control = *self(data);
        // The previous offer is no longer valid once a new selection is announced, and destroying
        // it is the client's task.
        if (control.m_selection)
            P::destroy(control.m_selection);
        control.m_selection = offer;
        // Moves the types out of the table, which leaves m_selection as the sole holder of the
        // offer. A null offer has no entry, so the list comes out empty.
        const QStringList types = control.m_incoming.take(offer);
        control.m_listener.selectionChanged(offer != nullptr, types);
    }

    // The primary selection is not ours to watch; its offers are let go at once.
    static void onPrimarySelection(void* data, typename P::Device*, typename P::Offer* offer)
    {
        if (offer) {
            // Forgotten before it is destroyed; otherwise the destructor would destroy it a second
            // time.
            self(data)->m_incoming.remove(offer);
            P::destroy(offer);
        }
    }

    static void onFinished(void* data, typename P::Device*)
    {
        DataControlOver& control = *self(data);
        qWarning("The compositor ended the clipboard's data control (the seat went away)");
        P::destroy(control.m_device);
        // From here on setSelection returns 0 and clearSelection does nothing.
        control.m_device = nullptr;
        // Takes the usual path for an empty clipboard: the current offer is destroyed and the
        // Listener hears that nothing is selected. The device argument is unused there, so null
        // will do.
        onSelection(data, nullptr, nullptr);
    }

    static void onSend(void* data, typename P::Source* source, const char* type, std::int32_t fd)
    {
        DataControlOver& control = *self(data);
        // The descriptor is passed on open. The program that asked sees the end of the data only
        // after the listener has closed it.
        control.m_listener.sendRequested(control.m_sources.value(source), QString::fromUtf8(type),
                                         fd);
    }

    static void onCancelled(void* data, typename P::Source* source)
    {
        DataControlOver& control = *self(data);
        // The source leaves the table and is destroyed before the Listener is told, so a listener
        // that sets a new selection from its callback finds the table up to date.
        const std::uint64_t number = control.m_sources.take(source);
        P::destroy(source);
        control.m_listener.sourceCancelled(number);
    }

    // libwayland keeps a pointer to the listener table, not a copy, so the three tables have
    // static storage.
    static constexpr typename P::DeviceListener DeviceEvents = {
        .data_offer = &onDataOffer,
        .selection = &onSelection,
        .finished = &onFinished,
        .primary_selection = &onPrimarySelection,
    };
    static constexpr typename P::SourceListener SourceEvents = {
        .send = &onSend,
        .cancelled = &onCancelled,
    };
    static constexpr typename P::OfferListener OfferEvents = {.offer = &onOffer};

    // The connection and the listener are only referenced and must outlive this object, whose
    // destructor still flushes through the connection.
    WaylandConnection& m_connection;
    typename P::Manager* m_manager;
    Listener& m_listener;
    typename P::Device* m_device = nullptr;
    // Offers whose types are still arriving, until the selection they belong to is announced.
    QHash<typename P::Offer*, QStringList> m_incoming;
    // The current offer, destroyed by this object; null while the clipboard is empty.
    typename P::Offer* m_selection = nullptr;
    // Our sources still alive, by their numbers.
    QHash<typename P::Source*, std::uint64_t> m_sources;
    std::uint64_t m_lastSource = 0;
};

template <typename P>
std::unique_ptr<DataControl> bindOver(WaylandConnection& connection,
                                      DataControl::Listener& listener)
{
    auto* manager =
        static_cast<typename P::Manager*>(connection.bind(P::managerInterface(), P::MaxVersion));
    // Passed on as null so that the caller can try the next protocol.
    if (!manager)
        return nullptr;
    return std::make_unique<DataControlOver<P>>(connection, manager, listener);
}

} // namespace

std::unique_ptr<DataControl> bindDataControl(WaylandConnection& connection,
                                             DataControl::Listener& listener)
{
    // The device is requested for a seat, so without one there is nothing to control.
    if (!connection.isConnected() || !connection.seat())
        return nullptr;
    if (auto control = bindOver<ExtProtocol>(connection, listener))
        return control;
    // Reached only when the first protocol could not be bound; its null result is then the final
    // answer.
    return bindOver<WlrProtocol>(connection, listener);
}

} // namespace veltrane::platform::wayland
