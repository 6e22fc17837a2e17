/*
 * Checks the worker that queues history statements, runs each one after a delay and reports
 * changes by a signal. Most tests hand it a manual clock, so time moves only when the test
 * advances it, and flush, close or destruction run what is still queued without waiting. Results
 * are read in two ways: through the worker's own read calls, and by raw SQL on the file, which
 * shows what has really been stored. Signals reach the receiver on the test's thread, so tests
 * have to wait for them before looking at what the slots recorded.
 */
#include "history/HistoryWorker.h"

#include "../common/QtApplicationEnvironment.h"
#include "ManualClock.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace veltrane::history;
using veltrane::test::waitFor;
using namespace veltrane::history::testing;

namespace {

// The worker's signal needs an event loop on the receiving thread.
[[maybe_unused]] auto* const qtApplication =
    ::testing::AddGlobalTestEnvironment(new veltrane::test::QtApplicationEnvironment);

// For tests that need something in the file before the worker opens it, such as an old row or a
// trigger.
const QString CreateStatement = u"CREATE TABLE History (id INTEGER PRIMARY KEY, Date TEXT, "
                                u"Bufer TEXT, TypeBufer TEXT, Length TEXT, LowerText TEXT)"_s;
const QDateTime When(QDate(2024, 3, 5), QTime(14, 3, 9));

// A text row with the fixed date, so that tests on order and timing differ just in the text.
HistoryStatement text(const QString& value)
{
    return textRow(value, When);
}

// Each test has its own directory and clock. The worker is a local of the test body, so it is
// destroyed, and its queue run, before the directory is removed.
class HistoryWorkerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path() const { return m_dir.filePath(u"history"_s); }
    // Reads the file by raw SQL and not through the worker, so it also works after the worker has
    // been closed or destroyed.
    QStringList storedBufers() const
    {
        return queryColumn(path(), u"SELECT Bufer FROM History ORDER BY id"_s);
    }
    static QStringList bufersOf(const std::vector<HistoryEntry>& entries)
    {
        QStringList bufers;
        for (const HistoryEntry& entry : entries) {
            bufers.append(entry.storedText);
        }
        return bufers;
    }

    QTemporaryDir m_dir;
    // Shared with the worker: the test advances the same clock on which the worker waits for its
    // statements to fall due.
    std::shared_ptr<ManualClock> m_clock = std::make_shared<ManualClock>();
};

TEST_F(HistoryWorkerTest, StatementsRunInSubmissionOrder)
{
    HistoryWorker worker(path(), 0, m_clock);
    QStringList expected;
    for (int batch = 0; batch < 3; ++batch) {
        for (int i = 0; i < 100; ++i) {
            const QString value = u"entry %1.%2"_s.arg(batch).arg(i);
            // Every tenth statement is a file row, to show that the order holds across both kinds.
            // File rows are stored with a line break after each path, hence the different expected
            // text.
            if (i % 10 == 0) {
                worker.submit(fileRow({value}, When));
                expected.append(value + u"\r\n"_s);
            } else {
                worker.submit(text(value));
                expected.append(value);
            }
        }
        // The batches are submitted at 0, 200 and 400 ms and fall due 500 ms later, at 500, 700
        // and 900. The first can already run at 600 while others still wait; the last advance
        // takes the clock to 1100, past them all.
        m_clock->advance(200ms);
    }
    m_clock->advance(500ms);

    ASSERT_TRUE(waitFor([&] { return worker.rowIds().size() == 300u; }));
    EXPECT_EQ(bufersOf(worker.allRows()), expected);
    EXPECT_EQ(storedBufers(), expected);
}

