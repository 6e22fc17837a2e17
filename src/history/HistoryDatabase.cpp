#include "history/HistoryDatabase.h"

#include "history/SearchIndex.h"

#include <QByteArray>
#include <QFile>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <new>
#include <type_traits>
#include <utility>

using namespace Qt::StringLiterals;

namespace veltrane::history {

namespace {

constexpr const char* CreateTable = "CREATE TABLE History (id INTEGER PRIMARY KEY, Date TEXT, "
                                    "Bufer TEXT, TypeBufer TEXT, Length TEXT, LowerText TEXT)";

// An index of the ids alone, so that listing every id reads a few pages instead of the whole
// table.
constexpr const char* CreateIdIndex = "CREATE INDEX IF NOT EXISTS HistoryIds ON History (id)";

// The trigram index of LowerText (see SearchIndex.h) and the triggers that keep it in step with
// every write to History, by this program or any other. The index reads the texts from History
// and stores only its own terms; the History table stays as older copies know it. It keeps which
// rows hold each trigram and not where (detail=none): a third of the size of an index with the
// positions, which the searches do not need.
constexpr std::array<const char*, 4> SearchIndexParts{
    "CREATE VIRTUAL TABLE HistorySearch USING fts5(LowerText, content='History', "
    "content_rowid='id', tokenize='trigram case_sensitive 0', columnsize=0, detail=none)",
    "CREATE TRIGGER HistorySearchInsert AFTER INSERT ON History BEGIN "
    "INSERT INTO HistorySearch (rowid, LowerText) VALUES (new.id, new.LowerText); END",
    "CREATE TRIGGER HistorySearchDelete AFTER DELETE ON History BEGIN "
    "INSERT INTO HistorySearch (HistorySearch, rowid, LowerText) "
    "VALUES ('delete', old.id, old.LowerText); END",
    "CREATE TRIGGER HistorySearchUpdate AFTER UPDATE OF id, LowerText ON History BEGIN "
    "INSERT INTO HistorySearch (HistorySearch, rowid, LowerText) "
    "VALUES ('delete', old.id, old.LowerText); "
    "INSERT INTO HistorySearch (rowid, LowerText) VALUES (new.id, new.LowerText); END"};
constexpr const char* FillSearchIndex =
    "INSERT INTO HistorySearch (HistorySearch) VALUES ('rebuild')";

// Removes what a partial index may have left before it is made anew.
constexpr const char* DropSearchIndex = "DROP TRIGGER IF EXISTS HistorySearchInsert;"
                                        "DROP TRIGGER IF EXISTS HistorySearchDelete;"
                                        "DROP TRIGGER IF EXISTS HistorySearchUpdate;"
                                        "DROP TABLE IF EXISTS HistorySearch;";

// The index is only trusted together with all of its triggers.
constexpr const char* CountSearchIndexParts =
    "SELECT count(*) FROM sqlite_master WHERE (type = 'table' AND name = 'HistorySearch') OR "
    "(type = 'trigger' AND name IN "
    "('HistorySearchInsert', 'HistorySearchDelete', 'HistorySearchUpdate'))";
// The parts as this version makes them: SQLite keeps each statement as it was written, so an
// index made with other options, or a trigger of other steps, does not count.
constexpr const char* CountCurrentSearchIndexParts =
    "SELECT count(*) FROM sqlite_master WHERE sql IN (?1, ?2, ?3, ?4)";

// The searches through the index: the full-text query ?1 gives the candidates, and the LIKE
// pattern ?2 decides among them exactly as the scan would.
constexpr const char* IndexedIds =
    "SELECT id FROM History WHERE id IN (SELECT rowid FROM HistorySearch WHERE HistorySearch "
    "MATCH ?1) AND LowerText LIKE ?2 ORDER BY id";
constexpr const char* IndexedRows =
    "SELECT id, Date, Bufer, TypeBufer, Length FROM History WHERE id IN (SELECT rowid FROM "
    "HistorySearch WHERE HistorySearch MATCH ?1) AND LowerText LIKE ?2 ORDER BY id";

// Listing every id row by row costs a step per row; an aggregate that appends each id to a list
// bound as a pointer (of this type) walks the id index in one step.
constexpr const char* IdListType = "veltrane-id-list";
constexpr const char* CollectAllIds = "SELECT collect_id(?1, id) FROM History";

// How long a statement waits for a lock held by another process before it fails.
constexpr int BusyTimeoutMs = 2000;

constexpr mode_t OwnerOnly = S_IRUSR | S_IWUSR;

// How many virtual machine steps a query runs between two looks at its interruption check.
constexpr int StepsBetweenChecks = 1000;

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

// Resets a statement and clears its values when its use ends, so that no read transaction stays
// open between calls and no text is kept alive.
class Use {
public:
    explicit Use(sqlite3_stmt* statement) : m_statement(statement) {}
    ~Use()
    {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

private:
    sqlite3_stmt* m_statement;
};

// The files SQLite keeps beside the database.
constexpr std::array<const char*, 3> CompanionSuffixes{"-wal", "-shm", "-journal"};

// Opens an existing or new file without following a link and without waiting on a FIFO; true
// when it is a regular file, which is then made owner-only. The mode is set explicitly because
// open() applies the umask and leaves an existing file's mode alone; a file of another owner
// cannot be changed and is then used as it is.
bool isOwnerOnlyRegularFile(const QByteArray& name, int create)
{
    const int fd =
        ::open(name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | create, OwnerOnly);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (regular) {
        static_cast<void>(::fchmod(fd, OwnerOnly));
    }
    ::close(fd);
    return regular;
}

// The database and the files SQLite keeps beside it must be regular files: a link in their
// place would have the history written wherever it points, and a FIFO would block the opening.
// For the writer the database is created when missing and every file made owner-only; SQLite
// gives the files it creates later the mode of the database file.
bool prepareRegularFiles(const QString& path, HistoryDatabase::Access access)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    for (const char* suffix : CompanionSuffixes) {
        if (::lstat((name + suffix).constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
            return false;
        }
    }
    if (access == HistoryDatabase::Access::Read) {
        return ::lstat(name.constData(), &info) == 0 && S_ISREG(info.st_mode);
    }
    if (!isOwnerOnlyRegularFile(name, O_CREAT)) {
        return false;
    }
    for (const char* suffix : CompanionSuffixes) {
        const QByteArray companion = name + suffix;
        if (::lstat(companion.constData(), &info) == 0 && !isOwnerOnlyRegularFile(companion, 0)) {
            return false;
        }
    }
    return true;
}

bool bindBytes(sqlite3_stmt* statement, int index, const QByteArray& utf8)
{
    return sqlite3_bind_text64(statement, index, utf8.constData(),
                               static_cast<sqlite3_uint64>(utf8.size()), SQLITE_TRANSIENT,
                               SQLITE_UTF8) == SQLITE_OK;
}

bool bindText(sqlite3_stmt* statement, int index, const QString& value)
{
    return bindBytes(statement, index, value.toUtf8());
}

bool bindOptionalText(sqlite3_stmt* statement, int index, const std::optional<QString>& value)
{
    if (!value) {
        return sqlite3_bind_null(statement, index) == SQLITE_OK;
    }
    return bindText(statement, index, *value);
}

bool bindId(sqlite3_stmt* statement, int index, qint64 id)
{
    return sqlite3_bind_int64(statement, index, id) == SQLITE_OK;
}

QByteArray columnBytes(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return QByteArray(text, sqlite3_column_bytes(statement, column));
}

QString columnText(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
}

std::optional<QString> columnOptionalText(sqlite3_stmt* statement, int column)
{
    if (sqlite3_column_type(statement, column) == SQLITE_NULL) {
        return std::nullopt;
    }
    return columnText(statement, column);
}

// Runs a statement that returns no rows.
bool execute(sqlite3_stmt* statement)
{
    const Use use(statement);
    return sqlite3_step(statement) == SQLITE_DONE;
}

void collectId(sqlite3_context* context, int, sqlite3_value** values)
{
    auto* ids = static_cast<QList<qint64>*>(sqlite3_value_pointer(values[0], IdListType));
    if (!ids) {
        sqlite3_result_error(context, "collect_id without a list", -1);
        return;
    }
    try {
        ids->push_back(sqlite3_value_int64(values[1]));
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(context);
    }
}

void endCollecting(sqlite3_context* context)
{
    sqlite3_result_null(context);
}

qint64 readId(sqlite3_stmt* query)
{
    return sqlite3_column_int64(query, 0);
}

HistoryEntry readEntry(sqlite3_stmt* query)
{
    return {sqlite3_column_int64(query, 0), columnText(query, 1), columnText(query, 2),
            columnText(query, 3), columnOptionalText(query, 4)};
}

// Every row of a query as `read` makes it, and the step that ended it: SQLITE_DONE when all rows
// were read.
template <typename List, typename Read> std::pair<List, int> collect(sqlite3_stmt* query, Read read)
{
    std::pair<List, int> result{{}, SQLITE_ROW};
    while ((result.second = sqlite3_step(query)) == SQLITE_ROW) {
        result.first.push_back(read(query));
    }
    return result;
}

} // namespace

struct HistoryDatabase::Connection {
    std::unique_ptr<sqlite3, ConnectionCloser> db;

