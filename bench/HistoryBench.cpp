#include "history/HistoryDatabase.h"
#include "history/StoredForm.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <vector>

using namespace Qt::StringLiterals;
using namespace veltrane::history;

namespace {

const QDateTime When(QDate(2024, 3, 5), QTime(14, 3, 9));

constexpr int InsertIterations = 2000;

// Database files filled once per size, in a temporary folder that lives as long as the program;
// every benchmark and iteration reuses them.
class Databases {
public:
    static Databases& instance()
    {
        static Databases databases;
        return databases;
    }

    // A file of `rows` rows that no benchmark writes to.
    QString filled(qint64 rows)
    {
        auto found = m_filled.find(rows);
        if (found == m_filled.end()) {
            const QString path = m_dir.filePath(u"filled-%1"_s.arg(rows));
            fill(path, rows);
            found = m_filled.emplace(rows, path).first;
        }
        return found->second;
    }

    // A copy of that file of its own for a benchmark that writes, made at its first use.
    QString copy(qint64 rows, const QString& name)
    {
        const QString path = m_dir.filePath(u"%1-%2"_s.arg(name).arg(rows));
        if (!QFile::exists(path)) {
            QFile::copy(filled(rows), path);
        }
        return path;
    }

private:
    // The table as the program creates it, then `rows` distinct text rows in one transaction.
    // The search index is then merged, so that the inserts measure their own cost rather than
    // the merging of what the bulk fill left behind, which the first few hundred would pay.
    static void fill(const QString& path, qint64 rows)
    {
        {
            HistoryDatabase create(path);
            create.addMissingIndexes();
        }
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        const QByteArray sql =
            u"BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            u"INSERT INTO History (Date, Bufer, TypeBufer, Length, LowerText) "
            u"SELECT '05.03.2024 14:03:09', t, 'CF_TEXT', length(t), lower(t) FROM "
            u"(SELECT 'Clipboard entry ' || i || ': Some Mixed-Case Text of a usual length' AS t "
            u"FROM n); COMMIT; INSERT INTO HistorySearch (HistorySearch) VALUES ('optimize'); "
            u"PRAGMA wal_checkpoint(TRUNCATE);"_s.arg(rows)
                .toUtf8();
        const bool filled =
            sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close_v2(db);
        if (!filled) {
            std::fprintf(stderr, "cannot fill %s\n", QFile::encodeName(path).constData());
            std::exit(EXIT_FAILURE);
        }
    }

    QTemporaryDir m_dir;
    std::map<qint64, QString> m_filled;
};

// One capture's insert with its duplicate rule and trimming, as the worker runs it. Below the
// limit nothing is trimmed; at the limit every insert deletes the oldest row.
void insert(benchmark::State& state, bool atLimit)
{
    const qint64 rows = state.range(0);
    HistoryDatabase db(Databases::instance().copy(rows, atLimit ? u"at-limit"_s : u"below"_s));
    const int limit = static_cast<int>(atLimit ? rows : rows * 10);

    // The rows are built before timing: the worker receives them ready.
    static qint64 serial = 0;
    std::vector<HistoryStatement> statements;
    for (benchmark::IterationCount i = 0; i < state.max_iterations; ++i) {
        statements.emplace_back(textRow(u"Benchmark entry %1 copied again"_s.arg(++serial), When));
    }
    // The first write after opening counts the rows once; that is not part of an insert.
    db.apply(textRow(u"Warm-up %1"_s.arg(++serial), When), limit);

    std::size_t next = 0;
    for (auto _ : state) {
        if (!db.apply(statements[next++], limit)) {
            state.SkipWithError("insert failed");
            break;
        }
    }
    state.counters["rows_after"] = static_cast<double>(db.rowIds().size());
}

void BM_HistoryInsertBelowLimit(benchmark::State& state)
{
    insert(state, false);
}

void BM_HistoryInsertAtLimit(benchmark::State& state)
{
    insert(state, true);
}

// What the browser reads when it opens or refreshes: the ids of every row.
void BM_HistoryRowIds(benchmark::State& state)
{
    const qint64 rows = state.range(0);
    HistoryDatabase db(Databases::instance().filled(rows), HistoryDatabase::Access::Read);
    for (auto _ : state) {
        QList<qint64> ids = db.rowIds();
        benchmark::DoNotOptimize(ids.constData());
        if (static_cast<qint64>(ids.size()) != rows) {
            state.SkipWithError("wrong row count");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// A search typed into the browser: a LIKE scan of LowerText over every row.
void BM_HistorySearchIds(benchmark::State& state)
{
    HistoryDatabase db(Databases::instance().filled(state.range(0)), HistoryDatabase::Access::Read);
    qsizetype matches = 0;
    for (auto _ : state) {
        QList<qint64> ids = db.searchIds(u"ENTRY 4242"_s);
        benchmark::DoNotOptimize(ids.constData());
        matches = ids.size();
    }
    state.counters["matches"] = static_cast<double>(matches);
}

// One row by id, as the browser fetches the six it shows.
void BM_HistoryRow(benchmark::State& state)
{
    const qint64 rows = state.range(0);
    HistoryDatabase db(Databases::instance().filled(rows), HistoryDatabase::Access::Read);
    std::mt19937_64 random(7);
    std::uniform_int_distribution<qint64> ids(1, rows);
    for (auto _ : state) {
        std::optional<HistoryEntry> entry = db.row(ids(random));
        benchmark::DoNotOptimize(entry);
    }
}

// Building a capture's row on the user-interface thread: stored form, count, lower case.
void BM_BuildTextRow(benchmark::State& state)
{
    QString text;
    while (text.size() < state.range(0)) {
        text += u"Line with \"quotes\" and ПРИВЕТ\r\n"_s;
    }
    text.truncate(static_cast<qsizetype>(state.range(0)));
    for (auto _ : state) {
        NewRow row = textRow(text, When);
        benchmark::DoNotOptimize(row);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
}

// Inserts at each table size, repeated so the spread between runs shows.
void insertSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(1'000)
        ->Arg(100'000)
        ->Arg(1'000'000)
        ->Iterations(InsertIterations)
        ->Repetitions(3)
        ->DisplayAggregatesOnly()
        ->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK(BM_HistoryInsertBelowLimit)->Apply(insertSizes);
BENCHMARK(BM_HistoryInsertAtLimit)->Apply(insertSizes);
BENCHMARK(BM_HistoryRowIds)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistorySearchIds)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryRow)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildTextRow)->Arg(100)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