TEST_F(HistoryWorkerTest, AStatementRunsNoEarlierThanItsDueTime)
{
    HistoryWorker worker(path(), 0, m_clock);
    ASSERT_TRUE(worker.isUsable());
    // Acts as the context of the connection: the slot runs on this object's thread. Being declared
    // after the worker, it is destroyed first, which cuts the connection before the worker goes.
    QObject receiver;
    std::vector<qsizetype> rowsAtSignal;
    QObject::connect(&worker, &HistoryWorker::changed, &receiver,
                     [&] { rowsAtSignal.push_back(worker.rowIds().size()); });
    // Waits until the worker has looked at its queue again after the clock moved.
    const auto seenByWorker = [&] { return m_clock->awaitWaits(m_clock->waits() + 2); };

    // Due times are measured from here: "first" is submitted at 0 and due at 500 ms, "second" at
    // 300 and due at 800.
    const WorkerClock::TimePoint start = m_clock->now();
    worker.submit(text(u"first"_s));
    m_clock->advance(300ms);
    worker.submit(text(u"second"_s));

    // The clock now stands at 499 ms, one short of the first due time. Waiting until the worker
    // has looked at its queue makes the empty result mean something; without that it might just
    // not have woken yet.
    m_clock->advance(199ms);
    ASSERT_TRUE(seenByWorker());
    EXPECT_EQ(m_clock->lastDue(), start + 500ms);
    EXPECT_TRUE(worker.rowIds().empty());

    m_clock->advance(1ms);
    ASSERT_TRUE(waitFor([&] { return rowsAtSignal.size() == 1; }));
    EXPECT_EQ(storedBufers(), QStringList{u"first"_s});

    // At 799 ms the worker has to be waiting for the second statement's own due time, not for a
    // fresh delay counted from the first run.
    m_clock->advance(299ms);
    ASSERT_TRUE(seenByWorker());
    EXPECT_EQ(m_clock->lastDue(), start + 800ms);
    EXPECT_EQ(storedBufers(), QStringList{u"first"_s});

    m_clock->advance(1ms);
    ASSERT_TRUE(waitFor([&] { return rowsAtSignal.size() == 2; }));
    EXPECT_EQ(storedBufers(), (QStringList{u"first"_s, u"second"_s}));
    // One signal for each statement, and each came after its row could be read.
    EXPECT_EQ(rowsAtSignal, (std::vector<qsizetype>{1, 2}));
}

TEST_F(HistoryWorkerTest, WithTheSteadyClockAStatementRunsAfterItsDelay)
{
    // No clock is passed, so the delay passes in real time and the test has to wait for the
    // signal.
    HistoryWorker worker(path(), 1000);
    QObject receiver;
    int received = 0;
    QObject::connect(&worker, &HistoryWorker::changed, &receiver, [&] { ++received; });
    worker.submit(text(u"later"_s));
    ASSERT_TRUE(waitFor([&] { return received == 1; }));
    EXPECT_EQ(storedBufers(), QStringList{u"later"_s});
}

TEST_F(HistoryWorkerTest, ChangedArrivesOnTheReceiversThreadOncePerBurst)
{
    HistoryWorker worker(path(), 0, m_clock);
    QObject receiver;
    std::vector<qsizetype> rowsAtSignal;
    std::vector<QThread*> threads;
    // The slot counts the rows when it runs, not when the signal was sent, so a row stored in
    // between would be counted too.
    QObject::connect(&worker, &HistoryWorker::changed, &receiver, [&] {
        rowsAtSignal.push_back(worker.rowIds().size());
        threads.push_back(QThread::currentThread());
    });

    for (int i = 0; i < 50; ++i) {
        worker.submit(text(u"burst %1"_s.arg(i)));
    }
    worker.flush();
    // The first signal has to arrive before more is submitted. Otherwise its slot could already
    // see 51 rows and the expected 50 would be lost.
    ASSERT_TRUE(waitFor([&] { return !rowsAtSignal.empty(); }));
    worker.submit(text(u"single"_s));
    worker.flush();

    // Signals arrive in order, so once the last one is seen every earlier one has been.
    ASSERT_TRUE(waitFor([&] { return !rowsAtSignal.empty() && rowsAtSignal.back() == 51; }));
    // Fifty statements run by one flush give a single signal, and the later statement gives the
    // second.
    EXPECT_EQ(rowsAtSignal, (std::vector<qsizetype>{50, 51}));
    EXPECT_EQ(threads, (std::vector<QThread*>{QThread::currentThread(), QThread::currentThread()}));
}

TEST_F(HistoryWorkerTest, FlushRunsQueuedStatementsAtOnce)
{
    HistoryWorker worker(path(), 0, m_clock);
    QStringList expected;
    for (int i = 0; i < 20; ++i) {
        expected.append(u"pending %1"_s.arg(i));
        worker.submit(text(expected.back()));
    }
    // The clock has not moved: nothing is due, flush runs everything anyway.
    worker.flush();
    EXPECT_EQ(storedBufers(), expected);
    EXPECT_EQ(bufersOf(worker.allRows()), expected);

    // With nothing queued, a second flush returns and changes nothing.
    worker.flush();
    EXPECT_EQ(storedBufers(), expected);
}

