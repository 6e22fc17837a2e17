#include "platform/linux/X11SelectionReader.h"

#include "platform/linux/MimeFormats.h"
#include "platform/linux/Xcb.h"

#include <QHash>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace veltrane::platform::linux_backend {
namespace {

using Clock = std::chrono::steady_clock;

// The size of the longest list of targets that is looked at.
constexpr qint64 MaxTargetListBytes = 4 * MaxListedFormats;
// Atom names are asked of the X server once; the cache is dropped when an owner floods it.
constexpr int MaxCachedAtomNames = 8192;
constexpr int PropertyCount = MaxContentFormats + 4;

// The atoms of several names, asked for together: one wait for the server instead of one each.
std::vector<xcb_atom_t> internAtoms(xcb_connection_t* connection,
                                    const std::vector<std::string>& names)
{
    std::vector<xcb_intern_atom_cookie_t> cookies;
    cookies.reserve(names.size());
    for (const std::string& name : names)
        cookies.push_back(
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()));
    std::vector<xcb_atom_t> atoms;
    atoms.reserve(names.size());
    for (const xcb_intern_atom_cookie_t cookie : cookies) {
        const auto reply = xcb::adopt(xcb_intern_atom_reply(connection, cookie, nullptr));
        atoms.push_back(reply ? reply->atom : xcb::NoAtom);
    }
    return atoms;
}

// One format being read, and where its answer arrives.
struct Transfer : FormatTransfer {
    xcb_atom_t target = xcb::NoAtom;
    xcb_atom_t property = xcb::NoAtom;
    Clock::time_point deadline;

    Transfer(QString targetName, xcb_atom_t targetAtom, xcb_atom_t into, FormatRole kind,
             qint64 maxBytes)
        : FormatTransfer(std::move(targetName), kind, maxBytes), target(targetAtom), property(into)
    {}
};

} // namespace

// The reader's X connection and the state of the read under way. Used by the reader's thread
// only, once constructed.
class X11SelectionReader::Connection {
public:
    Connection()
    {
        m_c = xcb_connect(nullptr, nullptr);
        if (!m_c || xcb_connection_has_error(m_c))
            return;
        std::vector<std::string> names{"CLIPBOARD", "TARGETS", "INCR"};
        for (int i = 0; i < PropertyCount; ++i)
            names.push_back("_VELTRANE_READ_" + std::to_string(i));
        std::vector<xcb_atom_t> atoms = internAtoms(m_c, names);
        m_clipboard = atoms[0];
        m_targets = atoms[1];
        m_incr = atoms[2];
        m_properties.assign(atoms.begin() + 3, atoms.end());
        watchOwnerChanges();
        m_usable = m_clipboard != xcb::NoAtom;
    }

    ~Connection()
    {
        if (m_c)
            xcb_disconnect(m_c);
    }

    bool isUsable() const { return m_usable && !xcb_connection_has_error(m_c); }
    int fileDescriptor() const { return xcb_get_file_descriptor(m_c); }

    // Handles what arrived while no read is under way.
    void drainEvents()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_c)) {
            handle(event);
            std::free(event);
        }
    }

    SelectionRead read(ReadScope scope, const ReadLimits& limits, int wakeFd,
                       const std::atomic<bool>& stopping)
    {
        SelectionRead result;
        m_limits = limits;
        m_wakeFd = wakeFd;
        m_stopping = &stopping;
        const xcb_window_t owner = currentOwner();
        if (owner == XCB_NONE) {
            result.status = SelectionRead::Status::NoOwner;
            return result;
        }
        const quint64 changesBefore = m_ownerChanges;
        m_changesBeforeLastAnswer = changesBefore;
        m_start = Clock::now();
        openWindow();
        m_transfers.clear();
        m_transfers.emplace_back(u"TARGETS"_s, m_targets, m_properties[0], FormatRole::FormatList,
                                 MaxTargetListBytes);
        if (pump() && m_transfers.front().state == Transfer::State::Done) {
            planTransfers(m_transfers.front().bytes, scope);
            pump();
            result = collect(m_transfers);
        }
        closeWindow();
        // Each format is asked for once the answer before it has come, and the server sends
        // events in the order it handles them. So a change of owner noticed after the owner's
        // last answer came too late to reach any question, and every format read is of one
        // owner; a change noticed before it may have sent a question to the next owner. Without
        // change notices only the owner's window can tell.
        const bool mixed =
            m_xfixesEvent ? m_changesBeforeLastAnswer != changesBefore : currentOwner() != owner;
        if (!stopping && mixed)
            result = ownerChanged();
        m_transfers.clear();
        return result;
    }

