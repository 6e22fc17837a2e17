#pragma once

#include "history/HistoryDatabase.h"
#include "history/StoredForm.h"
#include "history/ThreadNotice.h"

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace veltrane::history {

// The history browser's queries. Id lists are computed off the user-interface thread on a reading
// connection of their own; the few rows a page shows are read on the caller's thread through a
// second reading connection, so they never wait for a long search.
//
// The id thread takes only the newest request: one that arrives while another runs stops the
// running query at its next step.
class HistoryQueries : public QObject {
    Q_OBJECT

public:
    explicit HistoryQueries(const QString& databasePath, QObject* parent = nullptr);
    // Closes, see `close`.
    ~HistoryQueries() override;

    HistoryQueries(const HistoryQueries&) = delete;
    HistoryQueries& operator=(const HistoryQueries&) = delete;

    // The ids of every row (`typed` empty) or of the rows the search for `typed` finds (see
    // `searchTerm`), ascending. The answer comes with `idsReady` on this object's thread; an
    // answer that a newer request overtook is never delivered.
    void requestIds(const QString& typed);
    // The rows with these ids in this order; ids without a row are left out.
    std::vector<HistoryEntry> rows(const QList<qint64>& ids);

    // Stops a running id query at its next step, waits for its thread to end and closes both
    // reading connections, so the database file can be moved. An answer still on its way is
    // dropped; later requests get no answer and no rows.
    void close();

Q_SIGNALS:
    void idsReady(const QList<qint64>& ids);

private:
    struct Request {
        quint64 number = 0;
        QString typed;
    };
    struct Answer {
        quint64 number = 0;
        QList<qint64> ids;
    };

    void run();
    bool isOvertaken(quint64 request) const;
    void deliver();

    const QString m_path;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    // The newest request, until the id thread takes it.
    std::optional<Request> m_pending;
    // The answer to the newest request, until this object's thread takes it.
    std::optional<Answer> m_answer;
    bool m_closing = false;
    // The number of the newest request, and whether the object is going away, for the running
    // query to look at without the mutex.
    std::atomic<quint64> m_newest{0};
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;

    // The id thread tells this object's thread about an answer through it.
    ThreadNotice m_answered{this};

    std::unique_ptr<HistoryDatabase> m_rowReader;
};

} // namespace veltrane::history
