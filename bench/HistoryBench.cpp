#include "history/HistoryDatabase.h"
#include "history/StoredForm.h"

#include <QFile>
#include <QFileInfo>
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

// The number of captures after which the size of the history file is taken.
constexpr qint64 FileSizeRows = 100'000;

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

// Clipboard texts as people copy them, the same on every run: English and Russian prose, links,
// file paths, lines of code and numbers, each about `length` UTF-8 bytes long on average.
class ClipboardTexts {
public:
    explicit ClipboardTexts(qsizetype length) : m_lengths(length / 2, length * 3 / 2) {}

    QString next()
    {
        const qsizetype wanted = m_lengths(m_random);
        const int kind = std::uniform_int_distribution<int>(0, 9)(m_random);
        QString text;
        qsizetype bytes = 0;
        while (bytes < wanted) {
            const QString piece = this->piece(kind);
            bytes += piece.toUtf8().size();
            text += piece;
        }
        return text;
    }

private:
    QString pick(const QStringList& words)
    {
        return words[std::uniform_int_distribution<qsizetype>(0, words.size() - 1)(m_random)];
    }

    QString number()
    {
        return QString::number(std::uniform_int_distribution<int>(0, 99999)(m_random));
    }

    bool oneIn(int n) { return std::uniform_int_distribution<int>(1, n)(m_random) == 1; }

    // One word or item of a text of this kind, with what follows it.
    QString piece(int kind)
    {
        static const QStringList english = {
            u"the"_s,      u"of"_s,       u"and"_s,     u"to"_s,       u"in"_s,       u"is"_s,
            u"that"_s,     u"for"_s,      u"it"_s,      u"with"_s,     u"as"_s,       u"was"_s,
            u"on"_s,       u"be"_s,       u"at"_s,      u"by"_s,       u"this"_s,     u"have"_s,
            u"from"_s,     u"or"_s,       u"not"_s,     u"but"_s,      u"what"_s,     u"all"_s,
            u"were"_s,     u"when"_s,     u"we"_s,      u"there"_s,    u"can"_s,      u"an"_s,
            u"your"_s,     u"which"_s,    u"their"_s,   u"said"_s,     u"if"_s,       u"will"_s,
            u"each"_s,     u"about"_s,    u"how"_s,     u"up"_s,       u"out"_s,      u"them"_s,
            u"then"_s,     u"she"_s,      u"many"_s,    u"some"_s,     u"so"_s,       u"these"_s,
            u"would"_s,    u"other"_s,    u"into"_s,    u"has"_s,      u"more"_s,     u"her"_s,
            u"two"_s,      u"like"_s,     u"him"_s,     u"see"_s,      u"time"_s,     u"could"_s,
            u"meeting"_s,  u"tomorrow"_s, u"address"_s, u"password"_s, u"invoice"_s,  u"project"_s,
            u"release"_s,  u"version"_s,  u"please"_s,  u"thanks"_s,   u"report"_s,   u"schedule"_s,
            u"customer"_s, u"order"_s,    u"payment"_s, u"account"_s,  u"number"_s,   u"street"_s,
            u"server"_s,   u"error"_s,    u"message"_s, u"changes"_s,  u"document"_s, u"review"_s,
            u"budget"_s,   u"quarter"_s,  u"weekly"_s,  u"question"_s, u"answer"_s,   u"problem"_s,
            u"kitchen"_s,  u"window"_s,   u"garden"_s,  u"journey"_s,  u"quickly"_s,  u"zebra"_s,
        };
        static const QStringList russian = {
            u"и"_s,       u"в"_s,           u"не"_s,         u"на"_s,      u"что"_s,
            u"с"_s,       u"это"_s,         u"как"_s,        u"по"_s,      u"но"_s,
            u"из"_s,      u"у"_s,           u"за"_s,         u"от"_s,      u"для"_s,
            u"встреча"_s, u"завтра"_s,      u"адрес"_s,      u"пароль"_s,  u"счёт"_s,
            u"проект"_s,  u"версия"_s,      u"пожалуйста"_s, u"спасибо"_s, u"отчёт"_s,
            u"заказ"_s,   u"оплата"_s,      u"номер"_s,      u"улица"_s,   u"сервер"_s,
            u"ошибка"_s,  u"сообщение"_s,   u"документ"_s,   u"вопрос"_s,  u"ответ"_s,
            u"задача"_s,  u"понедельник"_s, u"квартира"_s,   u"телефон"_s, u"письмо"_s,
        };
        static const QStringList sites = {u"example.com"_s, u"docs.example.org"_s,
                                          u"shop.example.net"_s, u"news.example.ru"_s};
        static const QStringList extensions = {u"txt"_s, u"pdf"_s, u"png"_s, u"cpp"_s, u"docx"_s};
        static const QStringList calls = {u"size"_s,  u"append"_s, u"find"_s,
                                          u"close"_s, u"value"_s,  u"insert"_s};
        switch (kind) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4: {
            QString word = pick(english);
            if (oneIn(8)) {
                word[0] = word[0].toUpper();
            }
            return word + (oneIn(10) ? u". "_s : oneIn(10) ? u", "_s : u" "_s);
        }
        case 5:
            return pick(russian) + (oneIn(10) ? u", "_s : u" "_s);
        case 6:
            return u"https://%1/%2/%3-%4?id=%5 "_s.arg(pick(sites), pick(english), pick(english),
                                                       pick(english), number());
        case 7:
            return u"/home/user/%1/%2_%3.%4\n"_s.arg(pick(english), pick(english), number(),
                                                     pick(extensions));
        case 8:
            return u"    %1_%2 = %3.%4(%5);\n"_s.arg(pick(english), pick(english), pick(english),
                                                     pick(calls), number());
        default:
            return u"%1 %2, 05.03.2024, +7 912 %3\n"_s.arg(pick(english), number(), number());
        }
    }

    std::mt19937 m_random{2024};
    std::uniform_int_distribution<qsizetype> m_lengths;
};