TEST_F(HistoryWorkerTest, CloseRunsPendingStatementsThenLeavesTheDatabaseAlone)
{
    HistoryWorker worker(path(), 0, m_clock);
    QStringList expected;
    for (int i = 0; i < 20; ++i) {
        expected.append(u"pending %1"_s.arg(i));
        worker.submit(text(expected.back()));
    }
    // The clock has not moved, so none of these statements is due; close runs them all the same
    // before it lets go of the database.
    worker.close();
    EXPECT_EQ(storedBufers(), expected);
    // The last connection has gone: the WAL is folded back into the file.
    EXPECT_FALSE(QFile::exists(path() + u"-wal"_s));

    // After close, submitting, flushing and closing again are allowed but have no effect, and
    // reads give empty results.
    worker.submit(text(u"too late"_s));
    worker.flush();
    worker.close();
    EXPECT_EQ(storedBufers(), expected);
    EXPECT_TRUE(worker.rowIds().empty());
    EXPECT_TRUE(worker.searchIds(u"pending"_s).empty());
    EXPECT_FALSE(worker.row(1).has_value());
}

TEST_F(HistoryWorkerTest, DestroyingTheWorkerKeepsPendingStatements)
{
    {
        // The destructor does the same as close here: both statements are stored although their
        // time never came.
        HistoryWorker worker(path(), 0, m_clock);
        worker.submit(text(u"one"_s));
        worker.submit(fileRow({u"/tmp/two"_s}, When));
    }
    EXPECT_EQ(storedBufers(), (QStringList{u"one"_s, u"/tmp/two\r\n"_s}));
}

