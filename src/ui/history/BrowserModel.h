#pragma once

#include "history/StoredForm.h"
#include "ui/history/BrowserRules.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace veltrane::ui::browser {

// What one entry button shows and which row of the view it stands for.
struct EntryButton {
    bool enabled = false;
    QString caption;
    QStringList notes;
    // The row's 0-based index in the view; -1 when the button shows no row.
    qsizetype rowIndex = -1;
    qint64 id = 0;
    QString kind;

    bool showsRow() const { return rowIndex >= 0; }

    friend bool operator==(const EntryButton&, const EntryButton&) = default;
};

// The colour set an entry button is painted in.
enum class EntryColour { Normal, Open, Cursor };

// How the scroll bar is set up for a new id list.
enum class ScrollRule { Opening, Search, Refresh };

// What a right button release did to the pane.
enum class PaneStep { Nothing, Open, Switch, Close };

struct PaneChange {
    PaneStep step = PaneStep::Nothing;
    // For Open and Switch: the entry's text, read back from its stored form.
    QString text;
};

// Reads the rows with these ids, in this order; ids without a row are left out.
using RowReader = std::function<std::vector<history::HistoryEntry>(const QList<qint64>&)>;

// The state of the history browser without its widgets: the ids of the rows it shows (the
// view), the scroll bar, what the six entry buttons show and in which colours, the keyboard
// cursor and the entry open in the pane. Only the six rows a page shows are read, through the
// row reader, each time the page is filled.
class BrowserModel {
public:
    explicit BrowserModel(RowReader rows);

    const QList<qint64>& ids() const { return m_ids; }
    qsizetype rowCount() const { return m_ids.size(); }
    const ScrollRange& scroll() const { return m_scroll; }
    // The view is a search result; while it is not, refreshes read all rows.
    bool searchActive() const { return m_searchActive; }
    void setSearchActive(bool active) { m_searchActive = active; }

    // A request for a new id list went out. Its answer sets the scroll bar up by `rule`; with
    // `resetsSelection` it also forgets the open row and repaints the colours without the cursor
    // once. A request that overtakes an unanswered one, whose answer will never come, inherits
    // its reset, and a refresh also inherits its rule.
    void expectIds(ScrollRule rule, bool resetsSelection);
    bool awaitsIds() const { return m_pending.has_value(); }
    // The answer to the last request: it becomes the view, the scroll bar is set up, the page is
    // filled. An answer nobody waits for counts as a refresh.
    void takeIds(QList<qint64> ids);

    // `RepaintScroll`: keeps the last page full and fills the six buttons from the first row on.
    void repaintScroll();
    // `ButtonColorRepaint`: normal colours, the open entry's, then the cursor's unless skipped
    // once; a cursor on a button without a row moves to the topmost button with one.
    void buttonColorRepaint();

    // Button `k`, 1..6.
    const EntryButton& button(int k) const;
    EntryColour colour(int k) const;
    int entryCursor() const { return m_cursor; }
    qsizetype openRow() const { return m_openRow; }
    qint64 openId() const { return m_openId; }
    const QString& openKind() const { return m_openKind; }
    bool skipCursorOnce() const { return m_skipCursorOnce; }
    bool paneOpen() const { return m_paneOpen; }

    // Down and Up: the cursor moves, or the page moves under it at the ends.
    void moveDown();
    void moveUp();
    // One step of the mouse wheel.
    void wheel(bool down);
    // The scroll bar dragged to `position`.
    void scrollTo(qsizetype position);
    // The open row forgotten, the colours repainted without the cursor once.
    void resetSelection();
    // Only the open row forgotten.
    void forgetOpenRow() { m_openRow = -1; }

    // The button that Enter, Ctrl+Insert and Ctrl+Delete act on: the cursor's when it shows a
    // row, else 0.
    int cursorTarget() const;
    // The row button `k` shows, read in full; nothing when it shows none or the row is gone.
    std::optional<history::HistoryEntry> entry(int k) const;
    // The right button released on button `k`: opens the pane on its entry, switches the pane to
    // it, or closes the pane when it already shows it. Then the page is filled again.
    PaneChange rightRelease(int k);
    // The middle button released on button `k`: the id to delete, when it shows a row.
    std::optional<qint64> middleRelease(int k);
    // The pane's hide button: the pane closes and the page is filled again.
    void hidePane();
    // The edited text of the pane as a write over the open entry, with the entry's own line
    // breaks.
    history::EditedRow editedEntry(const QString& paneText) const;

    // The browser closed: pane closed, selection reset, the empty view of a hidden browser with
    // `SearchActive` set, and no answer awaited any more.
    void close();

private:
    void closePaneState();
    EntryButton& buttonAt(int k);

    RowReader m_rows;
    QList<qint64> m_ids;
    bool m_searchActive = true;
    ScrollRange m_scroll;

    struct Pending {
        ScrollRule rule;
        bool resetsSelection;
    };
    std::optional<Pending> m_pending;

    std::array<EntryButton, EntryCount> m_buttons{};
    std::array<EntryColour, EntryCount> m_colours{};
    int m_cursor = EntryCount;
    qsizetype m_openRow = -1;
    qint64 m_openId = 0;
    QString m_openKind;
    bool m_openCrLf = false;
    bool m_skipCursorOnce = false;
    bool m_paneOpen = false;
};

} // namespace veltrane::ui::browser
