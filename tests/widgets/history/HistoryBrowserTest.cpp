/*
 * Drives a HistoryBrowser with synthetic keys, clicks and wheel turns, then checks its captions,
 * colours, geometry, clipboard and database rows. Rows go from a test to the worker, which writes
 * them to the file and signals `changed`; a visible browser then asks the queries for ids and
 * repaints when `idsReady` arrives. Both signals are asynchronous, so the fixture's helpers start
 * a spy before the step that causes the signal and wait on it afterwards. The six entry buttons
 * are counted from 1, and a caption starts with the number of the row it shows.
 */
#include "ui/history/HistoryBrowser.h"

#include "../common/Languages.h"
#include "../common/TextFit.h"
#include "app/AppState.h"
#include "history/HistoryQueries.h"
#include "history/HistoryWorker.h"
#include "platform/fake/FakeClipboard.h"
#include "platform/fake/FakeServices.h"
#include "ui/common/DragState.h"
#include "ui/common/GlowButton.h"
#include "ui/common/PictureButton.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <memory>
#include <ostream>

using namespace Qt::StringLiterals;
using namespace veltrane;
using ui::browser::HistoryBrowser;
using PaneCommand = HistoryBrowser::PaneCommand;

// GoogleTest finds this printer by argument-dependent lookup, so it has to stand in the global
// namespace, where QString lives. Inside the unnamed namespace below, the lookup would miss it.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// One fixed moment for nearly all rows, so captions can be compared as whole strings; `Date` is
// the same moment as a caption prints it.
const QDateTime When(QDate(2024, 3, 5), QTime(14, 3, 9));
const QString Date = u"05.03.2024 14:03:09"_s;
// Stands in the stored text for each double quote, as the test of Apply shows. Captions, pane and
// clipboard show the quote itself.
const QString Token = u"<<!<tiravele>>!>"_s;

// Expected on the button whose entry is open in the pane.
constexpr ui::GlowColourSet OpenColours{0xFFFA7272, 0xFFFC9A9A, 0xFFFB9191, 0xFFFA7272, 0xFFFB9191};

// Every row of a query on the database file, NULL as "<null>".
QList<QStringList> sqlRows(const QString& path, const QString& sql)
{
    // Reads through a connection of its own, so it sees what the worker has committed and not what
    // still waits in it: flush the worker first. Opening read-only makes a missing file an error
    // instead of creating an empty database.
    QList<QStringList> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << path.toStdString();
        // SQLite usually hands out a connection even when opening fails, and that one must be
        // closed too. Closing a null one does nothing.
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        ADD_FAILURE() << sqlite3_errmsg(db);
    // A failed prepare leaves the statement null, so the loop is skipped and the failure already
    // recorded is followed by an empty result.
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        QStringList row;
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            // SQLite converts numbers to text here, which is why counts are compared with strings
            // such as "3". The pointer is valid only until the next step, so the text is copied
            // into a QString at once.
            const auto* text =
                reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            row.append(text ? QString::fromUtf8(text) : u"<null>"_s);
        }
        rows.append(row);
    }
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// Sends one wheel event straight to the widget and returns when it has been handled. A positive
// angle turns towards older rows, a negative one towards newer rows, and 120 is one full step.
void turnWheel(QWidget* target, int angle)
{
    const QPointF inside(5, 5);
    QWheelEvent event(inside, target->mapToGlobal(inside), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &event);
}

