#pragma once

#include "history/StoredForm.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace veltrane::history {

// The SQLite database "history" with its one table, History. One object is one connection and is
// used by one thread at a time.
//
// The writing connection creates the file (owner-only, 0600) and the table when they are missing,
// switches the database to WAL journal mode and runs the statements of the history worker. A
// reading connection only queries; with WAL it reads the last committed state while the writer
// works, without waiting for it.
//
// Every cost of a write is independent of the number of rows: the duplicate rule looks at the two
// newest rows only, and trimming deletes the oldest rows beyond the limit by one bounded query.
//
// Beside the table the database has an index of the ids, for listing them, and a trigram index
// of LowerText with triggers that keep it in step, for searching (SearchIndex.h). Searches give
// exactly the rows of a plain LIKE scan, with or without the indexes.
class HistoryDatabase {
public:
    enum class Access { Write, Read };

    // Opens the database at `path`. A database that cannot be opened, is not a database or (for
    // reading) has no History table is not usable: every write is skipped and every query gives
    // an empty result.
    explicit HistoryDatabase(const QString& path, Access access = Access::Write);
    ~HistoryDatabase();

    HistoryDatabase(const HistoryDatabase&) = delete;
    HistoryDatabase& operator=(const HistoryDatabase&) = delete;

    bool isUsable() const;

    // Writing connection: adds the indexes that a database made by an older copy lacks, and
    // makes the search index anew when an older copy made it otherwise. Filling them takes about
    // a second per hundred thousand rows, so the history worker does it on its thread after
    // opening; an interrupted build leaves the database as it was, to be tried at the next
    // opening. True when both indexes are there as this version makes them.
    bool addMissingIndexes();

    // A check that SQLite asks every few thousand steps while a query runs; when it answers
    // true, the query stops and gives an empty result.
    void setInterruption(std::function<bool()> interrupted);

    // Runs `statement`, then the duplicate rule (when the two newest rows have the same Bufer,
    // the older one is deleted), then trims the table to its newest `historyLimit` rows (a limit
    // of 0 or less keeps every row), all in one transaction. A step that fails ends the work:
    // a failed statement leaves the table as it was, and a failure after it keeps the statement
    // but skips what follows. True when the statement was stored.
    bool apply(const HistoryStatement& statement, int historyLimit);

    // The ids of all rows, ascending.
    QList<qint64> rowIds();
    // The ids of the rows whose LowerText contains the search term made of `typed` (the search
    // box's text, see `searchTerm`), ascending.
    QList<qint64> searchIds(QStringView typed);
    // One row; none when there is no row with that id.
    std::optional<HistoryEntry> row(qint64 id);
    // The rows with these ids in this order, read in one transaction; ids without a row are
    // left out.
    std::vector<HistoryEntry> rows(std::span<const qint64> ids);
    // All rows, ascending id.
    std::vector<HistoryEntry> allRows();
    // The rows matching `typed` as in `searchIds`, ascending id.
    std::vector<HistoryEntry> search(QStringView typed);

private:
    struct Connection;
    std::unique_ptr<Connection> m_connection;
};

} // namespace veltrane::history
