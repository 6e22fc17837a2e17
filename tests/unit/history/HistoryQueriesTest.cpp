#include "history/HistoryQueries.h"

#include "../common/QtApplicationEnvironment.h"
#include "TestSupport.h"
#include "history/HistoryDatabase.h"
#include "history/HistoryWorker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace veltrane::history;
using veltrane::test::waitFor;
using namespace veltrane::history::testing;

namespace {

const QDateTime When(QDate(2024, 3, 5), QTime(14, 3, 9));

class HistoryQueriesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path() const { return m_dir.filePath(u"history"_s); }

    void store(const QStringList& texts)
    {
        HistoryDatabase db(path());
        ASSERT_TRUE(db.addMissingIndexes());
        for (const QString& text : texts) {
            ASSERT_TRUE(db.apply(textRow(text, When), 0));
        }
    }

    // Many rows at once, each text "Entry " and its number.
    void storeMany(int rows)
    {
        {
            HistoryDatabase create(path());
            ASSERT_TRUE(create.addMissingIndexes());
        }
        runSql(path(), u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                       u"i < %1) INSERT INTO History (Date, Bufer, TypeBufer, Length, LowerText) "
                       u"SELECT '05.03.2024', 'Entry ' || i, 'CF_TEXT', '9', 'entry ' || i "
                       u"FROM n"_s.arg(rows));
    }

    // Keeps every answer `queries` delivers in `m_answers`, in order of arrival, each with the
    // text of the newest request at the time it arrived.
    void collect(HistoryQueries& queries)
    {
        QObject::connect(&queries, &HistoryQueries::idsReady, [this](const QList<qint64>& ids) {
            m_answers.push_back(ids);
            m_answeredFor.push_back(m_newest);
        });
    }

    void request(HistoryQueries& queries, const QString& typed)
    {
        m_newest = typed;
        queries.requestIds(typed);
    }

    // Requests `typed` and waits for its answer.
    QList<qint64> answerTo(HistoryQueries& queries, const QString& typed)
    {
        const std::size_t before = m_answers.size();
        request(queries, typed);
        EXPECT_TRUE(waitFor([&] { return m_answers.size() > before; }));
        return m_answers.size() > before ? m_answers.back() : QList<qint64>{};
    }

    QTemporaryDir m_dir;
    std::vector<QList<qint64>> m_answers;
    QStringList m_answeredFor;
    QString m_newest;
};

TEST_F(HistoryQueriesTest, AnswersTheNewestRequestOnly)
{
    store({u"alpha"_s, u"beta"_s, u"alphabet"_s, u"gamma"_s});
    HistoryQueries queries(path());
    collect(queries);

    request(queries, u"beta"_s);
    request(queries, u"gamma"_s);
    request(queries, u"ALPHA"_s);
    ASSERT_TRUE(waitFor([&] { return !m_answers.empty(); }));
    // A later request is answered after every earlier one, so once it is in, nothing of the
    // overtaken requests can still come.
    request(queries, QString());
    ASSERT_TRUE(waitFor([&] { return m_answers.size() >= 2; }));
    EXPECT_EQ(m_answers, (std::vector<QList<qint64>>{{1, 3}, {1, 2, 3, 4}}));
}

TEST_F(HistoryQueriesTest, EveryAnswerBelongsToTheNewestRequestWhenItArrives)
{
    storeMany(20000);
    HistoryQueries queries(path());
    collect(queries);
    HistoryDatabase reference(path(), HistoryDatabase::Access::Read);
    // Scans of every row, searches through the index and lists of every id.
    const QStringList terms = {u"2"_s, u"entry 1"_s, QString(), u"9_9"_s, u"entry 29"_s, u"7"_s};

    // Requests come in bursts, mostly while an earlier one runs or its answer is on its way;
    // whichever answers arrive, each must be the one for the request that was newest then.
    for (int round = 0; round < 100; ++round) {
        for (int i = 0; i <= round % 3; ++i) {
            request(queries, terms[(round + i) % terms.size()]);
        }
        if (round % 2 == 0) {
            QCoreApplication::processEvents();
        } else {
            const std::size_t before = m_answers.size();
            ASSERT_TRUE(waitFor([&] { return m_answers.size() > before; }));
        }
    }
    answerTo(queries, u"entry 3"_s);
    ASSERT_EQ(m_answers.size(), m_answeredFor.size());
    for (std::size_t i = 0; i < m_answers.size(); ++i) {
        const QString& typed = m_answeredFor[static_cast<qsizetype>(i)];
        SCOPED_TRACE(typed.toStdString());
        EXPECT_EQ(m_answers[i], typed.isEmpty() ? reference.rowIds() : reference.searchIds(typed));
    }
    EXPECT_EQ(m_answeredFor.back(), u"entry 3"_s);
}