private:
    static SelectionRead ownerChanged()
    {
        SelectionRead read;
        read.status = SelectionRead::Status::OwnerChanged;
        return read;
    }

    void watchOwnerChanges()
    {
        const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(m_c, &xcb_xfixes_id);
        if (!xfixes || !xfixes->present)
            return;
        xcb_discard_reply(m_c, xcb_xfixes_query_version(m_c, 1, 0).sequence);
        m_xfixesEvent = xfixes->first_event;
        m_watcher = xcb_generate_id(m_c);
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_watcher, xcb::rootWindow(m_c), 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_xfixes_select_selection_input(
            m_c, m_watcher, m_clipboard,
            XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        xcb_flush(m_c);
    }

    // The owner now; every change notice the server sent before is counted on return.
    xcb_window_t currentOwner()
    {
        const auto reply = xcb::adopt(
            xcb_get_selection_owner_reply(m_c, xcb_get_selection_owner(m_c, m_clipboard), nullptr));
        while (xcb_generic_event_t* event = xcb_poll_for_queued_event(m_c)) {
            handle(event);
            std::free(event);
        }
        return reply ? reply->owner : XCB_NONE;
    }

    // Each read has a window of its own, so an answer that comes after its read ended never
    // reaches a later one.
    void openWindow()
    {
        m_window = xcb_generate_id(m_c);
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, xcb::rootWindow(m_c), 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
    }

    void closeWindow()
    {
        xcb_destroy_window(m_c, m_window);
        xcb_flush(m_c);
        m_window = XCB_NONE;
    }

    void request(Transfer& transfer)
    {
        transfer.state = Transfer::State::Requested;
        transfer.deadline = Clock::now() + m_limits.formatDeadline;
        xcb_convert_selection(m_c, m_window, m_clipboard, transfer.target, transfer.property,
                              XCB_CURRENT_TIME);
        xcb_flush(m_c);
    }

    // Which formats to ask for, from the owner's list of targets.
    void planTransfers(const QByteArray& targetList, ReadScope scope)
    {
        const qsizetype count = std::min<qsizetype>(targetList.size() / 4, MaxListedFormats);
        QList<xcb_atom_t> atoms(count);
        std::memcpy(atoms.data(), targetList.constData(), static_cast<std::size_t>(count) * 4);
        const QList<QString> names = atomNames(atoms);
        std::size_t property = 1;
        linux_backend::planTransfers(
            names, scope, m_limits, [&](qsizetype i, FormatRole role, qint64 limit) {
                if (property >= m_properties.size())
                    return false;
                m_transfers.emplace_back(names[i], atoms[i], m_properties[property++], role, limit);
                return true;
            });
    }

    QList<QString> atomNames(const QList<xcb_atom_t>& atoms)
    {
        if (m_atomNames.size() > MaxCachedAtomNames)
            m_atomNames.clear();
        std::vector<std::pair<xcb_atom_t, xcb_get_atom_name_cookie_t>> asked;
        for (const xcb_atom_t atom : atoms) {
            if (atom != XCB_ATOM_NONE && !m_atomNames.contains(atom)) {
                m_atomNames.insert(atom, QString());
                asked.emplace_back(atom, xcb_get_atom_name(m_c, atom));
            }
        }
        for (const auto& [atom, cookie] : asked) {
            const auto reply = xcb::adopt(xcb_get_atom_name_reply(m_c, cookie, nullptr));
            if (reply)
                m_atomNames[atom] = QString::fromUtf8(xcb_get_atom_name_name(reply.get()),
                                                      xcb_get_atom_name_name_length(reply.get()));
        }
        QList<QString> names;
        names.reserve(atoms.size());
        for (const xcb_atom_t atom : atoms)
            names.append(m_atomNames.value(atom));
        return names;
    }

    // Asks for one format at a time and handles events until every transfer has ended or the
    // read's time is up. One at a time, because a program that is handing its clipboard over as
    // it exits answers only one request for each event that reaches it. False when the reader is
    // stopping or the connection broke.
    bool pump()
    {
        const Clock::time_point readDeadline = m_start + m_limits.captureDeadline;
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_c)) {
                handle(event);
                std::free(event);
            }
            if (*m_stopping || xcb_connection_has_error(m_c))
                return false;
            const Clock::time_point now = Clock::now();
            Transfer* inFlight = nullptr;
            for (Transfer& transfer : m_transfers) {
                if (!transfer.isPending())
                    continue;
                if (now >= readDeadline || (transfer.isInFlight() && now >= transfer.deadline)) {
                    transfer.state = Transfer::State::Missing;
                    transfer.bytes.clear();
                } else if (transfer.isInFlight()) {
                    inFlight = &transfer;
                }
            }
            if (!inFlight) {
                inFlight = nextPlanned(m_transfers);
                if (!inFlight)
                    return true;
                request(*inFlight);
            }
            const Clock::time_point next = std::min(readDeadline, inFlight->deadline);
            const auto wait =
                std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count() + 1;
            pollfd fds[2] = {{fileDescriptor(), POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
            if (::poll(fds, 2, int(wait)) > 0 && (fds[1].revents & POLLIN)) {
                eventfd_t ignored = 0;
                eventfd_read(m_wakeFd, &ignored);
            }
        }
    }

    void handle(xcb_generic_event_t* event)
    {
        const std::uint8_t type = event->response_type & 0x7F;
        if (m_xfixesEvent && type == m_xfixesEvent + XCB_XFIXES_SELECTION_NOTIFY) {
            ++m_ownerChanges;
        } else if (type == XCB_SELECTION_NOTIFY) {
            const auto* notify = reinterpret_cast<xcb_selection_notify_event_t*>(event);
            if (notify->requestor == m_window && m_window != XCB_NONE) {
                m_changesBeforeLastAnswer = m_ownerChanges;
                onSelectionNotify(*notify);
            }
        } else if (type == XCB_PROPERTY_NOTIFY) {
            const auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
            if (change->window == m_window && m_window != XCB_NONE &&
                change->state == XCB_PROPERTY_NEW_VALUE) {
                m_changesBeforeLastAnswer = m_ownerChanges;
                onNewChunk(change->atom);
            }
        }
    }

    Transfer* transferFor(xcb_atom_t property, xcb_atom_t target)
    {
        for (Transfer& transfer : m_transfers) {
            if (transfer.isPending() && transfer.property == property &&
                (target == XCB_ATOM_NONE || transfer.target == target))
                return &transfer;
        }
        return nullptr;
    }

    void onSelectionNotify(const xcb_selection_notify_event_t& notify)
    {
        if (notify.property == XCB_ATOM_NONE) {
            // Refused: the reply names the target it was asked for.
            for (Transfer& transfer : m_transfers) {
                if (transfer.state == Transfer::State::Requested &&
                    transfer.target == notify.target) {
                    transfer.state = Transfer::State::Missing;
                    break;
                }
            }
            return;
        }
        Transfer* transfer = transferFor(notify.property, notify.target);
        if (!transfer || transfer->state != Transfer::State::Requested)
            return;
        const auto reply = xcb::adopt(xcb_get_property_reply(
            m_c,
            xcb_get_property(m_c, 0, m_window, transfer->property, XCB_GET_PROPERTY_TYPE_ANY, 0,
                             lengthInUnits(transfer->limit)),
            nullptr));
        if (!reply) {
            transfer->state = Transfer::State::Missing;
            return;
        }
        if (reply->type == m_incr) {
            startIncremental(*transfer, *reply);
            return;
        }
        xcb_delete_property(m_c, m_window, transfer->property);
        xcb_flush(m_c);
        // Of an overlong list of formats the first ones are taken; any other format that does
        // not fit is too large.
        if (reply->bytes_after > 0 && transfer->role != FormatRole::FormatList) {
            transfer->state = Transfer::State::TooLarge;
            return;
        }
        const int length = std::min<int>(xcb_get_property_value_length(reply.get()),
                                         static_cast<int>(transfer->limit));
        if (!admit(m_transfers, *transfer, length, m_limits))
            return;
        transfer->bytes =
            QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
        transfer->state = Transfer::State::Done;
    }

    // The owner sends a large format in chunks; the size it announces is checked before any chunk
    // is asked for, and every chunk against what is left.
    void startIncremental(Transfer& transfer, const xcb_get_property_reply_t& reply)
    {
        qint64 announced = 0;
        if (xcb_get_property_value_length(&reply) >= 4)
            announced = *static_cast<const std::uint32_t*>(
                xcb_get_property_value(const_cast<xcb_get_property_reply_t*>(&reply)));
        if (transfer.role == FormatRole::FormatList ||
            !admit(m_transfers, transfer, announced, m_limits))
            transfer.state = transfer.role == FormatRole::FormatList ? Transfer::State::Missing
                                                                     : Transfer::State::TooLarge;
        else
            transfer.state = Transfer::State::Incremental;
        // Deleting the property asks for the first chunk; a refused transfer is left waiting.
        if (transfer.state == Transfer::State::Incremental) {
            xcb_delete_property(m_c, m_window, transfer.property);
            xcb_flush(m_c);
        }
    }

    void onNewChunk(xcb_atom_t property)
    {
        Transfer* transfer = transferFor(property, XCB_ATOM_NONE);
        if (!transfer || transfer->state != Transfer::State::Incremental)
            return;
        const qint64 room = transfer->limit - transfer->bytes.size();
        const auto reply = xcb::adopt(xcb_get_property_reply(
            m_c,
            xcb_get_property(m_c, 1, m_window, property, XCB_GET_PROPERTY_TYPE_ANY, 0,
                             lengthInUnits(room)),
            nullptr));
        xcb_flush(m_c);
        if (!reply) {
            transfer->state = Transfer::State::Missing;
            transfer->bytes.clear();
            return;
        }
        const int length = xcb_get_property_value_length(reply.get());
        if (length == 0) {
            transfer->state = Transfer::State::Done;
            return;
        }
        if (reply->bytes_after > 0 ||
            !admit(m_transfers, *transfer, transfer->bytes.size() + length, m_limits)) {
            transfer->state = Transfer::State::TooLarge;
            transfer->bytes.clear();
            transfer->bytes.squeeze();
            return;
        }
        transfer->bytes.append(static_cast<const char*>(xcb_get_property_value(reply.get())),
                               length);
    }

    static std::uint32_t lengthInUnits(qint64 bytes)
    {
        // One unit more than the limit, so that a property just over it shows as too large.
        return std::uint32_t(std::min<qint64>(bytes / 4 + 1, UINT32_MAX));
    }

    xcb_connection_t* m_c = nullptr;
    bool m_usable = false;
    xcb_atom_t m_clipboard = xcb::NoAtom;
    xcb_atom_t m_targets = xcb::NoAtom;
    xcb_atom_t m_incr = xcb::NoAtom;
    std::vector<xcb_atom_t> m_properties;
    std::uint8_t m_xfixesEvent = 0;
    xcb_window_t m_watcher = XCB_NONE;
    quint64 m_ownerChanges = 0;
    // The owner changes noticed before the owner's latest answer in the read under way.
    quint64 m_changesBeforeLastAnswer = 0;
    QHash<xcb_atom_t, QString> m_atomNames;

    xcb_window_t m_window = XCB_NONE;
    ReadLimits m_limits;
    Clock::time_point m_start;
    std::vector<Transfer> m_transfers;
    int m_wakeFd = -1;
    const std::atomic<bool>* m_stopping = nullptr;
};

