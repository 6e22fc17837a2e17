#pragma once

#include "history/HistoryDatabase.h"
#include "history/StoredForm.h"
#include "history/ThreadNotice.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace veltrane::history {

// The time the worker measures due times by: the steady clock in the program; tests move a
// clock of their own by hand.
class WorkerClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~WorkerClock() = default;
    virtual TimePoint now() const = 0;
    // Waits on `wake`, with `lock` held on entry and on return, until `due` may have come or
    // `wake` is notified. Returning early is harmless: the worker looks at the time again.
    virtual void waitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                           TimePoint due) const = 0;
};

// Writes the history on one long-lived thread, which owns the writing connection to the
// database. Statements wait in a queue and run strictly in the order they were submitted, each
// no earlier than `StatementDelay` after its submission; each is followed by the duplicate rule
// and trimming (see `HistoryDatabase::apply`). The user-interface thread only queues.
//
// Reads use a second connection of their own: with WAL it sees every committed write and never
// waits for the worker's writes. A mutex makes it usable from any thread, one call at a time.
class HistoryWorker : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds StatementDelay{500};

    // Starts the thread, which opens (creating) the database at `databasePath` and then adds the
    // indexes it lacks (see `HistoryDatabase::addMissingIndexes`). A limit of 0 or less keeps
    // every row. Without `clock` the worker uses the steady clock.
    HistoryWorker(const QString& databasePath, int historyLimit,
                  std::shared_ptr<const WorkerClock> clock = nullptr, QObject* parent = nullptr);
    // Closes, see `close`.
    ~HistoryWorker() override;

    HistoryWorker(const HistoryWorker&) = delete;
    HistoryWorker& operator=(const HistoryWorker&) = delete;

    const QString& databasePath() const { return m_path; }

    // Whether the database could be opened; waits until the thread has tried. When it could
    // not, every statement is dropped and every read is empty until the worker is gone.
    bool isUsable();

    // Queues `statement` and returns at once. Dropped after `close` and when the database is not
    // usable.
    void submit(HistoryStatement statement);
    // Takes effect from the next statement on; any thread may call it at any time.
    void setHistoryLimit(int historyLimit);

    // Runs every statement submitted so far at once, skipping what is left of their delays, and
    // returns when they are done.
    void flush();
    // Runs what is still queued at once, closes the database and ends the thread. Afterwards
    // nothing touches the database: submits are dropped, reads are empty.
    void close();

    // Queries of the committed state; see `HistoryDatabase`. Empty when a query fails.
    QList<qint64> rowIds();
    QList<qint64> searchIds(QStringView typed);
    std::optional<HistoryEntry> row(qint64 id);
    std::vector<HistoryEntry> allRows();
    std::vector<HistoryEntry> search(QStringView typed);

Q_SIGNALS:
    // The table may have changed. Emitted by the event loop of the thread that created the
    // worker, after the worker has run every statement that was due and stored at least one;
    // a burst of statements gives one signal.
    void changed();
    // `close` has begun: other connections to the database are to close now, so that the
    // writer's closing is the last and folds the WAL back into the file.
    void closing();

private:
    enum class OpenState { Opening, Usable, Unusable };

    struct Pending {
        HistoryStatement statement;
        WorkerClock::TimePoint due;
        quint64 number = 0;
    };

    void run();
    bool isDue(const Pending& pending) const;
    bool waitUntilOpened();
    template <typename Query> auto read(Query query);

    const QString m_path;
    const std::shared_ptr<const WorkerClock> m_clock;
    std::atomic<int> m_historyLimit;

    std::mutex m_mutex;
    // The worker waits on it for statements, flushes, the close and due times.
    std::condition_variable m_wake;
    // Callers wait on it for the opening and for flushed statements.
    std::condition_variable m_progress;
    std::deque<Pending> m_queue;
    quint64 m_submitted = 0;
    quint64 m_finished = 0;
    // Statements numbered up to here skip the rest of their delay.
    quint64 m_urgentUpTo = 0;
    OpenState m_openState = OpenState::Opening;
    bool m_closed = false;
    // Set with `m_closed`; read without the mutex while the indexes are built.
    std::atomic<bool> m_closeRequested{false};
    std::thread m_thread;

    // The worker thread tells the owner's event loop about stored statements through it.
    ThreadNotice m_stored{this};

    std::mutex m_readMutex;
    std::unique_ptr<HistoryDatabase> m_reader;
    bool m_readerClosed = false;
};

} // namespace veltrane::history
