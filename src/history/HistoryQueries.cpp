#include "history/HistoryQueries.h"

#include <QMetaObject>

#include <atomic>
#include <span>
#include <utility>

namespace veltrane::history {

// What the id thread needs to know about requests: which one is the newest and whether the
// owner is going away. Read by running queries, so both are atomic.
struct HistoryQueries::Requests {
    std::atomic<quint64> newest{0};
    std::atomic<bool> closing{false};

    bool isCurrent(quint64 request) const
    {
        return !closing.load(std::memory_order_relaxed) &&
               newest.load(std::memory_order_relaxed) == request;
    }
};

// Lives on the id thread and owns its reading connection, which it opens at its first query
// and again while the database is not usable (the writer may not have created the table yet).
class HistoryQueries::IdSearch : public QObject {
public:
    IdSearch(QString path, std::shared_ptr<const Requests> requests)
        : m_path(std::move(path)), m_requests(std::move(requests))
    {}

    // Runs on the id thread. Skips a request that is no longer the newest; a query that a newer
    // request overtakes stops at its next step and its result is dropped.
    void run(quint64 request, const QString& typed, HistoryQueries* owner)
    {
        if (!m_requests->isCurrent(request)) {
            return;
        }
        if (!m_reader || !m_reader->isUsable()) {
            m_reader = std::make_unique<HistoryDatabase>(m_path, HistoryDatabase::Access::Read);
            m_reader->setInterruption([requests = m_requests, &current = m_current] {
                return !requests->isCurrent(current);
            });
        }
        m_current = request;
        const std::vector<qint64> found =
            typed.isEmpty() ? m_reader->rowIds() : m_reader->searchIds(typed);
        if (!m_requests->isCurrent(request)) {
            return;
        }
        QList<qint64> ids(found.begin(), found.end());
        QMetaObject::invokeMethod(
            owner, [owner, request, ids = std::move(ids)] { owner->deliver(request, ids); },
            Qt::QueuedConnection);
    }

private:
    const QString m_path;
    const std::shared_ptr<const Requests> m_requests;
    std::unique_ptr<HistoryDatabase> m_reader;
    quint64 m_current = 0;
};

HistoryQueries::HistoryQueries(const QString& databasePath, QObject* parent)
    : QObject(parent), m_path(databasePath), m_requests(std::make_shared<Requests>()),
      m_search(std::make_unique<IdSearch>(databasePath, m_requests))
{
    m_search->moveToThread(&m_thread);
    m_thread.start();
}

HistoryQueries::~HistoryQueries()
{
    m_requests->closing.store(true);
    m_thread.quit();
    m_thread.wait();
    m_search.reset();
}

void HistoryQueries::requestIds(const QString& typed)
{
    const quint64 request = m_requests->newest.load() + 1;
    m_requests->newest.store(request);
    IdSearch* search = m_search.get();
    QMetaObject::invokeMethod(
        search, [search, request, typed, owner = this] { search->run(request, typed, owner); },
        Qt::QueuedConnection);
}

void HistoryQueries::deliver(quint64 request, const QList<qint64>& ids)
{
    if (request == m_requests->newest.load()) {
        Q_EMIT idsReady(ids);
    }
}

std::vector<HistoryEntry> HistoryQueries::rows(const QList<qint64>& ids)
{
    if (!m_rowReader || !m_rowReader->isUsable()) {
        m_rowReader = std::make_unique<HistoryDatabase>(m_path, HistoryDatabase::Access::Read);
    }
    return m_rowReader->rows(
        std::span<const qint64>(ids.constData(), static_cast<std::size_t>(ids.size())));
}

} // namespace veltrane::history
