/*
 * Runs a history search on a thread of its own and hands the output over in pieces. The thread
 * appends to m_output under m_mutex and posts m_notice, which leads to the wake callback; the
 * consumer checks isReady() and takes bytes with read(), which makes room for a thread waiting in
 * deliver(). Stopping, on destruction or when the history closes, ends the search early and joins
 * the thread.
 */
#include "control/HistorySearchBody.h"

#include "control/EntryOutput.h"
#include "history/HistoryDatabase.h"
#include "history/HistoryWorker.h"

#include <algorithm>
#include <vector>

namespace veltrane::control {
namespace {

// Rows read in one transaction.
constexpr qsizetype RowsAtOnce = 64;

} // namespace

HistorySearchBody::HistorySearchBody(history::HistoryWorker& history, HistorySearch search)
{
    // With m_notice as the context, the callback runs in the thread m_notice lives in, not in the
    // searching one.
    QObject::connect(&m_notice, &history::ThreadNotice::ready, &m_notice, [this] {
        if (m_wake)
            m_wake();
    });
    // The history's writer closes last, so that it folds its log back into the database file.
    QObject::connect(&history, &history::HistoryWorker::closing, &m_notice, [this] { stop(); });
    m_thread = std::thread(
        [this, path = history.databasePath(), search = std::move(search)] { run(path, search); });
}

HistorySearchBody::~HistorySearchBody()
{
    stop();
}

void HistorySearchBody::stop()
{
    {
        const std::lock_guard lock(m_mutex);
        // Set under the mutex so that deliver() cannot miss it between testing its condition and
        // going to sleep.
        m_stopping = true;
    }
    m_taken.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void HistorySearchBody::run(const QString& databasePath, const HistorySearch& search)
{
    {
        history::HistoryDatabase database(databasePath, history::HistoryDatabase::Access::Read);
        database.setInterruption([this] { return m_stopping.load(); });
        const QList<qint64> ids = database.searchIds(search.typed);
        const qsizetype count = search.limit > 0 ? std::min(search.limit, ids.size()) : ids.size();
        bool first = true;
        for (qsizetype done = 0; done < count && !m_stopping; done += RowsAtOnce) {
            std::vector<qint64> newestFirst;
            // Takes ids from the end of the list: with 100 ids and a limit of 70, the first batch
            // covers indexes 99 down to 36 and the second 35 down to 30.
            for (qsizetype i = done; i < std::min(count, done + RowsAtOnce); ++i)
                newestFirst.push_back(ids[ids.size() - 1 - i]);
            QByteArray output;
            for (const history::HistoryEntry& row : database.rows(newestFirst)) {
                output += search.json ? jsonArrayItem(rowJson(row), first) : rowLine(row);
                first = false;
            }
            deliver(output);
        }
        // A search stopped early still ends its array, for a reader that is still there.
        const std::lock_guard lock(m_mutex);
        if (search.json)
            m_output += jsonArrayEnd(first);
        // Set under the same lock as the end of the array, so a reader cannot see a finished
        // search whose last bytes are still to come.
        m_finished = true;
    }
    m_notice.post();
}

void HistorySearchBody::deliver(const QByteArray& output)
{
    {
        std::unique_lock lock(m_mutex);
        // The size is tested before the batch is added, so m_output can pass ReadAheadBytes by one
        // batch.
        m_taken.wait(lock, [this] { return m_stopping || m_output.size() < ReadAheadBytes; });
        m_output += output;
    }
    m_notice.post();
}

QByteArray HistorySearchBody::read(qsizetype maxBytes)
{
    QByteArray piece;
    {
        const std::lock_guard lock(m_mutex);
        piece = m_output.first(std::min(maxBytes, m_output.size()));
        m_output.remove(0, piece.size());
    }
    m_taken.notify_all();
    return piece;
}

// True without output only once the search has finished, so an empty read() after it means the
// end.
bool HistorySearchBody::isReady() const
{
    const std::lock_guard lock(m_mutex);
    return !m_output.isEmpty() || m_finished;
}

void HistorySearchBody::setWake(std::function<void()> wake)
{
    m_wake = std::move(wake);
}

} // namespace veltrane::control