TEST_F(HistoryWorkerTest, AFailedStatementDoesNotStopLaterWork)
{
    // The table has to exist before the worker opens the file, because the trigger that makes some
    // inserts fail is attached to it.
    runSql(path(), CreateStatement);
    runSql(path(), u"CREATE TRIGGER refuse BEFORE INSERT ON History WHEN NEW.Bufer = 'refused' "
                   u"BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    HistoryWorker worker(path(), 0, m_clock);
    for (const QString& value : {u"one"_s, u"refused"_s, u"two"_s, u"refused"_s, u"three"_s}) {
        worker.submit(text(value));
    }
    // The five statements run in one go, with failures both between and before good ones, so a
    // failure must not drag its neighbours down with it.
    worker.flush();
    EXPECT_EQ(storedBufers(), (QStringList{u"one"_s, u"two"_s, u"three"_s}));
}

TEST_F(HistoryWorkerTest, AnUnusableDatabaseDropsEveryStatement)
{
    // A directory in the place of the database file makes opening fail, whatever the user's rights
    // are.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(u"history"_s));
    HistoryWorker worker(path(), 0, m_clock);
    EXPECT_FALSE(worker.isUsable());
    worker.submit(text(u"dropped"_s));
    worker.flush();
    EXPECT_TRUE(worker.rowIds().empty());
    EXPECT_TRUE(worker.allRows().empty());
    // The worker must not remove or replace what it found at the path.
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

TEST_F(HistoryWorkerTest, AChangedLimitAppliesFromTheNextStatement)
{
    HistoryWorker worker(path(), 0, m_clock);
    for (int i = 1; i <= 5; ++i) {
        worker.submit(text(u"text %1"_s.arg(i)));
    }
    // Runs the five statements under the old limit of 0. Left in the queue, they could be run
    // under the new one.
    worker.flush();
    worker.setHistoryLimit(2);
    // Setting the limit removes nothing by itself. The next statement does the trimming: with
    // "text 6" stored as row 6 and a limit of 2, rows 5 and 6 remain.
    EXPECT_EQ(worker.rowIds().size(), 5u);
    worker.submit(text(u"text 6"_s));
    worker.flush();
    EXPECT_EQ(worker.rowIds(), (QList<qint64>{5, 6}));
}

TEST_F(HistoryWorkerTest, ReadsReturnIdsRowsAndSearchResults)
{
    HistoryWorker worker(path(), 0, m_clock);
    worker.submit(text(u"say \"hi\""_s));
    worker.submit(text(u"ПРИВЕТ"_s));
    worker.submit(fileRow({u"/tmp/a"_s}, When));
    // Rows are named by the ids they will have once the statements before have run, which works
    // because the queue keeps its order.
    worker.submit(editedRow(1, u"say \"Hello\""_s));
    worker.submit(DeletedRow{2});
    worker.flush();

    EXPECT_EQ(worker.rowIds(), (QList<qint64>{1, 3}));
    EXPECT_EQ(worker.searchIds(u"\"HELLO\""_s), QList<qint64>{1});
    EXPECT_TRUE(worker.searchIds(u"привет"_s).empty());
    const std::optional<HistoryEntry> first = worker.row(1);
    ASSERT_TRUE(first.has_value());
    // The text comes back in stored form and has to be converted before it can be compared with
    // what was typed.
    EXPECT_EQ(fromStoredForm(first->storedText), u"say \"Hello\""_s);
    // The length follows the edit: say "Hello" has 11 characters, quotes included, where the first
    // text had 8.
    EXPECT_EQ(first->length, u"11"_s);
    EXPECT_EQ(first->date, u"05.03.2024 14:03:09"_s);
    // A file row has no length, which is read as nullopt and not as zero or an empty string.
    EXPECT_EQ(worker.row(3), (HistoryEntry{3, u"05.03.2024 14:03:09"_s, u"/tmp/a\r\n"_s,
                                           u"CF_HDROP"_s, std::nullopt}));
    EXPECT_FALSE(worker.row(2).has_value());
    EXPECT_EQ(bufersOf(worker.search(u"/TMP"_s)), QStringList{u"/tmp/a\r\n"_s});
}

TEST_F(HistoryWorkerTest, AnOlderDatabaseIsIndexedBeforeTheFirstStatement)
{
    runSql(path(), CreateStatement);
    runSql(path(), u"INSERT INTO History (Date, Bufer, TypeBufer, Length, LowerText) VALUES "
                   u"('01.02.2023', 'Old text', 'CF_TEXT', '8', 'old text')"_s);
    HistoryWorker worker(path(), 0, m_clock);
    worker.submit(text(u"New text"_s));
    worker.flush();

    EXPECT_EQ(queryColumn(path(), u"SELECT name FROM sqlite_master WHERE name IN ('HistoryIds', "
                                  u"'HistorySearch', 'HistorySearchInsert') ORDER BY name"_s),
              (QStringList{u"HistoryIds"_s, u"HistorySearch"_s, u"HistorySearchInsert"_s}));
    // Asks the index directly, with the single trigram "tex", so the answer cannot come from a
    // scan. Row 1 was there before the index was, and row 2 was written after it.
    EXPECT_EQ(queryColumn(path(), u"SELECT rowid FROM HistorySearch('tex') ORDER BY rowid"_s),
              (QStringList{u"1"_s, u"2"_s}));
    EXPECT_EQ(worker.searchIds(u"text"_s), (QList<qint64>{1, 2}));
}

TEST_F(HistoryWorkerTest, SubmitsReadsAndLimitChangesFromSeveralThreads)
{
    HistoryWorker worker(path(), 0, m_clock);
    constexpr int Writers = 4;
    constexpr int PerWriter = 100;
    // Keeps the reader going for as long as the writers run, so that reads and limit changes
    // overlap with submissions.
    std::atomic<bool> writing{true};
    std::thread reader([&] {
        while (writing.load()) {
            const QList<qint64> ids = worker.rowIds();
            ASSERT_TRUE(std::is_sorted(ids.begin(), ids.end()));
            // Sets the value the limit already has: this exercises the call from another thread
            // without trimming rows that are counted below.
            worker.setHistoryLimit(0);
        }
    });
    std::vector<std::thread> writers;
    for (int w = 0; w < Writers; ++w) {
        writers.emplace_back([&worker, w] {
            for (int i = 0; i < PerWriter; ++i) {
                // The number is padded to three digits, so that sorting by text equals sorting by
                // number: "010" comes after "009", while "10" would come before "9".
                worker.submit(
                    textRow(u"writer %1 entry %2"_s.arg(w).arg(i, 3, 10, QChar(u'0')), When));
            }
        });
    }
    // Moves the clock while the writers may still be submitting, so part of the statements can
    // fall due and run in the meantime.
    m_clock->advance(500ms);
    for (std::thread& writer : writers) {
        writer.join();
    }
    // Called after the writers have been joined, so nothing is submitted any more and the flush
    // covers whatever is still queued.
    worker.flush();
    writing.store(false);
    reader.join();

    const QStringList stored = storedBufers();
    ASSERT_EQ(stored.size(), Writers * PerWriter);
    // Each writer's statements keep their order.
    for (int w = 0; w < Writers; ++w) {
        // The order between writers is up to the scheduler, so each writer's rows are picked out
        // and checked on their own.
        const QString prefix = u"writer %1 "_s.arg(w);
        QStringList own;
        for (const QString& storedText : stored) {
            if (storedText.startsWith(prefix)) {
                own.append(storedText);
            }
        }
        QStringList sorted = own;
        sorted.sort();
        EXPECT_EQ(own, sorted);
        EXPECT_EQ(own.size(), PerWriter);
    }
}

} // namespace