// Sends a release with no press before it, so a test that passes with this shows that the browser
// acts on the release alone. The held buttons are given as none, as they are once the button is
// up.
void releaseOn(QWidget* widget, Qt::MouseButton button)
{
    const QPointF centre = QRectF(widget->rect()).center();
    QMouseEvent event(QEvent::MouseButtonRelease, centre, widget->mapToGlobal(centre), button,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// A browser over a history database in a temporary folder, written by a real worker and read
// by real queries. The worker's delay is skipped with `flush`.
class HistoryBrowserTest : public ::testing::Test {
protected:
    // The language is set before the browser is built, and the worker has proved usable before the
    // queries are made on the same file. If an assertion stops this halfway, TearDown still runs,
    // and resetting an empty pointer does nothing.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        test::showInLanguage(state, app::Language::English);
        worker = std::make_unique<history::HistoryWorker>(path(), 0);
        ASSERT_TRUE(worker->isUsable());
        queries = std::make_unique<history::HistoryQueries>(path());
        browser = std::make_unique<HistoryBrowser>(ui::browser::HistoryBrowserServices{
            state, *worker, *queries, clipboard, drag, desktop});
    }

    // Takes things down in the reverse order of SetUp: the browser works with the queries and the
    // worker, so it has to go before them.
    void TearDown() override
    {
        browser.reset();
        queries.reset();
        worker.reset();
    }

    // The worker, the queries and `sqlRows` all have to use this one file.
    QString path() const { return dir.filePath(u"history"_s); }

    // Writes the rows and waits until the worker has announced them; a visible browser has then
    // read its view again.
    void write(const QList<history::HistoryStatement>& statements)
    {
        // Started before the first submit, so that an answer arriving while `settle` still waits
        // for the worker is counted.
        QSignalSpy answers(queries.get(), &history::HistoryQueries::idsReady);
        for (const history::HistoryStatement& statement : statements)
            worker->submit(statement);
        settle(answers);
    }
    // Runs what the browser handed to the worker and waits for the browser's new view.
    void settle(QSignalSpy& answers)
    {
        // The spy has to exist before the flush, or a quick signal would be missed and the wait
        // would run into its timeout.
        QSignalSpy changed(worker.get(), &history::HistoryWorker::changed);
        worker->flush();
        ASSERT_TRUE(changed.wait());
        // Waiting for `changed` runs the event loop, so the answer may already be in; waiting
        // again would then expect a second one. A hidden browser asks for nothing, so no answer is
        // awaited for it.
        if (browser->isVisible() && answers.isEmpty()) {
            ASSERT_TRUE(answers.wait());
        }
    }
    // For use after an action that has only handed work to the worker. The spy may start this late
    // because the new view is read after the flush.
    void settle()
    {
        QSignalSpy answers(queries.get(), &history::HistoryQueries::idsReady);
        settle(answers);
    }
    // Numbering starts at 1 on each call, so a second call adds another "entry 1" below the rows
    // already there. Rows are stored oldest first, and row i of the first fill reads "entry i".
    void fill(int count)
    {
        QList<history::HistoryStatement> rows;
        for (int i = 1; i <= count; ++i)
            rows.append(history::textRow(u"entry "_s + QString::number(i), When));
        write(rows);
    }
    // Opens the browser and waits for its rows.
    void openBrowser()
    {
        // Needs a hidden browser: opening a visible one makes no request, and the wait would fail.
        QSignalSpy answers(queries.get(), &history::HistoryQueries::idsReady);
        browser->open();
        ASSERT_TRUE(answers.wait());
    }
    // Runs `action` and waits for the answer to the request it makes.
    template <typename Action> void andWait(Action action)
    {
        // The action must lead to a request for ids; one that makes none fails here after the
        // timeout.
        QSignalSpy answers(queries.get(), &history::HistoryQueries::idsReady);
        action();
        ASSERT_TRUE(answers.wait());
    }

    // Takes 1 to 6 from top to bottom, not an index from 0.
    ui::GlowButton& entry(int k) const { return browser->entryButton(k); }
    QStringList captions() const
    {
        QStringList all;
        for (int k = 1; k <= 6; ++k)
            all.append(entry(k).caption());
        return all;
    }
    // The row numbers that the six captions start with; 0 for a button without a row.
    QList<int> shownRows() const
    {
        // The part before the first dot is the number: "95. 05.03.2024 ..." gives 95. The caption
        // of an empty button has no dot and does not convert, which gives 0.
        QList<int> rows;
        for (const QString& caption : captions())
            rows.append(caption.section(u'.', 0, 0).toInt());
        return rows;
    }
    // Builds what `shownRows` should return: rowsFrom(1, 2) is 1, 2, 0, 0, 0, 0, and a count of 0
    // gives six zeros whatever `first` is.
    static QList<int> rowsFrom(int first, int count)
    {
        QList<int> rows;
        for (int i = 0; i < 6; ++i)
            rows.append(i < count ? first + i : 0);
        return rows;
    }
    QList<ui::GlowColourSet> colours() const
    {
        QList<ui::GlowColourSet> all;
        for (int k = 1; k <= 6; ++k)
            all.append(entry(k).colourSet());
        return all;
    }
    // Builds what `colours` should return with button k lit and the others normal; k = 3 changes
    // index 2, and k = 0 lights none.
    static QList<ui::GlowColourSet> coloursWith(int k, const ui::GlowColourSet& set)
    {
        QList<ui::GlowColourSet> all(6, ui::NormalColourSet);
        if (k > 0)
            all[k - 1] = set;
        return all;
    }
    QString clipboardText() { return clipboard.readNow()->text(); }
    // Leaves an empty file on disk, closed when `created` goes out of scope. Existence is what
    // matters, as the browser leaves out paths that are gone.
    QString makeFile(const QString& name)
    {
        const QString file = dir.filePath(name);
        QFile created(file);
        EXPECT_TRUE(created.open(QIODevice::WriteOnly));
        return file;
    }
    void key(QWidget* target, Qt::Key pressed, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(target, pressed, modifiers);
    }

    // Declared first and therefore destroyed last, so the folder is removed after everything that
    // works on files in it.
    QTemporaryDir dir;
    app::AppState state;
    std::unique_ptr<history::HistoryWorker> worker;
    std::unique_ptr<history::HistoryQueries> queries;
    platform::fake::FakeClipboard clipboard;
    ui::DragState drag;
    platform::fake::FakeDesktop desktop;
    std::unique_ptr<HistoryBrowser> browser;
};

TEST_F(HistoryBrowserTest, CreatedHiddenCentredAndEmpty)
{
    EXPECT_FALSE(browser->isVisible());
    EXPECT_EQ(browser->size(), QSize(440, 409));
    // QRect::center rounds down: on a screen of 1920 by 1080 at the origin, (0 + 1919) / 2 gives
    // 959 and (0 + 1079) / 2 gives 539.
    EXPECT_EQ(browser->geometry().center(), QPoint(959, 539));
    EXPECT_EQ(browser->windowFlags() & Qt::WindowStaysOnTopHint, Qt::WindowFlags());
    EXPECT_TRUE(browser->windowFlags() & Qt::FramelessWindowHint);
    // The cursor starts on the bottom button even while there are no rows; several tests below
    // start from this.
    EXPECT_EQ(browser->model().entryCursor(), 6);
    EXPECT_EQ(shownRows(), rowsFrom(0, 0));
}

// Fewer rows than buttons fill from the top, and the rest are disabled. The 7 in the captions is
// the length of "entry 1".
TEST_F(HistoryBrowserTest, ThreeRowsOpenOnTheTopButtonsAboveThreeEmptyOnes)
{
    fill(3);
    openBrowser();
    EXPECT_TRUE(browser->isVisible());
    EXPECT_EQ(captions(),
              (QStringList{u"1. "_s + Date + u" - Text (7)"_s, u"2. "_s + Date + u" - Text (7)"_s,
                           u"3. "_s + Date + u" - Text (7)"_s, u"<<< Empty slot >>>"_s,
                           u"<<< Empty slot >>>"_s, u"<<< Empty slot >>>"_s}));
    // With the pane closed, an entry has three note lines, and a shorter text is padded with empty
    // ones.
    EXPECT_EQ(entry(2).noteLines(), (QStringList{u"entry 2"_s, QString(), QString()}));
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(entry(k).isEnabled(), k <= 3) << k;
        // Buttons are 56 high with gaps of 6, hence the step of 62. Button 6 starts at 345 and
        // ends at 401, level with the end of the scroll bar, 35 + 366.
        EXPECT_EQ(entry(k).geometry(), QRect(8, 35 + 62 * (k - 1), 401, 56)) << k;
    }
    const QScrollBar& bar = browser->scrollBar();
    EXPECT_EQ(bar.geometry(), QRect(415, 35, 15, 366));
    // The bar's value is the number of the row on the top button. Three rows fit on one page, so
    // its range shrinks to 1.
    EXPECT_EQ(bar.minimum(), 1);
    EXPECT_EQ(bar.maximum(), 1);
    EXPECT_EQ(bar.value(), 1);
    EXPECT_EQ(bar.pageStep(), 6);
    EXPECT_FALSE(browser->pane().isVisible());
}

