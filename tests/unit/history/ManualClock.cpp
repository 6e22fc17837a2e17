/*
 * Gives the worker a time that moves only when a test calls advance, and records and signals each
 * of its waits so that a test thread can follow its loop.
 */
#include "ManualClock.h"

namespace veltrane::history::testing {

WorkerClock::TimePoint ManualClock::now() const
{
    return TimePoint(TimePoint::duration(m_ticks.load()));
}

void ManualClock::waitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                            TimePoint due) const
{
    {
        // The lock covers just the count and the due time and ends before the sleep, so a test can
        // read both while the worker waits.
        const std::lock_guard own(m_mutex);
        ++m_waits;
        m_lastDue = due;
    }
    m_waited.notify_all();
    wake.wait_for(lock, std::chrono::milliseconds(1));
}

void ManualClock::advance(std::chrono::milliseconds step)
{
    m_ticks.fetch_add(std::chrono::duration_cast<TimePoint::duration>(step).count());
}

quint64 ManualClock::waits() const
{
    const std::lock_guard own(m_mutex);
    return m_waits;
}

bool ManualClock::awaitWaits(quint64 count) const
{
    std::unique_lock own(m_mutex);
    return m_waited.wait_for(own, std::chrono::seconds(30), [&] { return m_waits >= count; });
}

WorkerClock::TimePoint ManualClock::lastDue() const
{
    const std::lock_guard own(m_mutex);
    return m_lastDue;
}

} // namespace veltrane::history::testing
