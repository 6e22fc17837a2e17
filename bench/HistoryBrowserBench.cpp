#include "history/HistoryDatabase.h"
#include "history/HistoryQueries.h"
#include "history/StoredForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

using namespace Qt::StringLiterals;
using namespace veltrane::history;

namespace {

const QDateTime When(QDate(2024, 3, 5), QTime(14, 3, 9));

// Raised whenever the texts or the database layout change, so that no stale file is reused.
constexpr int FixtureVersion = 2;

// Words of a few syllables, Latin and Cyrillic, from which the texts are made; a word occurs in
// about one text in a few hundred.
QStringList vocabulary()
{
    const QStringList latin = {u"ka"_s,  u"lo"_s, u"mi"_s,  u"ne"_s, u"ru"_s, u"sta"_s,
                               u"ver"_s, u"ti"_s, u"pol"_s, u"an"_s, u"es"_s, u"gu"_s};
    const QStringList cyrillic = {u"ра"_s, u"мо"_s, u"ни"_s, u"ке"_s, u"сту"_s, u"вер"_s};
    QStringList words;
    for (const QString& a : latin) {
        for (const QString& b : latin) {
            for (const QString& c : latin) {
                words.append(a + b + c);
            }
        }
    }
    for (const QString& a : cyrillic) {
        for (const QString& b : cyrillic) {
            for (const QString& c : latin) {
                words.append(a + b + c);
            }
        }
    }
    return words;
}

// The database files, one per row count, made once and kept in the build folder: filling a
// million rows with their index takes a while.
QString fixture(qint64 rows)
{
    const QString folder = QStringLiteral(VELTRANE_BENCH_FIXTURES);
    const QString path = u"%1/history-%2-v%3"_s.arg(folder).arg(rows).arg(FixtureVersion);
    if (QFile::exists(path)) {
        return path;
    }
    QDir().mkpath(folder);
    const QString partial = path + u".partial"_s;
    for (const QString& suffix : {QString(), u"-wal"_s, u"-shm"_s}) {
        QFile::remove(partial + suffix);
    }
    std::fprintf(stderr, "making %lld rows in %s\n", static_cast<long long>(rows),
                 QFile::encodeName(path).constData());
    {
        // The table, its indexes and triggers as the program makes them.
        HistoryDatabase create(partial);
        create.addMissingIndexes();
    }
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(partial).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO History (Date, Bufer, TypeBufer, Length, LowerText) "
                       "VALUES (?1, ?2, ?3, ?4, ?5)",
                       -1, &insert, nullptr);
    const QStringList words = vocabulary();
    std::mt19937 random(42);
    std::uniform_int_distribution<qsizetype> pickWord(0, words.size() - 1);
    std::uniform_int_distribution<int> wordCount(3, 14);
    bool filled = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (qint64 i = 1; filled && i <= rows; ++i) {
        QStringList parts{u"Entry %1:"_s.arg(i)};
        for (int w = wordCount(random); w > 0; --w) {
            parts.append(words[pickWord(random)]);
        }
        QString text = parts.join(u' ');
        if (i % 7 == 0) {
            text = u"He said \"%1\"\r\nThen left."_s.arg(text.toUpper());
        }
        const NewRow row = i % 10 == 0
                               ? fileRow({u"/home/user/Documents/"_s + parts.join(u'_')}, When)
                               : textRow(text, When);
        const auto bind = [insert](int index, const std::optional<QString>& value) {
            if (!value) {
                sqlite3_bind_null(insert, index);
                return;
            }
            const QByteArray utf8 = value->toUtf8();
            sqlite3_bind_text64(insert, index, utf8.constData(),
                                static_cast<sqlite3_uint64>(utf8.size()), SQLITE_TRANSIENT,
                                SQLITE_UTF8);
        };
        bind(1, row.date);
        bind(2, row.storedText);
        bind(3, row.kind);
        bind(4, row.length);
        bind(5, row.lowerText);
        filled = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    filled = filled && sqlite3_exec(db, "COMMIT; PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr,
                                    nullptr) == SQLITE_OK;
    sqlite3_close_v2(db);
    if (!filled || !QFile::rename(partial, path)) {
        std::fprintf(stderr, "cannot make %s\n", QFile::encodeName(path).constData());
        std::exit(EXIT_FAILURE);
    }
    return path;
}

// Asks `queries` for the ids of `typed` and waits for the answer, as the browser's window does.
QList<qint64> ids(HistoryQueries& queries, const QString& typed)
{
    QList<qint64> answer;
    QEventLoop loop;
    const QMetaObject::Connection connection = QObject::connect(
        &queries, &HistoryQueries::idsReady, &loop, [&](const QList<qint64>& found) {
            answer = found;
            loop.quit();
        });
    queries.requestIds(typed);
    loop.exec();
    QObject::disconnect(connection);
    return answer;
}

void idList(benchmark::State& state, const QString& typed)
{
    const qint64 rows = state.range(0);
    HistoryQueries queries(fixture(rows));
    qsizetype found = 0;
    for (auto _ : state) {
        const QList<qint64> answer = ids(queries, typed);
        found = answer.size();
        benchmark::DoNotOptimize(answer.constData());
    }
    state.counters["found"] = static_cast<double>(found);
    if (typed.isEmpty() && found != rows) {
        state.SkipWithError("wrong row count");
    }
}

// Opening the browser: the ids of every row, from the request to the answer on this thread.
void BM_BrowserOpen(benchmark::State& state)
{
    idList(state, QString());
}

// A search through the index: a number that a few rows hold.
void BM_BrowserSearchRare(benchmark::State& state)
{
    idList(state, u"Entry 4242"_s);
}

// A search through the index for a word in about one row of three hundred.
void BM_BrowserSearchWord(benchmark::State& state)
{
    idList(state, u"verlomi"_s);
}

// A search through the index with wildcards between its runs.
void BM_BrowserSearchPattern(benchmark::State& state)
{
    idList(state, u"sta%ver_ti"_s);
}

// Terms too short for the index scan every row.
void BM_BrowserSearchOneCharacter(benchmark::State& state)
{
    idList(state, u"ж"_s);
}

void BM_BrowserSearchTwoCharacters(benchmark::State& state)
{
    idList(state, u"zq"_s);
}

// The six rows of a page, read on this thread.
void BM_BrowserPage(benchmark::State& state)
{
    const qint64 rows = state.range(0);
    HistoryQueries queries(fixture(rows));
    std::mt19937_64 random(7);
    std::uniform_int_distribution<qint64> first(1, rows - 5);
    for (auto _ : state) {
        const qint64 p = first(random);
        const std::vector<HistoryEntry> page = queries.rows({p, p + 1, p + 2, p + 3, p + 4, p + 5});
        benchmark::DoNotOptimize(page.data());
    }
}

std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// What the browser keeps of a view of every row: the heap that the id list holds once the query
// is done, per row.
void BM_BrowserIdViewMemory(benchmark::State& state)
{
    const qint64 rows = state.range(0);
    HistoryDatabase db(fixture(rows), HistoryDatabase::Access::Read);
    std::size_t held = 0;
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        const QList<qint64> view = db.rowIds();
        held = heapInUse() - before;
        benchmark::DoNotOptimize(view.constData());
        if (view.size() != rows) {
            state.SkipWithError("wrong row count");
        }
    }
    state.counters["bytes_per_row"] = static_cast<double>(held) / static_cast<double>(rows);
}

void sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->UseRealTime()->Unit(
        benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_BrowserOpen)->Apply(sizes);
BENCHMARK(BM_BrowserSearchRare)->Apply(sizes);
BENCHMARK(BM_BrowserSearchWord)->Apply(sizes);
BENCHMARK(BM_BrowserSearchPattern)->Apply(sizes);
BENCHMARK(BM_BrowserSearchOneCharacter)->Apply(sizes);
BENCHMARK(BM_BrowserSearchTwoCharacters)->Apply(sizes);
BENCHMARK(BM_BrowserPage)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BrowserIdViewMemory)->Arg(1'000'000)->Iterations(3)->Unit(benchmark::kMillisecond);

// The answers of the id queries arrive through the event loop.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