// The size of the history file after 100 000 captures of texts of about `state.range(0)` bytes,
// each stored in a transaction of its own as the worker stores it, once the writer has closed
// the file: bytes per row, and the ratio of the file to the UTF-8 bytes of the texts. The file
// as the program leaves it may hold free pages; the size a VACUUM leaves shows how many. The
// time is that of the whole fill.
void BM_HistoryFileBytes(benchmark::State& state)
{
    double rows = 0;
    double textBytes = 0;
    double fileBytes = 0;
    double vacuumedBytes = 0;
    for (auto _ : state) {
        const QTemporaryDir dir;
        const QString path = dir.filePath(u"history"_s);
        ClipboardTexts texts(state.range(0));
        textBytes = 0;
        {
            HistoryDatabase db(path);
            db.addMissingIndexes();
            for (qint64 i = 0; i < FileSizeRows; ++i) {
                const QString text = texts.next();
                textBytes += static_cast<double>(text.toUtf8().size());
                if (!db.apply(textRow(text, When), 0)) {
                    state.SkipWithError("insert failed");
                    return;
                }
            }
            rows = static_cast<double>(db.rowIds().size());
        }
        fileBytes = static_cast<double>(QFileInfo(path).size());
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        const bool vacuumed = sqlite3_exec(db, "VACUUM", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close_v2(db);
        if (!vacuumed) {
            state.SkipWithError("VACUUM failed");
            return;
        }
        vacuumedBytes = static_cast<double>(QFileInfo(path).size());
    }
    state.counters["text_bytes_per_row"] = textBytes / rows;
    state.counters["bytes_per_row"] = fileBytes / rows;
    state.counters["ratio"] = fileBytes / textBytes;
    state.counters["vacuumed_bytes_per_row"] = vacuumedBytes / rows;
    state.counters["vacuumed_ratio"] = vacuumedBytes / textBytes;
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
BENCHMARK(BM_HistoryFileBytes)->Arg(80)->Arg(500)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_BuildTextRow)->Arg(100)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