TEST_F(HistoryQueriesTest, AnswersFollowTheStoredRows)
{
    HistoryQueries queries(path());
    collect(queries);
    // Before the writer made the table there is nothing to find.
    EXPECT_EQ(answerTo(queries, QString()), QList<qint64>{});
    EXPECT_TRUE(queries.rows({1}).empty());

    store({u"say \"hi\""_s, u"Hello"_s, u"ПРИВЕТ"_s});
    EXPECT_EQ(answerTo(queries, QString()), (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(answerTo(queries, u"\"HI\""_s), QList<qint64>{1});
    EXPECT_EQ(answerTo(queries, u"привет"_s), QList<qint64>{3});
    EXPECT_EQ(answerTo(queries, u"missing"_s), QList<qint64>{});
    ASSERT_EQ(queries.rows({2}).size(), 1u);

    store({u"Hello again"_s});
    EXPECT_EQ(answerTo(queries, u"hello"_s), (QList<qint64>{2, 4}));
}

TEST_F(HistoryQueriesTest, RowsKeepTheOrderAndSkipMissingIds)
{
    store({u"one"_s, u"two \"quoted\""_s, u"three"_s});
    HistoryQueries queries(path());
    const std::vector<HistoryEntry> found = queries.rows({3, 7, 1, 2, 0, 3});
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].id, 3);
    EXPECT_EQ(found[0].storedText, u"three"_s);
    EXPECT_EQ(found[1].id, 1);
    EXPECT_EQ(found[2], (HistoryEntry{2, u"05.03.2024 14:03:09"_s,
                                      u"two <<!<tiravele>>!>quoted<<!<tiravele>>!>"_s, u"CF_TEXT"_s,
                                      u"12"_s}));
    EXPECT_EQ(found[3].id, 3);
    EXPECT_TRUE(queries.rows({}).empty());
}

TEST_F(HistoryQueriesTest, GoingAwayWhileQueriesRunIsClean)
{
    storeMany(20000);
    // Gone at once, while the first query starts; after a burst of requests; and while a scan
    // of every row runs with the answer of an earlier request waiting to be delivered.
    for (int round = 0; round < 10; ++round) {
        {
            HistoryQueries queries(path());
            queries.requestIds(u"y"_s);
        }
        {
            HistoryQueries queries(path());
            collect(queries);
            for (const QString& typed : {u"entry"_s, QString(), u"1"_s, u"y"_s}) {
                request(queries, typed);
            }
        }
        {
            HistoryQueries queries(path());
            collect(queries);
            answerTo(queries, u"entry 7"_s);
            request(queries, u"7"_s);
            request(queries, u"y"_s);
        }
    }
    // Nothing arrives for a service that is gone.
    const std::size_t answered = m_answers.size();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_answers.size(), answered);
    EXPECT_EQ(answered, 10u);
}

} // namespace

namespace {

// The writer's closing tells the browser's queries to close first, so it closes last and takes
// the WAL and its index with it: the database is one file again, ready to be moved.
TEST_F(HistoryQueriesTest, ClosedWithTheWriterTheyLeaveOneDatabaseFile)
{
    store({u"one"_s, u"two"_s});
    HistoryWorker worker(path(), 100);
    HistoryQueries queries(path());
    QObject::connect(&worker, &HistoryWorker::closing, &queries, &HistoryQueries::close);
    collect(queries);
    ASSERT_EQ(answerTo(queries, QString()), (QList<qint64>{1, 2}));
    ASSERT_EQ(queries.rows({1}).size(), 1u);
    ASSERT_TRUE(QFile::exists(path() + u"-shm"_s));

    worker.close();
    EXPECT_FALSE(QFile::exists(path() + u"-wal"_s));
    EXPECT_FALSE(QFile::exists(path() + u"-shm"_s));
    EXPECT_TRUE(queries.rows({1}).empty());
}

} // namespace