X11SelectionReader::X11SelectionReader(std::function<void()> finished)
    : m_finished(std::move(finished)), m_connection(std::make_unique<Connection>())
{
    m_connected = m_connection->isUsable();
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_thread = std::thread([this] { run(); });
}

X11SelectionReader::~X11SelectionReader()
{
    m_stopping = true;
    wake();
    m_thread.join();
    ::close(m_wakeFd);
}

quint64 X11SelectionReader::submit(ReadScope scope, const ReadLimits& limits)
{
    quint64 id = 0;
    {
        const std::lock_guard lock(m_mutex);
        id = m_nextId++;
        m_queue.push_back({id, scope, limits});
    }
    wake();
    return id;
}

std::deque<std::pair<quint64, SelectionRead>> X11SelectionReader::takeFinished()
{
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_done, {});
}

void X11SelectionReader::wake()
{
    eventfd_write(m_wakeFd, 1);
}

void X11SelectionReader::run()
{
    while (!m_stopping) {
        std::optional<Request> next;
        {
            const std::lock_guard lock(m_mutex);
            if (!m_queue.empty()) {
                next = m_queue.front();
                m_queue.pop_front();
            }
        }
        if (next) {
            SelectionRead read =
                m_connected ? m_connection->read(next->scope, next->limits, m_wakeFd, m_stopping)
                            : SelectionRead{};
            if (m_stopping)
                return;
            {
                const std::lock_guard lock(m_mutex);
                m_done.emplace_back(next->id, std::move(read));
            }
            m_finished();
            continue;
        }
        pollfd fds[2] = {{m_wakeFd, POLLIN, 0},
                         {m_connected ? m_connection->fileDescriptor() : -1, POLLIN, 0}};
        ::poll(fds, 2, -1);
        if (fds[0].revents & POLLIN) {
            eventfd_t ignored = 0;
            eventfd_read(m_wakeFd, &ignored);
        }
        if (m_connected)
            m_connection->drainEvents();
    }
}

} // namespace veltrane::platform::linux_backend