// With 100 rows the last full page starts at 100 - 6 + 1 = 95, which is both the opening position
// and the bar's maximum.
TEST_F(HistoryBrowserTest, AHundredRowsOpenOnTheNewestSixAndScrollWithWheelAndBar)
{
    fill(100);
    openBrowser();
    EXPECT_EQ(shownRows(), rowsFrom(95, 6));
    EXPECT_EQ(entry(6).noteLines().value(0), u"entry 100"_s);
    EXPECT_EQ(browser->scrollBar().maximum(), 95);
    EXPECT_EQ(browser->scrollBar().value(), 95);

    turnWheel(browser.get(), -120);
    EXPECT_EQ(shownRows(), rowsFrom(95, 6)) << "down at the end does nothing";
    // The wheel is turned over a button, over the browser and over the bar, and must scroll the
    // same list from each.
    turnWheel(&entry(3), 120);
    EXPECT_EQ(shownRows(), rowsFrom(94, 6));
    EXPECT_EQ(browser->scrollBar().value(), 94);
    // Two half steps make one.
    turnWheel(&browser->scrollBar(), 60);
    // The first 60 moves nothing but is remembered; the second brings the sum to 120 and moves one
    // row.
    EXPECT_EQ(shownRows(), rowsFrom(94, 6));
    turnWheel(&browser->scrollBar(), 60);
    EXPECT_EQ(shownRows(), rowsFrom(93, 6));

    browser->scrollBar().setValue(10);
    EXPECT_EQ(shownRows(), rowsFrom(10, 6));
    // Scrolling does not light the cursor: until a cursor key is pressed, the buttons stay normal.
    EXPECT_EQ(colours(), coloursWith(0, ui::NormalColourSet));
}

