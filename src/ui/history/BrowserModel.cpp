/*
 * Keeps the browser's view as a list of row ids and turns a scroll position into what the buttons
 * show. A request is announced with expectIds, its answer arrives in takeIds, and repaintScroll
 * then reads the rows of the current page and fills the buttons. Colours are a second pass,
 * buttonColorRepaint, which compares each button's rowIndex with the open row. Two numberings meet
 * here: buttons and scroll positions count from 1, while m_ids and rowIndex count from 0.
 */
#include "ui/history/BrowserModel.h"

#include "ui/history/BrowserTexts.h"

#include <QHash>

#include <algorithm>

namespace veltrane::ui::browser {

namespace {

// Button 1 maps to index 0 and button 6 to index 5. A `k` of 0 wraps to a huge index, which the
// callers' at() answers with an exception.
std::size_t slot(int k)
{
    return static_cast<std::size_t>(k - 1);
}

} // namespace

BrowserModel::BrowserModel(RowReader rows) : m_rows(std::move(rows))
{
    repaintScroll();
}

void BrowserModel::expectIds(ScrollRule rule, bool resetsSelection)
{
    if (m_pending) {
        // Example: an opening that asked for a reset is still unanswered when a refresh goes out;
        // the refresh then counts as Opening with the reset, so the list still lands on the last
        // page.
        resetsSelection = resetsSelection || m_pending->resetsSelection;
        if (rule == ScrollRule::Refresh)
            rule = m_pending->rule;
    }
    m_pending = Pending{rule, resetsSelection};
}

void BrowserModel::takeIds(QList<qint64> ids)
{
    const Pending answered = m_pending.value_or(Pending{ScrollRule::Refresh, false});
    m_pending.reset();
    // Read before m_scroll is replaced below, since a refresh tries to stay at this position.
    const qsizetype previous = m_scroll.position;
    m_ids = std::move(ids);
    switch (answered.rule) {
    case ScrollRule::Opening:
        m_scroll = openingRange(m_ids.size());
        break;
    case ScrollRule::Search:
        m_scroll = searchRange(m_ids.size());
        break;
    case ScrollRule::Refresh:
        m_scroll = refreshRange(m_ids.size(), previous);
        break;
    }
    repaintScroll();
    if (answered.resetsSelection)
        resetSelection();
}

void BrowserModel::repaintScroll()
{
    const qsizetype n = m_ids.size();
    // With 18 rows and position 15, 18 - 5 = 13 is below 15, so the page moves back to rows 13 to
    // 18. Fewer than six rows give position 1.
    if (n - (EntryCount - 1) < m_scroll.position)
        m_scroll.position = std::max<qsizetype>(1, n - (EntryCount - 1));
    const qsizetype first = m_scroll.position;

    const QList<qint64> shown = m_ids.mid(first - 1, EntryCount);
    const std::vector<history::HistoryEntry> rows =
        shown.isEmpty() ? std::vector<history::HistoryEntry>() : m_rows(shown);
    // The hash points into `rows`, so `rows` has to stay unchanged until the buttons are filled.
    // An id whose row is gone finds no pointer and gets the empty caption.
    QHash<qint64, const history::HistoryEntry*> byId;
    for (const history::HistoryEntry& row : rows)
        byId.insert(row.id, &row);

    for (int k = 1; k <= EntryCount; ++k) {
        const qsizetype i = first + k - 1;
        const history::HistoryEntry* row = i <= n ? byId.value(m_ids[i - 1]) : nullptr;
        EntryButton& button = buttonAt(k);
        if (!row) {
            button = {false, EmptyEntryCaption.text(), {}, -1, 0, {}};
            continue;
        }
        button = {
            true,     entryCaption(i, *row), noteLines(row->storedText, m_paneOpen), i - 1, row->id,
            row->kind};
    }
}

void BrowserModel::buttonColorRepaint()
{
    for (int k = 1; k <= EntryCount; ++k) {
        const bool open = m_openRow >= 0 && button(k).rowIndex == m_openRow;
        m_colours.at(slot(k)) = open ? EntryColour::Open : EntryColour::Normal;
    }
    // The skip also leaves before the cursor is moved off an empty button, so m_cursor can stay on
    // one until the next repaint; cursorTarget checks for that.
    if (m_skipCursorOnce) {
        m_skipCursorOnce = false;
        return;
    }
    if (!button(m_cursor).showsRow()) {
        for (int k = 1; k <= EntryCount; ++k) {
            if (button(k).showsRow()) {
                m_cursor = k;
                break;
            }
        }
    }
    m_colours.at(slot(m_cursor)) = EntryColour::Cursor;
}

const EntryButton& BrowserModel::button(int k) const
{
    return m_buttons.at(slot(k));
}

EntryButton& BrowserModel::buttonAt(int k)
{
    return m_buttons.at(slot(k));
}

EntryColour BrowserModel::colour(int k) const
{
    return m_colours.at(slot(k));
}

void BrowserModel::moveDown()
{
    if (m_cursor == EntryCount) {
        if (m_scroll.position < m_scroll.maximum - (EntryCount - 1)) {
            ++m_scroll.position;
            repaintScroll();
        }
    } else {
        // With three rows, a step from button 3 reaches the empty button 4, and buttonColorRepaint
        // sends the cursor back to button 1.
        ++m_cursor;
    }
    buttonColorRepaint();
}

void BrowserModel::moveUp()
{
    if (m_cursor == 1) {
        if (m_scroll.position > 1) {
            --m_scroll.position;
            repaintScroll();
        }
    } else {
        --m_cursor;
    }
    buttonColorRepaint();
}

void BrowserModel::wheel(bool down)
{
    if (down && m_scroll.position < m_scroll.maximum - (EntryCount - 1))
        ++m_scroll.position;
    else if (!down && m_scroll.position > 1)
        --m_scroll.position;
    repaintScroll();
    m_skipCursorOnce = true;
    buttonColorRepaint();
}

void BrowserModel::scrollTo(qsizetype position)
{
    m_scroll.position = std::clamp(position, m_scroll.minimum, m_scroll.lastPosition());
    repaintScroll();
    m_skipCursorOnce = true;
    buttonColorRepaint();
}

void BrowserModel::resetSelection()
{
    m_openRow = -1;
    m_skipCursorOnce = true;
    buttonColorRepaint();
}

int BrowserModel::cursorTarget() const
{
    return button(m_cursor).showsRow() ? m_cursor : 0;
}

std::optional<history::HistoryEntry> BrowserModel::entry(int k) const
{
    if (k < 1 || k > EntryCount || !button(k).showsRow())
        return std::nullopt;
    // A button keeps just the note lines, so the row is read again by id, and it may have been
    // deleted since the page was filled.
    const qint64 id = button(k).id;
    const std::vector<history::HistoryEntry> rows = m_rows({id});
    if (rows.empty() || rows.front().id != id)
        return std::nullopt;
    return rows.front();
}

PaneChange BrowserModel::rightRelease(int k)
{
    if (k < 1 || k > EntryCount || !button(k).showsRow())
        return {};
    if (m_paneOpen && button(k).id == m_openId) {
        closePaneState();
        repaintScroll();
        return {PaneStep::Close, {}};
    }
    const std::optional<history::HistoryEntry> row = entry(k);
    if (!row)
        return {};
    const PaneStep step = m_paneOpen ? PaneStep::Switch : PaneStep::Open;
    QString text = history::fromStoredForm(row->storedText);
    // The pane state is set before the page is filled, because noteLines gives one line per button
    // instead of three while the pane is open.
    m_paneOpen = true;
    m_openRow = button(k).rowIndex;
    m_openKind = row->kind;
    m_openId = row->id;
    m_openCrLf = usesCrLf(text);
    m_skipCursorOnce = true;
    buttonColorRepaint();
    repaintScroll();
    return {step, std::move(text)};
}

std::optional<qint64> BrowserModel::middleRelease(int k)
{
    if (k < 1 || k > EntryCount || !button(k).showsRow())
        return std::nullopt;
    const qint64 id = button(k).id;
    // The row stays in m_ids and on its button until a new id list arrives, and a pane open on it
    // stays open.
    resetSelection();
    return id;
}

void BrowserModel::hidePane()
{
    closePaneState();
    repaintScroll();
}

void BrowserModel::closePaneState()
{
    m_paneOpen = false;
    resetSelection();
}

history::EditedRow BrowserModel::editedEntry(const QString& paneText) const
{
    return history::editedRow(m_openId, withLineBreaks(paneText, m_openCrLf));
}

void BrowserModel::close()
{
    m_paneOpen = false;
    resetSelection();
    m_searchActive = true;
    m_pending.reset();
    m_ids = {};
    // The empty view makes this skip the row reader and puts the position back to 1.
    repaintScroll();
}

} // namespace veltrane::ui::browser
