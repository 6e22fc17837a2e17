/*
 * Reads the formats of a selection one at a time through pipes, driven by the event loop. start()
 * queues requestNext(), which opens a pipe, passes its writing end to the control and sets a
 * notifier and a timer on the reading end's transfer. readAvailable() or timeUp() then closes that
 * transfer through endTransfer(), which calls requestNext() again. Once no planned transfer is
 * left, `finished` goes out and takeResult() collects the outcome. m_inFlight, m_readable and
 * m_timer serve just the one transfer under way.
 */
#include "platform/wayland/OfferRead.h"

#include "platform/wayland/DataControl.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace veltrane::platform::wayland {

using linux_backend::FormatRole;

OfferRead::OfferRead(DataControl& control, const QStringList& types, ReadScope scope,
                     const ReadLimits& limits, QObject* parent)
    : QObject(parent), m_control(control), m_limits(limits)
{
    const qsizetype count = std::min<qsizetype>(types.size(), linux_backend::MaxListedFormats);
    const QStringList offered = types.first(count);
    linux_backend::planTransfers(offered, scope, limits,
                                 [&](qsizetype i, FormatRole role, qint64 limit) {
                                     // This class adds transfers only here, before the first
                                     // request, so growth of the vector cannot move the element
                                     // m_inFlight points to.
                                     m_transfers.emplace_back(offered[i], role, limit);
                                     return true;
                                 });
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &OfferRead::timeUp);
}

OfferRead::~OfferRead()
{
    m_readable.reset();
    if (m_inFlight && m_inFlight->fd >= 0)
        ::close(m_inFlight->fd);
}

void OfferRead::start()
{
    m_readDeadline = Clock::now() + m_limits.captureDeadline;
    // The answer comes from the event loop even when there is nothing to ask for.
    QMetaObject::invokeMethod(this, &OfferRead::requestNext, Qt::QueuedConnection);
}

linux_backend::SelectionRead OfferRead::takeResult()
{
    return linux_backend::collect(m_transfers);
}

void OfferRead::requestNext()
{
    m_inFlight = nullptr;
    while (Transfer* next = linux_backend::nextPlanned(m_transfers)) {
        // Past the read's deadline the loop still goes through what is left, marking each transfer
        // Missing without opening a pipe, and then reports the end.
        if (Clock::now() >= m_readDeadline) {
            next->state = Transfer::State::Missing;
            continue;
        }
        int fds[2] = {-1, -1};
        // Non-blocking reads let readAvailable() drain the pipe until EAGAIN instead of waiting
        // for the owner.
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
            next->state = Transfer::State::Missing;
            continue;
        }
        const bool asked = m_control.receive(next->name, fds[1]);
        // The owner has its own copy of the writing end now; ours would keep the pipe open.
        ::close(fds[1]);
        if (!asked) {
            ::close(fds[0]);
            next->state = Transfer::State::Missing;
            continue;
        }
        next->state = Transfer::State::Requested;
        next->fd = fds[0];
        next->deadline = Clock::now() + m_limits.formatDeadline;
        m_inFlight = next;
        m_readable = std::make_unique<QSocketNotifier>(next->fd, QSocketNotifier::Read);
        connect(m_readable.get(), &QSocketNotifier::activated, this, &OfferRead::readAvailable);
        armTimer();
        return;
    }
    m_timer.stop();
    if (!m_finished) {
        m_finished = true;
        Q_EMIT finished();
    }
}

void OfferRead::readAvailable()
{
    Transfer& transfer = *m_inFlight;
    std::array<char, 65536> chunk{};
    for (;;) {
        const ssize_t got = ::read(transfer.fd, chunk.data(), chunk.size());
        if (got > 0) {
            // The size is checked before the chunk is stored: with 65536 bytes held and 100 just
            // read, admission is asked for 65636.
            if (!linux_backend::admit(m_transfers, transfer, transfer.bytes.size() + got,
                                      m_limits)) {
                endTransfer(transfer, Transfer::State::TooLarge);
                return;
            }
            transfer.bytes.append(chunk.data(), got);
        } else if (got == 0) {
            // A read of zero bytes means that no writing end is open any more, so the content is
            // complete; an owner that writes nothing gives an empty format that still counts as
            // Done.
            endTransfer(transfer, Transfer::State::Done);
            return;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return;
        } else if (errno != EINTR) {
            endTransfer(transfer, Transfer::State::Missing);
            return;
        }
    }
}

void OfferRead::timeUp()
{
    if (m_inFlight)
        endTransfer(*m_inFlight, Transfer::State::Missing);
}

void OfferRead::endTransfer(Transfer& transfer, Transfer::State state)
{
    // The notifier goes before the descriptor it watches is closed, since the next pipe may get
    // the same number.
    m_readable.reset();
    ::close(transfer.fd);
    transfer.fd = -1;
    transfer.state = state;
    if (state != Transfer::State::Done) {
        // A part of a format is of no use, so its bytes are dropped and their memory is released
        // before the next transfer starts.
        transfer.bytes.clear();
        transfer.bytes.squeeze();
    }
    requestNext();
}

void OfferRead::armTimer()
{
    // The earlier of the two deadlines counts. Rounding up keeps a remainder of 0.4 ms from
    // becoming a wait of 0, and a deadline already past gives 0 instead of a negative interval.
    const Clock::time_point due = std::min(m_readDeadline, m_inFlight->deadline);
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now());
    m_timer.start(std::max(wait, std::chrono::milliseconds(0)));
}

} // namespace veltrane::platform::wayland