    Statement begin;
    Statement commit;
    Statement rollback;
    Statement insertRow;
    Statement updateRow;
    Statement deleteRow;
    Statement newestTwo;
    Statement trimOldest;
    Statement countRows;

    Statement allIds;
    Statement matchingIds;
    Statement allRows;
    Statement matchingRows;
    Statement oneRow;
    Statement beginRead;
    Statement endRead;
    // Prepared at the first search that can use the index, once the index exists; none until
    // then.
    Statement indexedIds;
    Statement indexedRows;

    std::function<bool()> interrupted;

    // The number of rows, kept up to date from each write's change count so that trimming never
    // has to count; none until it is first needed and after a failure left it uncertain.
    std::optional<qint64> rowCount;
    bool usable = false;

    bool open(const QString& path, Access access);
    bool run(const char* sql) const;
    Statement prepare(const char* sql) const;
    qint64 changes() const { return sqlite3_changes64(db.get()); }

    bool runStatement(const HistoryStatement& statement);
    bool removeRepeatedRow();
    bool trim(int historyLimit);
    std::optional<qint64> countAll();
    std::optional<qint64> knownRowCount();

    bool hasSearchIndex() const;
    bool hasCurrentSearchIndex() const;
    bool addMissingIndexes() const;
    bool applyInTransaction(const HistoryStatement& statement, int historyLimit,
                            bool withoutSearchIndex);

