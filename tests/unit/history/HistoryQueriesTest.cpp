#include "history/HistoryQueries.h"

#include "TestSupport.h"
#include "history/HistoryDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace veltrane::history;
using namespace veltrane::history::testing;

namespace {

const QDateTime When(QDate(2024, 3, 5), QTime(14, 3, 9));

// Processes events until `done` holds. The limit only keeps a broken service from hanging the
// run; nothing is measured.
bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer safety;
    safety.start();
    while (!done()) {
        if (safety.elapsed() > 60'000) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

class HistoryQueriesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path() const { return m_dir.filePath(u"history"_s); }

    void store(const QStringList& texts)
    {
        HistoryDatabase db(path());
        ASSERT_TRUE(db.isUsable());
        for (const QString& text : texts) {
            ASSERT_TRUE(db.apply(textRow(text, When), 0));
        }
    }

    // Keeps every answer `queries` delivers in `m_answers`, in order of arrival.
    void collect(HistoryQueries& queries)
    {
        QObject::connect(&queries, &HistoryQueries::idsReady,
                         [this](const QList<qint64>& ids) { m_answers.push_back(ids); });
    }

    QTemporaryDir m_dir;
    std::vector<QList<qint64>> m_answers;
};

TEST_F(HistoryQueriesTest, AnswersTheNewestRequestOnly)
{
    store({u"alpha"_s, u"beta"_s, u"alphabet"_s, u"gamma"_s});
    HistoryQueries queries(path());
    collect(queries);

    queries.requestIds(u"beta"_s);
    queries.requestIds(u"gamma"_s);
    queries.requestIds(u"ALPHA"_s);
    ASSERT_TRUE(waitFor([&] { return !m_answers.empty(); }));
    // A later request is answered after every earlier one, so once it is in, nothing of the
    // overtaken requests can still come.
    queries.requestIds({});
    ASSERT_TRUE(waitFor([&] { return m_answers.size() >= 2; }));
    EXPECT_EQ(m_answers, (std::vector<QList<qint64>>{{1, 3}, {1, 2, 3, 4}}));
}

TEST_F(HistoryQueriesTest, RowsKeepTheOrderAndSkipMissingIds)
{
    store({u"one"_s, u"two \"quoted\""_s, u"three"_s});
    HistoryQueries queries(path());
    const std::vector<HistoryEntry> found = queries.rows({3, 7, 1, 2, 0});
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].id, 3);
    EXPECT_EQ(found[0].bufer, u"three"_s);
    EXPECT_EQ(found[1].id, 1);
    EXPECT_EQ(found[2], (HistoryEntry{2, u"05.03.2024 14:03:09"_s,
                                      u"two <<!<tiravele>>!>quoted<<!<tiravele>>!>"_s, u"CF_TEXT"_s,
                                      u"12"_s}));
}

} // namespace
