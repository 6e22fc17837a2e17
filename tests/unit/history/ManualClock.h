#pragma once

#include "history/HistoryWorker.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace veltrane::history::testing {

// A worker clock that moves only when the test moves it. The worker's waits on it return after
// a moment of real time, so the worker notices each move without being told.
class ManualClock final : public WorkerClock {
public:
    TimePoint now() const override;
    void waitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                   TimePoint due) const override;

    void advance(std::chrono::milliseconds step);
    // How often the worker has begun to wait; each wait follows a look at the queue.
    quint64 waits() const;
    // Blocks until the worker has begun `count` waits in all; false if that does not happen
    // within a generous safety limit.
    bool awaitWaits(quint64 count) const;
    // The due time of the last wait.
    TimePoint lastDue() const;

private:
    std::atomic<TimePoint::rep> m_ticks{1'000'000'000};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_waited;
    mutable quint64 m_waits = 0;
    mutable TimePoint m_lastDue;
};

} // namespace veltrane::history::testing
