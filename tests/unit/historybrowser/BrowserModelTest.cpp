/*
 * Drives a BrowserModel without a window, over rows held in memory. RowStore stands in for the
 * database, and its reader looks up the wanted ids and logs each request. Opened joins a model to
 * a store and opens it by announcing a request with expectIds and delivering the ids with takeIds.
 * The tests then scroll, press keys or release buttons, and compare the page, captions, colours
 * and pane state. Buttons and scroll positions count from 1, while rowIndex and openRow count from
 * 0, with -1 for none.
 */
#include "ui/history/BrowserModel.h"

#include "../common/TextLanguage.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>

using namespace Qt::StringLiterals;
using namespace veltrane::ui::browser;
using veltrane::history::EditedRow;
using veltrane::history::HistoryEntry;

// GoogleTest finds PrintTo through the namespace of the printed type, so the overload for QString
// has to be global. Without it, a failed comparison would not show readable text.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace veltrane::ui::browser {
// This one has to be in the namespace of EntryButton for the same lookup to find it.
static void PrintTo(const EntryButton& button, std::ostream* os)
{
    *os << (button.enabled ? "enabled " : "disabled ") << '"' << button.caption.toStdString()
        << "\" row " << button.rowIndex << " id " << button.id << " notes";
    for (const QString& line : button.notes)
        *os << " \"" << line.toStdString() << '"';
}
} // namespace veltrane::ui::browser

namespace {

using veltrane::test::TextsIn;

using enum veltrane::app::Language;
const QString Token = u"<<!<tiravele>>!>"_s;

// Rows kept in memory, read as the browser reads them; every read is remembered.
struct RowStore {
    // Rows with ids 10, 20, 30, ... and the texts "row 1", "row 2", ...
    explicit RowStore(qsizetype count)
    {
        for (qsizetype i = 1; i <= count; ++i) {
            const QString text =
                u"row "_s + QString::number(i) + u"\r\nsecond\r\nthird\r\nfourth"_s;
            // The length leaves out carriage returns. The text of row 1 has 28 units, 3 of them
            // carriage returns, which gives the 25 seen in the captions; rows with two digits give
            // 26.
            add({10 * i, u"05.03.2024 14:03:09"_s, text, u"CF_TEXT"_s,
                 QString::number(text.size() - text.count(u'\r'))});
        }
    }

    void add(const HistoryEntry& entry)
    {
        // The entries and the id list are kept apart so that a test can erase a row while its id
        // stays listed, like a row deleted between the query for ids and the read. Adding the same
        // id twice would replace the entry but list the id twice.
        rows[entry.id] = entry;
        ids.append(entry.id);
    }

    RowReader reader()
    {
        // The lambda captures this, so the store must outlive the model and stay where it is. An
        // id without a row is left out, so the answer can be shorter than the request.
        return [this](const QList<qint64>& wanted) {
            reads.append(wanted);
            std::vector<HistoryEntry> found;
            for (const qint64 id : wanted) {
                if (const auto row = rows.find(id); row != rows.end())
                    found.push_back(row->second);
            }
            return found;
        };
    }

    std::map<qint64, HistoryEntry> rows;
    QList<qint64> ids;
    QList<QList<qint64>> reads;
};

// A model showing `store` as the browser does after opening.
struct Opened {
    explicit Opened(qsizetype count) : store(count), model(store.reader())
    {
        // The rule given here decides where the next takeIds puts the page; Opening puts it at the
        // end of the rows.
        model.expectIds(ScrollRule::Opening, false);
        model.takeIds(store.ids);
    }

    // The rows the buttons show, by their 1-based number; 0 for none.
    QList<qsizetype> shownRows() const
    {
        QList<qsizetype> shown;
        // An empty button has rowIndex -1, so adding 1 turns it into the 0 that stands for none.
        for (int k = 1; k <= EntryCount; ++k)
            shown.append(model.button(k).rowIndex + 1);
        return shown;
    }
    QList<EntryColour> colours() const
    {
        QList<EntryColour> all;
        for (int k = 1; k <= EntryCount; ++k)
            all.append(model.colour(k));
        return all;
    }
    // Moves the cursor to button `k` with the keys, as a user would.
    void cursorTo(int k)
    {
        // Each key press moves the cursor by at most one button or makes it jump to another one.
        // The limit of 12 presses keeps the loop from running for ever when the keys cannot reach
        // k.
        for (int step = 0; step < 2 * EntryCount && model.entryCursor() != k; ++step) {
            if (model.entryCursor() > k)
                model.moveUp();
            else
                model.moveDown();
        }
        // A failed ASSERT returns from this helper only, and the calling test goes on.
        ASSERT_EQ(model.entryCursor(), k);
    }