    std::optional<HistoryEntry> one(qint64 id);
    template <typename List, typename Read> List all(sqlite3_stmt* query, Read read);
    template <typename List, typename Read>
    List matching(QStringView typed, sqlite3_stmt* scan, Statement& indexed, const char* indexedSql,
                  Read read);
};

bool HistoryDatabase::Connection::run(const char* sql) const
{
    return sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

Statement HistoryDatabase::Connection::prepare(const char* sql) const
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    return Statement(statement);
}

bool HistoryDatabase::Connection::open(const QString& path, Access access)
{
    if (!prepareRegularFiles(path, access)) {
        return false;
    }
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW |
                      (access == Access::Write ? SQLITE_OPEN_CREATE : 0);
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
    db.reset(raw);
    if (opened != SQLITE_OK) {
        return false;
    }
    sqlite3_busy_timeout(db.get(), BusyTimeoutMs);

    if (access == Access::Write) {
        // Table names are compared in lower case; reading the schema also tells whether the
        // file is a database at all.
        bool hasTable = false;
        {
            const Statement findTable = prepare("SELECT count(*) FROM sqlite_master WHERE "
                                                "type = 'table' AND lower(name) = 'history'");
            if (!findTable || sqlite3_step(findTable.get()) != SQLITE_ROW) {
                return false;
            }
            hasTable = sqlite3_column_int64(findTable.get(), 0) > 0;
        }
        if (!hasTable && !run(CreateTable)) {
            return false;
        }
        // Readers then never wait for the writer. Without WAL (a file system that cannot share
        // memory) the database still works, so a refusal is not an error.
        run("PRAGMA journal_mode = WAL");
        // With WAL this keeps the database consistent after a crash; only a power loss may
        // cost the last few commits.
        run("PRAGMA synchronous = NORMAL");

        begin = prepare("BEGIN IMMEDIATE");
        commit = prepare("COMMIT");
        rollback = prepare("ROLLBACK");
        insertRow = prepare("INSERT INTO History (Date, Bufer, TypeBufer, Length, LowerText) "
                            "VALUES (?1, ?2, ?3, ?4, ?5)");
        updateRow = prepare("UPDATE History SET Bufer = ?1, Length = ?2, LowerText = ?3 "
                            "WHERE id = ?4");
        deleteRow = prepare("DELETE FROM History WHERE id = ?1");
        newestTwo = prepare("SELECT id, Bufer FROM History ORDER BY id DESC LIMIT 2");
        // Deletes the ?1 oldest rows: those below the id that is ?1 rows from the oldest.
        trimOldest = prepare("DELETE FROM History WHERE id < "
                             "(SELECT id FROM History ORDER BY id LIMIT 1 OFFSET ?1)");
        if (!begin || !commit || !rollback || !insertRow || !updateRow || !deleteRow ||
            !newestTwo || !trimOldest) {
            return false;
        }
    } else {
        run("PRAGMA query_only = 1");
        // Reads through a memory map skip copying every page they touch; listing a million ids
        // takes a fifth less time.
        run("PRAGMA mmap_size = 2147418112");
    }

    sqlite3_create_function_v2(db.get(), "collect_id", 2, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr,
                               nullptr, collectId, endCollecting, nullptr);
    countRows = prepare("SELECT count(*) FROM History");
    allIds = prepare(CollectAllIds);
    matchingIds = prepare("SELECT id FROM History WHERE LowerText LIKE ?1 ORDER BY id");
    allRows = prepare("SELECT id, Date, Bufer, TypeBufer, Length FROM History ORDER BY id");
    matchingRows = prepare("SELECT id, Date, Bufer, TypeBufer, Length FROM History "
                           "WHERE LowerText LIKE ?1 ORDER BY id");
    oneRow = prepare("SELECT id, Date, Bufer, TypeBufer, Length FROM History WHERE id = ?1");
    beginRead = prepare("BEGIN");
    endRead = prepare("COMMIT");
    return countRows && allIds && matchingIds && allRows && matchingRows && oneRow && beginRead &&
           endRead;
}

bool HistoryDatabase::Connection::runStatement(const HistoryStatement& statement)
{
    return std::visit(
        [this](const auto& values) {
            using Kind = std::decay_t<decltype(values)>;
            if constexpr (std::is_same_v<Kind, NewRow>) {
                sqlite3_stmt* insert = insertRow.get();
                const Use use(insert);
                if (!bindText(insert, 1, values.date) || !bindText(insert, 2, values.storedText) ||
                    !bindText(insert, 3, values.kind) ||
                    !bindOptionalText(insert, 4, values.length) ||
                    !bindText(insert, 5, values.lowerText) || sqlite3_step(insert) != SQLITE_DONE) {
                    return false;
                }
                if (rowCount) {
                    *rowCount += changes();
                }
                return true;
            } else if constexpr (std::is_same_v<Kind, EditedRow>) {
                sqlite3_stmt* update = updateRow.get();
                const Use use(update);
                return bindText(update, 1, values.storedText) &&
                       bindText(update, 2, values.length) &&
                       bindText(update, 3, values.lowerText) && bindId(update, 4, values.id) &&
                       sqlite3_step(update) == SQLITE_DONE;
            } else {
                sqlite3_stmt* remove = deleteRow.get();
                const Use use(remove);
                if (!bindId(remove, 1, values.id) || sqlite3_step(remove) != SQLITE_DONE) {
                    return false;
                }
                if (rowCount) {
                    *rowCount -= changes();
                }
                return true;
            }
        },
        statement);
}

bool HistoryDatabase::Connection::removeRepeatedRow()
{
    qint64 olderId = 0;
    {
        sqlite3_stmt* query = newestTwo.get();
        const Use use(query);
        const int first = sqlite3_step(query);
        if (first != SQLITE_ROW) {
            return first == SQLITE_DONE;
        }
        const QByteArray newest = columnBytes(query, 1);
        const int second = sqlite3_step(query);
        if (second == SQLITE_DONE) {
            return true;
        }
        if (second != SQLITE_ROW) {
            return false;
        }
        if (columnBytes(query, 1) != newest) {
            return true;
        }
        olderId = sqlite3_column_int64(query, 0);
    }
    sqlite3_stmt* remove = deleteRow.get();
    const Use use(remove);
    if (!bindId(remove, 1, olderId) || sqlite3_step(remove) != SQLITE_DONE) {
        return false;
    }
    if (rowCount) {
        *rowCount -= changes();
    }
    return true;
}

std::optional<qint64> HistoryDatabase::Connection::countAll()
{
    sqlite3_stmt* query = countRows.get();
    const Use use(query);
    if (sqlite3_step(query) != SQLITE_ROW) {
        return std::nullopt;
    }
    return sqlite3_column_int64(query, 0);
}

std::optional<qint64> HistoryDatabase::Connection::knownRowCount()
{
    if (!rowCount) {
        rowCount = countAll();
    }
    return rowCount;
}

bool HistoryDatabase::Connection::trim(int historyLimit)
{
    if (historyLimit <= 0) {
        return true;
    }
    const std::optional<qint64> count = knownRowCount();
    if (!count) {
        return false;
    }
    const qint64 excess = *count - historyLimit;
    if (excess <= 0) {
        return true;
    }
    sqlite3_stmt* remove = trimOldest.get();
    const Use use(remove);
    if (!bindId(remove, 1, excess) || sqlite3_step(remove) != SQLITE_DONE) {
        return false;
    }
    *rowCount -= changes();
    return true;
}

// Whether the index and all of its triggers are there, made by this version or an older one:
// the searches can use either.
bool HistoryDatabase::Connection::hasSearchIndex() const
{
    const Statement count = prepare(CountSearchIndexParts);
    return count && sqlite3_step(count.get()) == SQLITE_ROW &&
           sqlite3_column_int64(count.get(), 0) == std::ssize(SearchIndexParts);
}

// Whether every part is there exactly as this version makes it.
bool HistoryDatabase::Connection::hasCurrentSearchIndex() const
{
    const Statement count = prepare(CountCurrentSearchIndexParts);
    if (!count) {
        return false;
    }
    int index = 0;
    for (const char* part : SearchIndexParts) {
        if (sqlite3_bind_text(count.get(), ++index, part, -1, SQLITE_STATIC) != SQLITE_OK) {
            return false;
        }
    }
    return sqlite3_step(count.get()) == SQLITE_ROW &&
           sqlite3_column_int64(count.get(), 0) == std::ssize(SearchIndexParts);
}

// A search index that is missing, incomplete or made otherwise is made anew with its triggers
// and filled in one transaction, so no reader ever sees it incomplete, and a build that fails or
// is interrupted leaves the database as it was.
bool HistoryDatabase::Connection::addMissingIndexes() const
{
    if (!run(CreateIdIndex)) {
        return false;
    }
    if (hasCurrentSearchIndex()) {
        return true;
    }
    if (!run("BEGIN IMMEDIATE")) {
        return false;
    }
    const bool made = run(DropSearchIndex) &&
                      std::all_of(SearchIndexParts.begin(), SearchIndexParts.end(),
                                  [this](const char* part) { return run(part); }) &&
                      run(FillSearchIndex) && run("COMMIT");
    if (!made) {
        run("ROLLBACK");
    }
    return made;
}

// Runs `statement`, the duplicate rule and trimming in one transaction, see `apply`; first
// drops the search index when `withoutSearchIndex` is set.
bool HistoryDatabase::Connection::applyInTransaction(const HistoryStatement& statement,
                                                     int historyLimit, bool withoutSearchIndex)
{
    if (!execute(begin.get())) {
        return false;
    }
    if ((withoutSearchIndex && !run(DropSearchIndex)) || !runStatement(statement)) {
        execute(rollback.get());
        return false;
    }
    if (!removeRepeatedRow() || !trim(historyLimit)) {
        rowCount.reset();
    }
    if (!execute(commit.get())) {
        execute(rollback.get());
        rowCount.reset();
        return false;
    }
    return true;
}

std::optional<HistoryEntry> HistoryDatabase::Connection::one(qint64 id)
{
    sqlite3_stmt* query = oneRow.get();
    const Use use(query);
    if (!bindId(query, 1, id) || sqlite3_step(query) != SQLITE_ROW) {
        return std::nullopt;
    }
    return readEntry(query);
}

// Every row of `query`; none when it fails.
template <typename List, typename Read>
List HistoryDatabase::Connection::all(sqlite3_stmt* query, Read read)
{
    auto [rows, step] = collect<List>(query, read);
    if (step != SQLITE_DONE) {
        rows.clear();
    }
    return rows;
}

// The rows whose LowerText is like the search term of `typed`, through the index when it can
// narrow the search and exists, else by the `scan`. A search the interruption check stopped
// gives none.
template <typename List, typename Read>
List HistoryDatabase::Connection::matching(QStringView typed, sqlite3_stmt* scan,
                                           Statement& indexed, const char* indexedSql, Read read)
{
    const QString term = searchTerm(typed);
    const QByteArray pattern = (u"%"_s + term + u"%"_s).toUtf8();
    if (const std::optional<QByteArray> candidates = trigramQuery(term)) {
        if (!indexed && hasSearchIndex()) {
            indexed = prepare(indexedSql);
        }
        if (indexed) {
            int step = SQLITE_ERROR;
            {
                sqlite3_stmt* query = indexed.get();
                const Use use(query);
                if (bindBytes(query, 1, *candidates) && bindBytes(query, 2, pattern)) {
                    auto [rows, last] = collect<List>(query, read);
                    step = last;
                    if (step == SQLITE_DONE) {
                        return rows;
                    }
                }
            }
            if (step == SQLITE_INTERRUPT) {
                return {};
            }
            // The index went away or is damaged; it is looked for again at the next search,
            // and the scan gives the same rows.
            indexed.reset();
        }
    }
    const Use use(scan);
    if (!bindBytes(scan, 1, pattern)) {
        return {};
    }
    auto [rows, step] = collect<List>(scan, read);
    if (step != SQLITE_DONE) {
        rows.clear();
    }
    return rows;
}

HistoryDatabase::HistoryDatabase(const QString& path, Access access)
    : m_connection(std::make_unique<Connection>())
{
    m_connection->usable = m_connection->open(path, access);
    if (!m_connection->usable) {
        m_connection = std::make_unique<Connection>();
    }
}

HistoryDatabase::~HistoryDatabase()
{
    // The writer folds the log into the database file before it lets go, even while a reading
    // connection keeps the log open: a copy of the file alone (a move of the data folder) then
    // holds every row.
    if (m_connection->usable && m_connection->begin) {
        m_connection->run("PRAGMA wal_checkpoint(TRUNCATE)");
    }
}

bool HistoryDatabase::isUsable() const
{
    return m_connection->usable;
}

bool HistoryDatabase::addMissingIndexes()
{
    const Connection& c = *m_connection;
    return c.usable && c.begin && c.addMissingIndexes();
}

bool HistoryDatabase::apply(const HistoryStatement& statement, int historyLimit)
{
    Connection& c = *m_connection;
    if (!c.usable || !c.begin) {
        return false;
    }
    // A damaged search index refuses every write, and the history must go on: a statement that
    // fails while the index exists runs once more with the index dropped in its transaction.
    // When it then succeeds the index is gone, and the next opening builds it anew; when it fails
    // again the index stays as it was.
    return c.applyInTransaction(statement, historyLimit, false) ||
           (c.hasSearchIndex() && c.applyInTransaction(statement, historyLimit, true));
}

void HistoryDatabase::setInterruption(std::function<bool()> interrupted)
{
    Connection& c = *m_connection;
    c.interrupted = std::move(interrupted);
    if (!c.db) {
        return;
    }
    if (!c.interrupted) {
        sqlite3_progress_handler(c.db.get(), 0, nullptr, nullptr);
        return;
    }
    sqlite3_progress_handler(
        c.db.get(), StepsBetweenChecks,
        [](void* connection) -> int {
            return static_cast<Connection*>(connection)->interrupted() ? 1 : 0;
        },
        &c);
}

QList<qint64> HistoryDatabase::rowIds()
{
    Connection& c = *m_connection;
    if (!c.usable) {
        return {};
    }
    // Counting walks the id index's pages without decoding its entries; with the room made
    // beforehand the list never moves while it fills.
    const std::optional<qint64> count = c.countAll();
    if (!count) {
        return {};
    }
    QList<qint64> ids;
    ids.reserve(*count);
    sqlite3_stmt* query = c.allIds.get();
    const Use use(query);
    if (sqlite3_bind_pointer(query, 1, &ids, IdListType, nullptr) != SQLITE_OK ||
        sqlite3_step(query) != SQLITE_ROW) {
        return {};
    }
    // Both the table and the id index hold the ids in ascending order; this only guards that.
    if (!std::is_sorted(ids.begin(), ids.end())) {
        std::sort(ids.begin(), ids.end());
    }
    return ids;
}

QList<qint64> HistoryDatabase::searchIds(QStringView typed)
{
    Connection& c = *m_connection;
    if (!c.usable) {
        return {};
    }
    return c.matching<QList<qint64>>(typed, c.matchingIds.get(), c.indexedIds, IndexedIds, readId);
}

std::optional<HistoryEntry> HistoryDatabase::row(qint64 id)
{
    Connection& c = *m_connection;
    if (!c.usable) {
        return std::nullopt;
    }
    return c.one(id);
}

std::vector<HistoryEntry> HistoryDatabase::rows(std::span<const qint64> ids)
{
    Connection& c = *m_connection;
    std::vector<HistoryEntry> found;
    if (!c.usable || !execute(c.beginRead.get())) {
        return found;
    }
    found.reserve(ids.size());
    for (const qint64 id : ids) {
        if (std::optional<HistoryEntry> entry = c.one(id)) {
            found.push_back(std::move(*entry));
        }
    }
    execute(c.endRead.get());
    return found;
}

std::vector<HistoryEntry> HistoryDatabase::allRows()
{
    Connection& c = *m_connection;
    if (!c.usable) {
        return {};
    }
    const Use use(c.allRows.get());
    return c.all<std::vector<HistoryEntry>>(c.allRows.get(), readEntry);
}

std::vector<HistoryEntry> HistoryDatabase::search(QStringView typed)
{
    Connection& c = *m_connection;
    if (!c.usable) {
        return {};
    }
    return c.matching<std::vector<HistoryEntry>>(typed, c.matchingRows.get(), c.indexedRows,
                                                 IndexedRows, readEntry);
}

} // namespace veltrane::history
