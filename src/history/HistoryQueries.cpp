/*
 * Answers id queries on a thread of its own and reads single rows on the caller's thread. A
 * request gets the next number and replaces whatever waits in one slot guarded by the mutex; the
 * thread takes it, queries without the mutex and leaves the ids in a second slot, which a queued
 * notice makes this object's thread empty and emit. The number is compared with the newest during
 * the query, before storing and before emitting, so an overtaken answer is dropped at whichever
 * stage it has reached.
 */
#include "history/HistoryQueries.h"

#include <span>
#include <utility>

namespace veltrane::history {

HistoryQueries::HistoryQueries(const QString& databasePath, QObject* parent)
    : QObject(parent), m_path(databasePath)
{
    connect(&m_answered, &ThreadNotice::ready, this, &HistoryQueries::deliver);
    m_thread = std::thread([this] { run(); });
}

HistoryQueries::~HistoryQueries()
{
    close();
}

void HistoryQueries::close()
{
    // Set before waiting for the mutex, so a running query can stop early and the join below is
    // short.
    m_stopping.store(true);
    {
        const std::lock_guard lock(m_mutex);
        m_closing = true;
        m_answer.reset();
        m_wake.notify_all();
    }
    if (m_thread.joinable()) {
        m_thread.join();
    }
    m_rowReader.reset();
}

void HistoryQueries::requestIds(const QString& typed)
{
    const std::lock_guard lock(m_mutex);
    const quint64 number = m_newest.load() + 1;
    m_newest.store(number);
    // Overwrites a request not yet taken: of requests 4, 5 and 6 made while 3 runs, only 6 is
    // queried.
    m_pending = Request{number, typed};
    m_answer.reset();
    m_wake.notify_all();
}

bool HistoryQueries::isOvertaken(quint64 request) const
{
    return m_stopping.load(std::memory_order_relaxed) ||
           m_newest.load(std::memory_order_relaxed) != request;
}

// The id thread. Its reading connection is opened at the first request, and again while the
// database is not usable: the writer may not have made the table yet.
void HistoryQueries::run()
{
    quint64 running = 0;
    std::unique_ptr<HistoryDatabase> reader;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_closing || m_pending; });
        if (m_closing) {
            break;
        }
        const Request request = std::move(*m_pending);
        m_pending.reset();
        lock.unlock();

        if (!reader || !reader->isUsable()) {
            reader = std::make_unique<HistoryDatabase>(m_path, HistoryDatabase::Access::Read);
            reader->setInterruption([this, &running] { return isOvertaken(running); });
        }
        // Must be set before the query: the interruption check reads this variable by reference,
        // and with the previous number it would stop the new query as overtaken.
        running = request.number;
        QList<qint64> ids =
            request.typed.isEmpty() ? reader->rowIds() : reader->searchIds(request.typed);

        lock.lock();
        // An interrupted query returns an empty list, which looks like a search without matches;
        // this check keeps it from being stored. `requestIds` raises the number under the same
        // mutex, so none can slip in between.
        if (!isOvertaken(request.number)) {
            m_answer = Answer{request.number, std::move(ids)};
            m_answered.post();
        }
    }
    lock.unlock();
    reader.reset();
}

void HistoryQueries::deliver()
{
    std::optional<Answer> answer;
    {
        const std::lock_guard lock(m_mutex);
        answer.swap(m_answer);
    }
    if (answer && answer->number == m_newest.load()) {
        Q_EMIT idsReady(answer->ids);
    }
}

std::vector<HistoryEntry> HistoryQueries::rows(const QList<qint64>& ids)
{
    if (m_stopping.load()) {
        return {};
    }
    if (!m_rowReader || !m_rowReader->isUsable()) {
        m_rowReader = std::make_unique<HistoryDatabase>(m_path, HistoryDatabase::Access::Read);
    }
    return m_rowReader->rows(
        std::span<const qint64>(ids.constData(), static_cast<std::size_t>(ids.size())));
}

} // namespace veltrane::history