    // The order of these two members matters: model is built from store.reader(), so store must be
    // constructed first and destroyed last.
    RowStore store;
    BrowserModel model;
};

QList<qsizetype> rowsFrom(qsizetype first, qsizetype count)
{
    // The list is padded with 0 to six entries to match shownRows: rowsFrom(95, 6) gives 95 to
    // 100, and rowsFrom(1, 3) gives 1, 2, 3, 0, 0, 0.
    QList<qsizetype> rows;
    for (qsizetype i = 0; i < EntryCount; ++i)
        rows.append(i < count ? first + i : 0);
    return rows;
}

constexpr EntryColour N = EntryColour::Normal;
constexpr EntryColour O = EntryColour::Open;
constexpr EntryColour C = EntryColour::Cursor;

TEST(BrowserPage, ThreeRowsFillTheTopThreeButtonsAndLeaveThreeEmpty)
{
    for (const auto& [language, empty] : {std::pair{English, u"<<< Empty slot >>>"_s},
                                          std::pair{Russian, u"<<< Пустой слот >>>"_s}}) {
        const TextsIn texts(language);
        Opened opened(3);
        const BrowserModel& model = opened.model;
        EXPECT_EQ(opened.shownRows(), rowsFrom(1, 3));
        EXPECT_EQ(model.scroll(), (ScrollRange{1, 3, 1}));
        const QString label = language == English ? u"Text (25)"_s : u"Текст (25)"_s;
        // The caption joins the row number, the date and the label with the length. The notes stop
        // after three lines, so "fourth" is missing, and row 2 has rowIndex 1 and id 20.
        EXPECT_EQ(model.button(2), (EntryButton{true,
                                                u"2. 05.03.2024 14:03:09 - "_s + label,
                                                {u"row 2"_s, u"second"_s, u"third"_s},
                                                1,
                                                20,
                                                u"CF_TEXT"_s}));
        for (int k = 4; k <= 6; ++k)
            EXPECT_EQ(model.button(k), (EntryButton{false, empty, {}, -1, 0, {}})) << k;
    }
}

TEST(BrowserPage, AHundredRowsOpenOnTheNewestSixAndReadOnlyThose)
{
    Opened opened(100);
    EXPECT_EQ(opened.shownRows(), rowsFrom(95, 6));
    EXPECT_EQ(opened.model.button(1).caption, u"95. 05.03.2024 14:03:09 - Text (26)"_s);
    // One read with six ids is expected. The other 94 rows must not be fetched, so that opening
    // does not get slower as the history grows.
    EXPECT_EQ(opened.store.reads, (QList<QList<qint64>>{{950, 960, 970, 980, 990, 1000}}));
}

TEST(BrowserPage, TheWheelMovesThePageOneRowWithinTheRows)
{
    struct Case {
        qsizetype rows;
        QList<bool> turns; // true: down
        qsizetype first;
    };
    // With 100 rows the page opens at 95, so a turn down is held there, and two up and one down go
    // 94, 93, 94. With 7 rows it opens at 2, so the second turn up is held at 1.
    const Case cases[] = {
        {100, {false}, 94},     {100, {true}, 95},     {100, {false, false, true}, 94},
        {7, {false, false}, 1}, {3, {true, false}, 1},
    };
    for (const Case& c : cases) {
        Opened opened(c.rows);
        for (const bool down : c.turns)
            opened.model.wheel(down);
        EXPECT_EQ(opened.model.scroll().position, c.first) << c.rows << " rows";
        EXPECT_EQ(opened.shownRows(), rowsFrom(c.first, std::min<qsizetype>(6, c.rows)));
        EXPECT_EQ(opened.colours(), QList<EntryColour>(6, N)) << "no cursor after the wheel";
    }
}

TEST(BrowserPage, TheLastPageStaysFullWhenRowsGo)
{
    Opened opened(100);
    QList<qint64> fewer = opened.store.ids;
    fewer.removeAt(50);
    opened.model.expectIds(ScrollRule::Refresh, false);
    opened.model.takeIds(fewer);
    // 99 rows put the last full page at 99 - 6 + 1 = 94. The refresh therefore pulls the page back
    // from 95 instead of leaving button 6 empty.
    EXPECT_EQ(opened.model.scroll().position, 94);
    EXPECT_EQ(opened.shownRows(), rowsFrom(94, 6));
    EXPECT_EQ(opened.model.button(6).id, 1000);

    // No request is announced this time, yet the page must still be brought within the rows; four
    // rows fit on one page, which starts at 1.
    opened.model.takeIds(fewer.mid(0, 4));
    EXPECT_EQ(opened.model.scroll().position, 1);
    EXPECT_EQ(opened.shownRows(), rowsFrom(1, 4));
}

TEST(BrowserPage, ARefreshKeepsThePageAndASearchGoesToTheEnd)
{
    Opened opened(100);
    opened.model.scrollTo(40);
    opened.model.expectIds(ScrollRule::Refresh, false);
    opened.model.takeIds(opened.store.ids);
    EXPECT_EQ(opened.shownRows(), rowsFrom(40, 6));

    opened.model.expectIds(ScrollRule::Search, true);
    opened.model.takeIds(opened.store.ids.mid(0, 20));
    // The range ends at the row count, 20, not at the last page position, which is 20 - 6 + 1 =
    // 15.
    EXPECT_EQ(opened.model.scroll(), (ScrollRange{1, 20, 15}));
    EXPECT_EQ(opened.shownRows(), rowsFrom(15, 6));

    opened.model.expectIds(ScrollRule::Search, true);
    opened.model.takeIds({});
    // Without rows the range stays at 1 to 1 and does not drop to 0.
    EXPECT_EQ(opened.model.scroll(), (ScrollRange{1, 1, 1}));
    EXPECT_EQ(opened.shownRows(), rowsFrom(1, 0));
}

TEST(BrowserPage, AnOvertakenRequestLeavesItsRuleAndResetToTheNewOne)
{
    struct Case {
        const char* name;
        QList<std::pair<ScrollRule, bool>> requests;
        qsizetype first;
        bool reset;
    };
    // Only one takeIds follows the requests, so it has to honour what the overtaken ones asked
    // for. A later Refresh must not cancel the move to the end, position 95, or a reset that was
    // already requested. Position 30 means that the page stayed where the test had scrolled it.
    const Case cases[] = {
        {"opening overtaken by a refresh",
         {{ScrollRule::Opening, false}, {ScrollRule::Refresh, false}},
         95,
         false},
        {"search overtaken by a refresh",
         {{ScrollRule::Search, true}, {ScrollRule::Refresh, false}},
         95,
         true},
        {"refresh overtaken by a search",
         {{ScrollRule::Refresh, false}, {ScrollRule::Search, true}},
         95,
         true},
        {"a refresh alone", {{ScrollRule::Refresh, false}}, 30, false},
        {"no request", {}, 30, false},
    };
    for (const Case& c : cases) {
        Opened opened(100);
        opened.model.scrollTo(30);
        // The keys take the cursor from button 6 up to 3 inside the page, so the page stays at 30.
        opened.cursorTo(3);
        opened.store.reads.clear();
        for (const auto& [rule, reset] : c.requests)
            opened.model.expectIds(rule, reset);
        EXPECT_EQ(opened.model.awaitsIds(), !c.requests.isEmpty()) << c.name;
        opened.model.takeIds(opened.store.ids);
        EXPECT_FALSE(opened.model.awaitsIds()) << c.name;
        EXPECT_EQ(opened.model.scroll().position, c.first) << c.name;
        // A reset repaints the colours without the cursor; otherwise they stay as they were.
        const QList<EntryColour> colours =
            c.reset ? QList<EntryColour>(6, N) : QList<EntryColour>{N, N, C, N, N, N};
        EXPECT_EQ(opened.colours(), colours) << c.name;
    }
}

TEST(BrowserPage, ARowGoneBeforeThePageIsReadShowsAsEmpty)
{
    Opened opened(8);
    // The model still lists id 50, since it gets no new ids, and repaintScroll reads the page
    // again. The page starts at row 3, so button 3 belongs to row 5 and comes up empty while its
    // neighbours keep their places.
    opened.store.rows.erase(50);
    opened.model.repaintScroll();
    EXPECT_EQ(opened.shownRows(), (QList<qsizetype>{3, 4, 0, 6, 7, 8}));
    EXPECT_FALSE(opened.model.button(3).enabled);
}

TEST(BrowserCursor, UpAndDownMoveTheCursorOrThePage)
{
    struct Case {
        const char* name;
        qsizetype rows;
        qsizetype first;  // scrolled here before the keys
        int cursor;       // the cursor is moved here before the keys
        QList<bool> keys; // true: Down
        int endCursor;
        qsizetype endFirst;
    };
    // The cursor moves inside the page first, and the page scrolls when the cursor is at its edge
    // and more rows lie beyond: two Downs on button 6 take the page from 50 to 52. Below the last
    // of four rows the cursor wraps to the top, but on a full last page it stays, and Up at the
    // first row does not wrap.
    const Case cases[] = {
        {"Down on row 4 of four wraps to row 1", 4, 1, 4, {true}, 1, 1},
        {"Down inside the page", 4, 1, 2, {true}, 3, 1},
        {"Down on a full last page changes nothing", 100, 95, 6, {true}, 6, 95},
        {"Down on button 6 moves the page", 100, 50, 6, {true, true}, 6, 52},
        {"Down on six rows at the end", 6, 1, 6, {true}, 6, 1},
        {"Up on button 1 moves the page", 100, 50, 1, {false}, 1, 49},
        {"Up on the first page changes nothing", 100, 1, 1, {false}, 1, 1},
        {"Up inside the page", 100, 1, 3, {false}, 2, 1},
        {"Up from the top of three rows", 3, 1, 1, {false}, 1, 1},
    };
    for (const Case& c : cases) {
        Opened opened(c.rows);
        opened.model.scrollTo(c.first);
        opened.cursorTo(c.cursor);
        // The keys used to place the cursor can also scroll, so this makes sure that the case
        // still starts on its own page.
        ASSERT_EQ(opened.model.scroll().position, c.first) << c.name;
        for (const bool down : c.keys) {
            if (down)
                opened.model.moveDown();
            else
                opened.model.moveUp();
        }
        EXPECT_EQ(opened.model.entryCursor(), c.endCursor) << c.name;
        EXPECT_EQ(opened.model.scroll().position, c.endFirst) << c.name;
        QList<EntryColour> colours(6, N);
        colours[c.endCursor - 1] = C;
        EXPECT_EQ(opened.colours(), colours) << c.name;
    }
}

TEST(BrowserCursor, ACursorWithoutARowMovesToTheTopmostButtonWithOne)
{
    Opened opened(3);
    // Opening leaves the cursor on button 6 even when that button is empty. The cursor target is
    // then 0, meaning no button, until a repaint moves the cursor to a row.
    EXPECT_EQ(opened.model.entryCursor(), 6);
    EXPECT_EQ(opened.model.cursorTarget(), 0);
    opened.model.buttonColorRepaint();
    EXPECT_EQ(opened.model.entryCursor(), 1);
    EXPECT_EQ(opened.colours(), (QList<EntryColour>{C, N, N, N, N, N}));
    EXPECT_EQ(opened.model.cursorTarget(), 1);

    // With no rows there is no button to move to, so the cursor stays on 6 and the target stays 0.
    Opened empty(0);
    empty.model.buttonColorRepaint();
    EXPECT_EQ(empty.model.entryCursor(), 6);
    EXPECT_EQ(empty.model.cursorTarget(), 0);
}

TEST(BrowserCursor, RightAfterOpeningFewRowsTheKeysActOnNothing)
{
    Opened opened(3);
    // The target is 0 here, and the release and entry calls must take it as no button and answer
    // with nothing.
    EXPECT_EQ(opened.model.middleRelease(opened.model.cursorTarget()), std::nullopt);
    EXPECT_EQ(opened.model.rightRelease(opened.model.cursorTarget()).step, PaneStep::Nothing);
    EXPECT_EQ(opened.model.entry(opened.model.cursorTarget()), std::nullopt);
    EXPECT_FALSE(opened.model.paneOpen());
}

TEST(BrowserPane, RightReleasesOpenSwitchAndCloseThePane)
{
    Opened opened(8);
    BrowserModel& model = opened.model;
    opened.cursorTo(2);

    // Eight rows open at row 3, so button 4 holds row 6, which has id 60 and openRow 5.
    const PaneChange open = model.rightRelease(4);
    EXPECT_EQ(open.step, PaneStep::Open);
    EXPECT_EQ(open.text, u"row 6\r\nsecond\r\nthird\r\nfourth"_s);
    EXPECT_TRUE(model.paneOpen());
    EXPECT_EQ(model.openRow(), 5);
    EXPECT_EQ(model.openId(), 60);
    EXPECT_EQ(model.openKind(), u"CF_TEXT"_s);
    // While the pane is open each button keeps one note line; closing the pane brings back up to
    // three.
    EXPECT_EQ(model.button(1).notes, QStringList{u"row 3"_s});
    // The release also clears the painted cursor, so button 2 is back to Normal although the keys
    // had put the cursor there.
    EXPECT_EQ(opened.colours(), (QList<EntryColour>{N, N, N, O, N, N}));

    const PaneChange next = model.rightRelease(6);
    EXPECT_EQ(next.step, PaneStep::Switch);
    EXPECT_EQ(next.text, u"row 8\r\nsecond\r\nthird\r\nfourth"_s);
    EXPECT_EQ(model.openId(), 80);
    EXPECT_EQ(model.openRow(), 7);
    EXPECT_EQ(opened.colours(), (QList<EntryColour>{N, N, N, N, N, O}));

    // The cursor is painted over the open colours.
    opened.cursorTo(6);
    EXPECT_EQ(opened.colours(), (QList<EntryColour>{N, N, N, N, N, C}));
    opened.cursorTo(5);
    EXPECT_EQ(opened.colours(), (QList<EntryColour>{N, N, N, N, C, O}));

    // A release on the entry that is already open closes the pane, while the earlier one on a
    // different entry switched it.
    const PaneChange close = model.rightRelease(6);
    EXPECT_EQ(close.step, PaneStep::Close);
    EXPECT_FALSE(model.paneOpen());
    EXPECT_EQ(model.openRow(), -1);
    EXPECT_EQ(model.button(1).notes, (QStringList{u"row 3"_s, u"second"_s, u"third"_s}));
    EXPECT_EQ(opened.colours(), QList<EntryColour>(6, N));
}

TEST(BrowserPane, ThePaneClosesOnTheSameEntryAfterItMovedToAnotherRow)
{
    Opened opened(8);
    ASSERT_EQ(opened.model.rightRelease(4).step, PaneStep::Open);
    ASSERT_EQ(opened.model.openId(), 60);
    // Row 3 goes; the open entry moves up by one row and one button.
    EXPECT_EQ(opened.model.middleRelease(1), 30);
    QList<qint64> fewer = opened.store.ids;
    fewer.removeOne(30);
    opened.model.takeIds(fewer);
    // Seven rows pull the page back from 3 to 2, so button 4 now holds row 5, which is id 60. The
    // middle release has forgotten the open row, so the pane has to recognise its entry by id for
    // the next release to close it.
    ASSERT_EQ(opened.model.button(4).id, 60);
    EXPECT_EQ(opened.model.rightRelease(4).step, PaneStep::Close);
    EXPECT_FALSE(opened.model.paneOpen());
}

TEST(BrowserPane, NothingHappensForAButtonWithoutARowOrARowThatIsGone)
{
    Opened opened(3);
    EXPECT_EQ(opened.model.rightRelease(5).step, PaneStep::Nothing);
    // Button 2 was filled before the row went, so it still looks usable. The release reads the row
    // again, finds nothing and must leave the pane closed.
    opened.store.rows.erase(20);
    EXPECT_EQ(opened.model.rightRelease(2).step, PaneStep::Nothing);
    EXPECT_EQ(opened.model.entry(2), std::nullopt);
    EXPECT_FALSE(opened.model.paneOpen());
    EXPECT_EQ(opened.model.openRow(), -1);
}

TEST(BrowserPane, HidingThePaneClosesItWithThreeNoteLinesAgain)
{
    Opened opened(3);
    ASSERT_EQ(opened.model.rightRelease(1).step, PaneStep::Open);
    opened.model.hidePane();
    EXPECT_FALSE(opened.model.paneOpen());
    EXPECT_EQ(opened.model.openRow(), -1);
    EXPECT_EQ(opened.model.button(1).notes.size(), 3);
    // Open again on the same entry: a closed pane opens whatever it held before.
    EXPECT_EQ(opened.model.rightRelease(1).step, PaneStep::Open);
}

TEST(BrowserPane, AMiddleReleaseGivesTheIdAndForgetsTheOpenRow)
{
    Opened opened(8);
    ASSERT_EQ(opened.model.rightRelease(2).step, PaneStep::Open);
    // The page starts at row 3, so button 5 is row 7 with id 70. The pane stays open, but no row
    // counts as open any more, which is why the open colour disappears as well.
    EXPECT_EQ(opened.model.middleRelease(5), 70);
    EXPECT_EQ(opened.model.openRow(), -1);
    EXPECT_TRUE(opened.model.paneOpen());
    EXPECT_EQ(opened.colours(), QList<EntryColour>(6, N));
    EXPECT_EQ(opened.model.middleRelease(0), std::nullopt);
}

TEST(BrowserPane, AnEditedEntryIsStoredWithTokensItsLengthAndItsLineBreaks)
{
    Opened opened(2);
    opened.store.add({30, u"06.03.2024"_s, u"plain"_s, u"CF_TEXT"_s, u"5"_s});
    opened.model.takeIds(opened.store.ids);
    ASSERT_EQ(opened.model.rightRelease(1).step, PaneStep::Open);
    // Entry 10 was stored with CRLF line breaks, so the bare line feed of the edited text becomes
    // CRLF again. The length still counts that break once: 8 + 1 + 5 = 14.
    EXPECT_EQ(opened.model.editedEntry(u"say \"hi\"\nthere"_s),
              (EditedRow{10, u"say "_s + Token + u"hi"_s + Token + u"\r\nthere"_s, u"14"_s,
                         u"say "_s + Token + u"hi"_s + Token + u"\r\nthere"_s}));
    ASSERT_EQ(opened.model.rightRelease(3).step, PaneStep::Switch);
    // Entry 30 held no CRLF, so its edited text keeps the bare line feed.
    EXPECT_EQ(opened.model.editedEntry(u"A\nB"_s), (EditedRow{30, u"A\nB"_s, u"3"_s, u"a\nb"_s}));
}

TEST(BrowserPane, TheOpenEntryReadsBackTokensAndKeepsItsKind)
{
    RowStore store(0);
    // A file row has no stored length, so the number in its caption cannot come from there; the
    // single path gives Files (1).
    store.add({5, u"06.03.2024"_s, u"/a "_s + Token + u"b"_s + Token + u"\r\n"_s, u"CF_HDROP"_s,
               std::nullopt});
    BrowserModel model(store.reader());
    model.takeIds(store.ids);
    const PaneChange open = model.rightRelease(1);
    EXPECT_EQ(open.text, u"/a \"b\"\r\n"_s);
    EXPECT_EQ(model.openKind(), u"CF_HDROP"_s);
    EXPECT_EQ(model.button(1).caption, u"1. 06.03.2024 - Files (1)"_s);
}

TEST(BrowserClose, ClosingEmptiesTheViewClosesThePaneAndForgetsTheRequest)
{
    Opened opened(8);
    // A fresh model starts with the search active, so it is switched off here to show that close
    // sets it back.
    opened.model.setSearchActive(false);
    ASSERT_EQ(opened.model.rightRelease(2).step, PaneStep::Open);
    // This request is left unanswered, so that close has one to forget.
    opened.model.expectIds(ScrollRule::Opening, false);
    opened.model.close();
    EXPECT_TRUE(opened.model.ids().isEmpty());
    EXPECT_TRUE(opened.model.searchActive());
    EXPECT_FALSE(opened.model.paneOpen());
    EXPECT_EQ(opened.model.openRow(), -1);
    EXPECT_FALSE(opened.model.awaitsIds());
    EXPECT_EQ(opened.shownRows(), rowsFrom(1, 0));
    EXPECT_EQ(opened.colours(), QList<EntryColour>(6, N));
}

TEST(BrowserClose, AFreshModelShowsEmptyButtonsWithTheCursorOnTheLast)
{
    RowStore store(0);
    BrowserModel model(store.reader());
    EXPECT_EQ(model.entryCursor(), 6);
    EXPECT_EQ(model.openRow(), -1);
    EXPECT_TRUE(model.searchActive());
    EXPECT_FALSE(model.paneOpen());
    for (int k = 1; k <= EntryCount; ++k)
        EXPECT_FALSE(model.button(k).showsRow());
    // Even a request with an empty id list would be logged, so this shows that building a model
    // does not call the reader at all.
    EXPECT_TRUE(store.reads.isEmpty());
}

} // namespace