TEST_F(HistoryBrowserTest, TheCursorWalksWithUpAndDownAndEnterCopiesItsEntry)
{
    fill(4);
    openBrowser();
    QLineEdit& search = browser->searchBox();
    // The cursor starts on button 6, which shows no row: the first repaint takes it to the top.
    key(&search, Qt::Key_Down);
    EXPECT_EQ(colours(), coloursWith(1, ui::CursorColourSet));
    // All four rows are on one page, so Down after button 4 wraps to button 1 instead of going on
    // to the empty buttons.
    for (const int expected : {2, 3, 4, 1}) {
        key(&search, Qt::Key_Down);
        EXPECT_EQ(colours(), coloursWith(expected, ui::CursorColourSet)) << expected;
    }
    key(browser.get(), Qt::Key_Down);
    key(&search, Qt::Key_Up);
    // Down went to 2 and Up came back to 1, whether the key reached the browser or the search box.
    // Two more Downs then reach entry 3 for the copy.
    EXPECT_EQ(browser->model().entryCursor(), 1);
    key(&search, Qt::Key_Down);
    key(&search, Qt::Key_Down);
    key(&search, Qt::Key_Return);
    EXPECT_EQ(clipboardText(), u"entry 3"_s);
    key(browser.get(), Qt::Key_Up);
    key(&search, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(clipboardText(), u"entry 2"_s);
}

// Unlike with four rows, the cursor's first button, 6, holds a row here. At the top row 3 it
// stands on row 8, so the first Down moves the page to 4 and leaves the cursor on button 6, now
// row 9.
TEST_F(HistoryBrowserTest, DownAtTheBottomMovesThePageUntilTheLastRow)
{
    fill(10);
    openBrowser();
    browser->scrollBar().setValue(3);
    QLineEdit& search = browser->searchBox();
    key(&search, Qt::Key_Down);
    EXPECT_EQ(shownRows(), rowsFrom(4, 6));
    EXPECT_EQ(colours(), coloursWith(6, ui::CursorColourSet));
    key(&search, Qt::Key_Down);
    key(&search, Qt::Key_Down);
    // The second Down brings row 10 to the bottom, with row 5 on top. The third finds no further
    // row, so the page stays.
    EXPECT_EQ(shownRows(), rowsFrom(5, 6));
    EXPECT_EQ(browser->scrollBar().value(), 5);
}

TEST_F(HistoryBrowserTest, RightReleasesOpenSwitchAndCloseThePane)
{
    write({history::textRow(u"first \"quoted\"\r\nsecond line"_s, When),
           history::textRow(u"other"_s, When), history::textRow(u"third"_s, When)});
    openBrowser();
    const QPlainTextEdit& pane = browser->pane();

    // Opening the pane shrinks the buttons from 56 to 28, with a step of 31, to make room: button
    // 6 now ends at 218, as does the bar, and the pane takes 221 to 401. The window also grows by
    // 22 in width.
    releaseOn(&entry(1), Qt::RightButton);
    EXPECT_TRUE(pane.isVisible());
    EXPECT_EQ(pane.geometry(), QRect(8, 221, 423, 180));
    // QPlainTextEdit returns its line breaks as a plain LF, so the stored CR LF is not visible
    // here; Apply has to restore it.
    EXPECT_EQ(pane.toPlainText(), u"first \"quoted\"\nsecond line"_s);
    EXPECT_EQ(browser->size(), QSize(462, 409));
    EXPECT_EQ(browser->scrollBar().height(), 183);
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(entry(k).geometry(), QRect(8, 4 + 31 * k, 401, 28)) << k;
    // A low button has room for one note line instead of three.
    EXPECT_EQ(entry(1).noteLines(), QStringList{u"first \"quoted\""_s});
    EXPECT_EQ(colours(), coloursWith(1, OpenColours));
    EXPECT_TRUE(browser->paneButton(PaneCommand::Apply).isVisible());

    // A right release on another entry switches the open pane to it, while a second one on the
    // same entry closes it.
    releaseOn(&entry(3), Qt::RightButton);
    EXPECT_EQ(pane.toPlainText(), u"third"_s);
    EXPECT_EQ(colours(), coloursWith(3, OpenColours));

    releaseOn(&entry(3), Qt::RightButton);
    EXPECT_FALSE(pane.isVisible());
    EXPECT_EQ(pane.toPlainText(), u"third"_s) << "closing with the right button keeps the text";
    EXPECT_EQ(browser->size(), QSize(440, 409));
    EXPECT_EQ(browser->scrollBar().height(), 366);
    EXPECT_EQ(entry(1).noteLines(),
              (QStringList{u"first \"quoted\""_s, u"second line"_s, QString()}));
    EXPECT_EQ(colours(), coloursWith(0, ui::NormalColourSet));

    releaseOn(&entry(5), Qt::RightButton);
    EXPECT_FALSE(pane.isVisible()) << "a button without a row opens nothing";
}

TEST_F(HistoryBrowserTest, HidePaneClosesAndEmptiesItAndCtrlInsertOpensTheCursorEntry)
{
    fill(8);
    openBrowser();
    QLineEdit& search = browser->searchBox();
    // Rows 3 to 8 are shown and the cursor starts on button 6, so Up takes it to button 5, which
    // is row 7.
    key(&search, Qt::Key_Up);
    key(&search, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_TRUE(browser->pane().isVisible());
    EXPECT_EQ(browser->pane().toPlainText(), u"entry 7"_s);

    // This button clears the text as well, unlike a right release on the open entry, which leaves
    // it in the hidden pane.
    QTest::mouseClick(&browser->paneButton(PaneCommand::HidePane), Qt::LeftButton);
    EXPECT_FALSE(browser->pane().isVisible());
    EXPECT_TRUE(browser->pane().toPlainText().isEmpty());
    EXPECT_EQ(browser->size(), QSize(440, 409));
    EXPECT_EQ(entry(1).noteLines().size(), 3);

    // Ctrl+Insert from inside the pane too, and again on the same entry to close it.
    key(&search, Qt::Key_Insert, Qt::ControlModifier);
    key(&browser->pane(), Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_FALSE(browser->pane().isVisible());
}

// The limit lies between 13 and 14 lines.
TEST_F(HistoryBrowserTest, ThePaneHasAScrollBarFromFourteenLines)
{
    QStringList thirteen;
    for (int i = 1; i <= 13; ++i)
        thirteen.append(u"line "_s + QString::number(i));
    write({history::textRow(thirteen.join(u"\r\n"_s), When),
           history::textRow(thirteen.join(u"\r\n"_s) + u"\r\nline 14"_s, When)});
    openBrowser();
    QPlainTextEdit& pane = browser->pane();
    releaseOn(&entry(1), Qt::RightButton);
    EXPECT_EQ(pane.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    releaseOn(&entry(2), Qt::RightButton);
    EXPECT_EQ(pane.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The policy follows the text now in the pane, not just the entry it was opened with.
    pane.setPlainText(u"short"_s);
    EXPECT_EQ(pane.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

// Typing starts a one-second timer, and the list stays as it was until that fires. The test calls
// `runSearchNow` instead of waiting for it.
TEST_F(HistoryBrowserTest, TypingWaitsForTheSearchAndAnEmptyBoxShowsEverythingAtOnce)
{
    fill(12);
    openBrowser();
    QLineEdit& search = browser->searchBox();
    const QTimer& timer = browser->searchTimer();
    EXPECT_TRUE(timer.isSingleShot());
    EXPECT_EQ(timer.interval(), 1000);

    QTest::keyClicks(&search, u"entry 1"_s);
    EXPECT_TRUE(timer.isActive());
    EXPECT_FALSE(browser->model().awaitsIds()) << "nothing is searched while typing";
    EXPECT_EQ(shownRows(), rowsFrom(7, 6));
    // Completes the search text to "entry 11", which one of the twelve rows contains.
    key(&search, Qt::Key_1);
    EXPECT_TRUE(timer.isActive());

    andWait([this] { browser->runSearchNow(); });
    EXPECT_FALSE(timer.isActive());
    EXPECT_TRUE(browser->model().searchActive());
    EXPECT_EQ(browser->model().rowCount(), 1);
    EXPECT_EQ(entry(1).noteLines().value(0), u"entry 11"_s);
    // Captions number the rows of the result, not of the table: entry 11 is shown as row 1.
    EXPECT_EQ(shownRows(), rowsFrom(1, 1));

    // Emptying the box asks for all rows without the timer, so the answer can be awaited directly.
    andWait([&search] { search.clear(); });
    EXPECT_FALSE(timer.isActive());
    EXPECT_FALSE(browser->model().searchActive());
    EXPECT_EQ(shownRows(), rowsFrom(7, 6));
}

// The search ignores case but not the quotes: "HI" in quotes finds rows 1 and 3, while `say hi`
// has no quotes and is left out.
TEST_F(HistoryBrowserTest, ASearchWithADoubleQuoteFindsTheQuotedRows)
{
    write({history::textRow(u"say \"Hi\" there"_s, When), history::textRow(u"say hi"_s, When),
           history::textRow(u"\"hi\""_s, When)});
    openBrowser();
    QTest::keyClicks(&browser->searchBox(), u"\"HI\""_s);
    andWait([this] { browser->runSearchNow(); });
    EXPECT_EQ(browser->model().rowCount(), 2);
    EXPECT_EQ(entry(1).noteLines().value(0), u"say \"Hi\" there"_s);
    EXPECT_EQ(entry(2).noteLines().value(0), u"\"hi\""_s);
    EXPECT_FALSE(entry(3).isEnabled());

    // A change to the table reads the search result again.
    write({history::textRow(u"\"hi\" again"_s, When)});
    // The search box still holds its text, so the refresh after a write runs the same search and
    // not the full list.
    EXPECT_EQ(browser->model().rowCount(), 3);
    EXPECT_EQ(entry(3).noteLines().value(0), u"\"hi\" again"_s);
}

// Eight rows show as 3 to 8. After row 8 is deleted, seven are left, and the page moves up to 2 to
// 7 instead of leaving button 6 empty.
TEST_F(HistoryBrowserTest, AMiddleReleaseDeletesAndTheLastPageStaysFull)
{
    fill(8);
    openBrowser();
    EXPECT_EQ(shownRows(), rowsFrom(3, 6));
    // Read before the release, because the button shows another entry once the list is refreshed.
    const QString deleted = entry(6).noteLines().value(0);
    releaseOn(&entry(6), Qt::MiddleButton);
    // The deletion waits in the worker until this flush; reading the table earlier could still
    // find the row.
    settle();
    EXPECT_EQ(sqlRows(path(), u"SELECT COUNT(*) FROM History WHERE Bufer = 'entry 8'"_s),
              QList<QStringList>{{u"0"_s}});
    EXPECT_EQ(deleted, u"entry 8"_s);
    EXPECT_EQ(shownRows(), rowsFrom(2, 6));
    EXPECT_EQ(entry(6).noteLines().value(0), u"entry 7"_s);

    // Ctrl+Delete acts on the cursor's entry.
    key(&browser->searchBox(), Qt::Key_Up);
    // Up has moved the cursor from button 6 to 5, which is row 6 of the page 2 to 7, so "entry 6"
    // goes and exactly one full page remains.
    key(&browser->searchBox(), Qt::Key_Delete, Qt::ControlModifier);
    settle();
    EXPECT_EQ(sqlRows(path(), u"SELECT Bufer FROM History ORDER BY id"_s),
              (QList<QStringList>{{u"entry 1"_s},
                                  {u"entry 2"_s},
                                  {u"entry 3"_s},
                                  {u"entry 4"_s},
                                  {u"entry 5"_s},
                                  {u"entry 7"_s}}));
    EXPECT_EQ(shownRows(), rowsFrom(1, 6));
}

// The cursor is still on button 6, which is empty with three rows, so the key has no entry to act
// on; the same goes for a middle release on button 5.
TEST_F(HistoryBrowserTest, CtrlDeleteRightAfterOpeningFewRowsDeletesNothing)
{
    fill(3);
    openBrowser();
    key(&browser->searchBox(), Qt::Key_Delete, Qt::ControlModifier);
    releaseOn(&entry(5), Qt::MiddleButton);
    // Flushes directly instead of calling `settle`, which would wait for a `changed` signal that
    // is not expected when nothing is deleted.
    worker->flush();
    EXPECT_EQ(sqlRows(path(), u"SELECT COUNT(*) FROM History"_s), QList<QStringList>{{u"3"_s}});
    EXPECT_EQ(browser->model().entryCursor(), 6);
}

TEST_F(HistoryBrowserTest, ApplyStoresTheEditWithTheQuoteTokenAndItsNewLength)
{
    write({history::textRow(u"plain"_s, When), history::textRow(u"two\r\nlines"_s, When)});
    openBrowser();
    releaseOn(&entry(1), Qt::RightButton);
    browser->pane().setPlainText(u"say \"bye\"\nnow"_s);
    QTest::mouseClick(&browser->paneButton(PaneCommand::Apply), Qt::LeftButton);
    settle();
    // The entry had no CR LF before the edit, so the new line break is stored as the pane gives
    // it, a plain LF.
    const QString stored = u"say "_s + Token + u"bye"_s + Token + u"\nnow"_s;
    // The length counts the text as shown, not the longer stored tokens: 4 for `say `, 5 for the
    // quoted word, 1 for the break and 3 for `now` make 13.
    EXPECT_EQ(sqlRows(path(), u"SELECT Bufer, Length, LowerText FROM History ORDER BY id"_s),
              (QList<QStringList>{{stored, u"13"_s, stored},
                                  {u"two\r\nlines"_s, u"9"_s, u"two\r\nlines"_s}}));
    EXPECT_EQ(entry(1).noteLines(), QStringList{u"say \"bye\""_s});
    EXPECT_EQ(entry(1).caption(), u"1. "_s + Date + u" - Text (13)"_s);

    // An entry with CR LF line breaks keeps them; Apply writes whatever the entry's kind.
    releaseOn(&entry(2), Qt::RightButton);
    browser->pane().setPlainText(u"TWO\nLines"_s);
    browser->runPaneCommand(PaneCommand::Apply);
    settle();
    // CR LF counts as one character in the length: 3 + 1 + 5 = 9. LowerText is rewritten along
    // with the text, or a search would go on matching the old one.
    EXPECT_EQ(sqlRows(path(), u"SELECT Bufer, Length, LowerText FROM History WHERE id = 2"_s),
              (QList<QStringList>{{u"TWO\r\nLines"_s, u"9"_s, u"two\r\nlines"_s}}));
}

// File entries are checked against the disk at the moment of the click, not when they are stored.
TEST_F(HistoryBrowserTest, ALeftClickPutsATextOrTheExistingFilesOnTheClipboard)
{
    const QString kept = makeFile(u"kept"_s);
    const QString gone = dir.filePath(u"gone"_s);
    write({history::textRow(u"say \"hi\""_s, When), history::fileRow({gone, kept}, When),
           history::fileRow({gone}, When)});
    openBrowser();
    // The caption counts the stored paths, including the one that is gone.
    EXPECT_EQ(entry(2).caption(), u"2. "_s + Date + u" - Files (2)"_s);

    QTest::mouseClick(&entry(1), Qt::LeftButton);
    EXPECT_EQ(clipboardText(), u"say \"hi\""_s);

    QTest::mouseClick(&entry(2), Qt::LeftButton);
    EXPECT_EQ(clipboard.readNow()->fileList(), QStringList{kept});
    EXPECT_FALSE(clipboard.lastFileListWasCut());

    // Puts a known text on the clipboard, so that the check can tell "left alone" from "emptied".
    clipboard.setText(u"before"_s);
    QTest::mouseClick(&entry(3), Qt::LeftButton);
    EXPECT_EQ(clipboardText(), u"before"_s) << "no path exists any more";
}

TEST_F(HistoryBrowserTest, CopyAndCutFromThePane)
{
    const QString kept = makeFile(u"kept"_s);
    const QString gone = dir.filePath(u"gone"_s);
    write({history::textRow(u"one two three"_s, When), history::fileRow({kept}, When),
           history::fileRow({gone}, When)});
    openBrowser();
    QPlainTextEdit& pane = browser->pane();

    releaseOn(&entry(1), Qt::RightButton);
    QTextCursor cursor = pane.textCursor();
    // Positions 4 to 8 select `two ` with its trailing space. Copy leaves this selection in place,
    // so the Cut that follows acts on the same words.
    cursor.setPosition(4);
    cursor.setPosition(8, QTextCursor::KeepAnchor);
    pane.setTextCursor(cursor);
    QTest::mouseClick(&browser->paneButton(PaneCommand::Copy), Qt::LeftButton);
    EXPECT_EQ(clipboardText(), u"two "_s);
    EXPECT_EQ(pane.toPlainText(), u"one two three"_s);
    QTest::mouseClick(&browser->paneButton(PaneCommand::Cut), Qt::LeftButton);
    EXPECT_EQ(clipboardText(), u"two "_s);
    EXPECT_EQ(pane.toPlainText(), u"one three"_s);
    // With no selection left, Cut takes the whole text.
    browser->runPaneCommand(PaneCommand::Cut);
    EXPECT_EQ(clipboardText(), u"one three"_s);
    EXPECT_TRUE(pane.toPlainText().isEmpty());

    releaseOn(&entry(2), Qt::RightButton);
    // For a file entry, Cut marks the clipboard's list as cut and does not touch the pane, which
    // shows each path followed by a line break.
    browser->runPaneCommand(PaneCommand::Cut);
    EXPECT_EQ(clipboard.readNow()->fileList(), QStringList{kept});
    EXPECT_TRUE(clipboard.lastFileListWasCut());
    EXPECT_EQ(pane.toPlainText(), kept + u'\n') << "a file list stays in the pane";

    clipboard.setText(u"before"_s);
    releaseOn(&entry(3), Qt::RightButton);
    browser->runPaneCommand(PaneCommand::Copy);
    // With no path left on disk, neither command may replace the clipboard's content.
    browser->runPaneCommand(PaneCommand::Cut);
    EXPECT_EQ(clipboardText(), u"before"_s) << "no path exists any more";
    EXPECT_EQ(pane.toPlainText(), gone + u'\n');
}

TEST_F(HistoryBrowserTest, TextsInBothLanguagesWithHintsWhenSwitchedOn)
{
    fill(1);
    struct Case {
        app::Language language;
        bool hints;
        QString title;
        QString placeholder;
        QString label;
        QString empty;
        QStringList tips;
    };
    // The last case repeats Russian with hints off right after hints on, so it also proves that
    // old tool tips are cleared.
    const Case cases[] = {
        {app::Language::English,
         true,
         u"History - Veltrane v1.8"_s,
         u"Search"_s,
         u"Text (7)"_s,
         u"<<< Empty slot >>>"_s,
         {u"Hide"_s, u"Apply"_s, u"Copy"_s, u"Cut"_s}},
        {app::Language::Russian,
         true,
         u"История - Veltrane v1.8"_s,
         u"Поиск"_s,
         u"Текст (7)"_s,
         u"<<< Пустой слот >>>"_s,
         {u"Спрятать"_s, u"Применить"_s, u"Копировать"_s, u"Вырезать"_s}},
        {app::Language::Russian,
         false,
         u"История - Veltrane v1.8"_s,
         u"Поиск"_s,
         u"Текст (7)"_s,
         u"<<< Пустой слот >>>"_s,
         {QString(), QString(), QString(), QString()}},
    };
    for (const Case& c : cases) {
        // Language and hints change while the browser is hidden, and the opening that follows has
        // to pick them up.
        test::showInLanguage(state, c.language);
        state.settings.setValue(app::Option::ShowHints, c.hints ? 1 : 0);
        openBrowser();
        EXPECT_EQ(browser->windowTitle(), c.title);
        EXPECT_EQ(browser->searchBox().placeholderText(), c.placeholder);
        EXPECT_EQ(entry(1).caption(), u"1. "_s + Date + u" - "_s + c.label);
        EXPECT_EQ(entry(2).caption(), c.empty);
        QStringList tips;
        for (const PaneCommand command :
             {PaneCommand::HidePane, PaneCommand::Apply, PaneCommand::Copy, PaneCommand::Cut})
            tips.append(browser->paneButton(command).toolTip());
        EXPECT_EQ(tips, c.tips);
        // Without closing, the next `openBrowser` would find a visible browser and wait for an
        // answer in vain.
        browser->closeBrowser();
    }
}

// Closing empties the rows, the pane and the timer, but keeps the search text and the search flag
// until the next opening clears them.
TEST_F(HistoryBrowserTest, ClosingEmptiesTheViewAndAHiddenBrowserRunsNoQueries)
{
    fill(8);
    openBrowser();
    releaseOn(&entry(2), Qt::RightButton);
    QTest::keyClicks(&browser->searchBox(), u"entry"_s);
    // Asserted so that the check for a stopped timer after closing means something.
    ASSERT_TRUE(browser->searchTimer().isActive());

    key(&browser->pane(), Qt::Key_Escape);
    EXPECT_FALSE(browser->isVisible());
    EXPECT_FALSE(browser->searchTimer().isActive());
    EXPECT_TRUE(browser->model().ids().isEmpty());
    EXPECT_TRUE(browser->model().searchActive());
    EXPECT_FALSE(browser->model().paneOpen());
    EXPECT_TRUE(browser->pane().toPlainText().isEmpty());
    EXPECT_EQ(browser->size(), QSize(440, 409));
    EXPECT_EQ(shownRows(), rowsFrom(0, 0));
    EXPECT_EQ(browser->searchBox().text(), u"entry"_s) << "the search text survives closing";

    // The worker still writes this row while the browser is hidden, which makes nine, so the next
    // opening shows 4 to 9.
    fill(1);
    EXPECT_FALSE(browser->model().awaitsIds()) << "a hidden browser reads nothing";

    openBrowser();
    EXPECT_TRUE(browser->searchBox().text().isEmpty());
    EXPECT_FALSE(browser->model().searchActive());
    EXPECT_EQ(shownRows(), rowsFrom(4, 6));
    EXPECT_FALSE(browser->searchTimer().isActive());

    // Opening a visible browser only brings it forward.
    browser->open();
    EXPECT_FALSE(browser->model().awaitsIds());

    // Three ways to close are covered: Escape, this button, and the window's own close, reached
    // below after a plain `show`.
    QTest::mouseClick(&browser->hideButton(), Qt::LeftButton);
    EXPECT_FALSE(browser->isVisible());
    browser->show();
    browser->close();
    EXPECT_FALSE(browser->isVisible());
    EXPECT_TRUE(browser->model().ids().isEmpty());
}

// The page returns to the newest rows on opening, not on a refresh. With 101 rows the bar's
// maximum becomes 96, and the top row 40 is still within it.
TEST_F(HistoryBrowserTest, ARefreshKeepsThePageWhileItStillFits)
{
    fill(100);
    openBrowser();
    browser->scrollBar().setValue(40);
    fill(1);
    EXPECT_EQ(shownRows(), rowsFrom(40, 6));
    EXPECT_EQ(browser->scrollBar().maximum(), 96);
}

// The browser's texts, held to the check of texts that show whole.
class HistoryTextFitTest : public HistoryBrowserTest {};

// A text row, a file row and empty buttons, with the pane closed and open, in both languages.
TEST_F(HistoryTextFitTest, EveryTextShowsWholeInBothLanguages)
{
    const QDateTime when(QDate(2024, 12, 25), QTime(23, 59, 59));
    write({history::textRow(u"a text of some length\nwith a second line"_s, when),
           history::fileRow({u"/home/u/a.txt"_s, u"/home/u/b.txt"_s}, when)});
    for (const app::Language language : test::EveryLanguage) {
        test::showInLanguage(state, language);
        // A fresh spy for each language, since an answer left over from the pass before would end
        // the wait too early.
        QSignalSpy answers(queries.get(), &history::HistoryQueries::idsReady);
        browser->open();
        ASSERT_TRUE(answers.wait());
        EXPECT_EQ(test::textFaults(*browser).join(u'\n').toStdString(), "")
            << "language " << app::storedNumber(language);
        // Opens the first entry in the pane through the browser's own method, with no mouse event.
        // The smaller buttons and the wider window are then measured as well.
        browser->rightRelease(1);
        EXPECT_EQ(test::textFaults(*browser).join(u'\n').toStdString(), "")
            << "language " << app::storedNumber(language) << ", pane open";
        // Closes the pane along with the browser, so the next language starts from the closed
        // layout and its `open` makes a request again.
        browser->closeBrowser();
    }
}

} // namespace
