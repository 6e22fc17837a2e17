/*
 * Runs history writes from a queue on one thread and lets callers read through a second
 * connection. A submitted statement gets a due time and a number; the thread takes the front one
 * once it is due, urgent or the worker is closing, applies it without the mutex and raises
 * `m_finished`, on which `flush` waits. One mutex guards the queue, the numbers and the open
 * state, another the reader. A read that needs a new reader first waits for the writer's opening,
 * because that creates the table.
 */
#include "history/HistoryWorker.h"

#include <algorithm>
#include <utility>

namespace veltrane::history {

namespace {

class SteadyClock final : public WorkerClock {
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
    void waitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                   TimePoint due) const override
    {
        wake.wait_until(lock, due);
    }
};

} // namespace

HistoryWorker::HistoryWorker(const QString& databasePath, int historyLimit,
                             std::shared_ptr<const WorkerClock> clock, QObject* parent)
    : QObject(parent), m_path(databasePath),
      m_clock(clock ? std::move(clock) : std::make_shared<SteadyClock>()),
      m_historyLimit(historyLimit)
{
    connect(&m_stored, &ThreadNotice::ready, this, &HistoryWorker::changed);
    m_thread = std::thread([this] { run(); });
}

HistoryWorker::~HistoryWorker()
{
    close();
}

bool HistoryWorker::isUsable()
{
    return waitUntilOpened();
}

void HistoryWorker::submit(HistoryStatement statement)
{
    const std::lock_guard lock(m_mutex);
    // While the database is still opening, statements are queued; `run` drops them if the opening
    // fails.
    if (m_closed || m_openState == OpenState::Unusable) {
        return;
    }
    // Read under the lock, so due times ascend in queue order.
    const WorkerClock::TimePoint due = m_clock->now() + StatementDelay;
    const bool wasEmpty = m_queue.empty();
    m_queue.push_back({std::move(statement), due, ++m_submitted});
    // Only a new front changes what the thread waits for. Behind another statement the due time is
    // no earlier, so the thread need not wake.
    if (wasEmpty) {
        m_wake.notify_all();
    }
}

void HistoryWorker::setHistoryLimit(int historyLimit)
{
    m_historyLimit.store(historyLimit);
}

void HistoryWorker::flush()
{
    std::unique_lock lock(m_mutex);
    const quint64 target = m_submitted;
    // With 7 submitted and 4 finished, 5 to 7 become urgent and the wait ends at 7; a statement 8
    // submitted meanwhile keeps its delay. With nothing outstanding the wait ends at once.
    m_urgentUpTo = std::max(m_urgentUpTo, target);
    m_wake.notify_all();
    m_progress.wait(lock, [&] { return m_finished >= target; });
}

void HistoryWorker::close()
{
    if (!m_closed)
        Q_EMIT closing();
    // The reader goes first, so that the writer is the last connection: closing it folds the
    // WAL back into the database file and removes the -wal and -shm files.
    {
        // Taking this mutex waits for a read in progress; the flag then keeps later reads from
        // opening a new reader.
        const std::lock_guard lock(m_readMutex);
        m_reader.reset();
        m_readerClosed = true;
    }
    m_closeRequested.store(true);
    {
        const std::lock_guard lock(m_mutex);
        m_closed = true;
        m_wake.notify_all();
    }
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

bool HistoryWorker::isDue(const Pending& pending) const
{
    // Closing makes every statement due, so `run` empties the queue before it ends.
    return m_closed || pending.number <= m_urgentUpTo || m_clock->now() >= pending.due;
}

void HistoryWorker::run()
{
    auto database = std::make_unique<HistoryDatabase>(m_path);
    std::unique_lock lock(m_mutex);
    if (database->isUsable()) {
        m_openState = OpenState::Usable;
    } else {
        m_openState = OpenState::Unusable;
        // Counts the dropped statements as finished; a `flush` waiting for them would otherwise
        // never return.
        m_finished = m_submitted;
        m_queue.clear();
    }
    m_progress.notify_all();
    if (m_openState == OpenState::Usable) {
        lock.unlock();
        // Before the first statement, so that every row is indexed by the triggers; closing
        // stops a long build.
        database->setInterruption([this] { return m_closeRequested.load(); });
        database->addMissingIndexes();
        // Removed before the statements run: after a close the check answers true and could stop
        // the writes still queued.
        database->setInterruption(nullptr);
        lock.lock();
    }

    bool storedSinceSignal = false;
    for (;;) {
        if (!m_queue.empty() && isDue(m_queue.front())) {
            Pending next = std::move(m_queue.front());
            m_queue.pop_front();
            const int historyLimit = m_historyLimit.load();
            lock.unlock();
            const bool stored = database->apply(next.statement, historyLimit);
            lock.lock();
            // Raised whether or not the statement was stored, so `flush` also returns after a
            // failure.
            m_finished = next.number;
            storedSinceSignal = storedSinceSignal || stored;
            m_progress.notify_all();
            continue;
        }
        // Reached only when no statement is due, because the branch above loops back. It stands
        // before the exit below, so writes made while closing are posted too.
        if (storedSinceSignal) {
            storedSinceSignal = false;
            m_stored.post();
        }
        if (m_queue.empty()) {
            if (m_closed) {
                break;
            }
            // No predicate is needed: the loop looks at everything again after any wake-up, and
            // the lock is held from those checks into the wait, so no notification is missed.
            m_wake.wait(lock);
        } else {
            m_clock->waitUntil(m_wake, lock, m_queue.front().due);
        }
    }
    lock.unlock();
    database.reset();
}

bool HistoryWorker::waitUntilOpened()
{
    std::unique_lock lock(m_mutex);
    m_progress.wait(lock, [this] { return m_openState != OpenState::Opening; });
    return m_openState == OpenState::Usable;
}

// The result type follows from the query, and its default value, an empty list or optional, is the
// answer when the reader is closed or the database is unusable.
template <typename Query> auto HistoryWorker::read(Query query)
{
    using Result = decltype(query(std::declval<HistoryDatabase&>()));
    const std::lock_guard lock(m_readMutex);
    if (m_readerClosed) {
        return Result{};
    }
    if (!m_reader || !m_reader->isUsable()) {
        // This waits with `m_readMutex` held, which cannot deadlock because the worker thread
        // never takes that mutex.
        if (!waitUntilOpened()) {
            return Result{};
        }
        m_reader = std::make_unique<HistoryDatabase>(m_path, HistoryDatabase::Access::Read);
    }
    return query(*m_reader);
}

QList<qint64> HistoryWorker::rowIds()
{
    return read([](HistoryDatabase& db) { return db.rowIds(); });
}

QList<qint64> HistoryWorker::searchIds(QStringView typed)
{
    return read([typed](HistoryDatabase& db) { return db.searchIds(typed); });
}

std::optional<HistoryEntry> HistoryWorker::row(qint64 id)
{
    return read([id](HistoryDatabase& db) { return db.row(id); });
}

std::vector<HistoryEntry> HistoryWorker::allRows()
{
    return read([](HistoryDatabase& db) { return db.allRows(); });
}

std::vector<HistoryEntry> HistoryWorker::search(QStringView typed)
{
    return read([typed](HistoryDatabase& db) { return db.search(typed); });
}

} // namespace veltrane::history
