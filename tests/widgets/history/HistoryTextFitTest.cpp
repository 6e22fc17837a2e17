/*
 * Opens a history browser on rows that a real worker has written to a temporary folder, and
 * expects test::textFaults to report nothing. The fixture builds the worker, then the queries,
 * then the browser that uses both. write() fills the history before the browser opens, and the
 * test waits for the ids to arrive before it looks at the texts.
 */
#include "../common/TextFit.h"
#include "app/AppState.h"
#include "history/HistoryQueries.h"
#include "history/HistoryWorker.h"
#include "platform/fake/FakeClipboard.h"
#include "platform/fake/FakeServices.h"
#include "ui/common/DragState.h"
#include "ui/history/HistoryBrowser.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace veltrane;
using ui::browser::HistoryBrowser;

namespace {

// A browser over a history database in a temporary folder, written by a real worker.
class HistoryTextFitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        state.settings.language = 0;
        worker = std::make_unique<history::HistoryWorker>(dir.filePath(u"history"_s), 0);
        ASSERT_TRUE(worker->isUsable());
        queries = std::make_unique<history::HistoryQueries>(dir.filePath(u"history"_s));
        browser = std::make_unique<HistoryBrowser>(ui::browser::HistoryBrowserServices{
            state, *worker, *queries, clipboard, drag, desktop});
    }

    void TearDown() override
    {
        // The browser was given *worker and *queries, so it goes while both still exist. The
        // folder, declared first, is removed last.
        browser.reset();
        queries.reset();
        worker.reset();
    }

    void write(const QList<history::HistoryStatement>& statements)
    {
        // The spy has to exist before the first submit, or a signal sent early would go
        // unrecorded.
        QSignalSpy changed(worker.get(), &history::HistoryWorker::changed);
        for (const history::HistoryStatement& statement : statements)
            worker->submit(statement);
        worker->flush();
        ASSERT_TRUE(changed.wait());
    }

    QTemporaryDir dir;
    app::AppState state;
    std::unique_ptr<history::HistoryWorker> worker;
    std::unique_ptr<history::HistoryQueries> queries;
    platform::fake::FakeClipboard clipboard;
    ui::DragState drag;
    platform::fake::FakeDesktop desktop;
    std::unique_ptr<HistoryBrowser> browser;
};

// A text row, a file row and empty buttons, with the pane closed and open, in both languages.
TEST_F(HistoryTextFitTest, EveryTextShowsWholeInBothLanguages)
{
    const QDateTime when(QDate(2024, 12, 25), QTime(23, 59, 59));
    write({history::textRow(u"a text of some length\nwith a second line"_s, when),
           history::fileRow({u"/home/u/a.txt"_s, u"/home/u/b.txt"_s}, when)});
    for (const int language : {0, 1}) {
        state.settings.language = language;
        // A new spy in each pass ties the wait to this opening and not to the one before.
        QSignalSpy answers(queries.get(), &history::HistoryQueries::idsReady);
        browser->open();
        ASSERT_TRUE(answers.wait());
        // Joining the faults into one string makes a failure print them all, one to a line.
        EXPECT_EQ(test::textFaults(*browser).join(u'\n').toStdString(), "")
            << "language " << language;
        browser->rightRelease(1);
        EXPECT_EQ(test::textFaults(*browser).join(u'\n').toStdString(), "")
            << "language " << language << ", pane open";
        // Closing here lets the next pass go through open() again, now with the other language
        // set.
        browser->closeBrowser();
    }
}

} // namespace
