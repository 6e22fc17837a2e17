#pragma once

#include "history/HistoryDatabase.h"
#include "history/StoredForm.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QThread>

#include <memory>
#include <vector>

namespace veltrane::history {

// The history browser's queries. Id lists are computed off the user-interface thread on a reading
// connection of their own; the few rows a page shows are read on the caller's thread through a
// second reading connection, so they never wait for a long search.
class HistoryQueries : public QObject {
    Q_OBJECT

public:
    explicit HistoryQueries(const QString& databasePath, QObject* parent = nullptr);
    // Stops a running id query at its next step and waits for its thread to end; an answer still
    // on its way is dropped.
    ~HistoryQueries() override;

    HistoryQueries(const HistoryQueries&) = delete;
    HistoryQueries& operator=(const HistoryQueries&) = delete;

    // The ids of every row (`typed` empty) or of the rows the search for `typed` finds (see
    // `searchTerm`), ascending. The answer comes with `idsReady` on this object's thread; an
    // answer that a newer request overtook is never delivered, and a query that a newer request
    // overtakes while it runs is stopped.
    void requestIds(const QString& typed);
    // The rows with these ids in this order; ids without a row are left out.
    std::vector<HistoryEntry> rows(const QList<qint64>& ids);

Q_SIGNALS:
    void idsReady(const QList<qint64>& ids);

private:
    struct Requests;
    class IdSearch;

    void deliver(quint64 request, const QList<qint64>& ids);

    const QString m_path;
    const std::shared_ptr<Requests> m_requests;
    QThread m_thread;
    std::unique_ptr<IdSearch> m_search;
    std::unique_ptr<HistoryDatabase> m_rowReader;
};

} // namespace veltrane::history
