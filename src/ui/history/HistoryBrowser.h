#pragma once

#include "ui/history/BrowserModel.h"

#include <QList>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include <array>

class QLineEdit;
class QPlainTextEdit;
class QScrollBar;

namespace veltrane::app {
struct AppState;
}
namespace veltrane::history {
class HistoryQueries;
class HistoryWorker;
} // namespace veltrane::history
namespace veltrane::platform {
class Clipboard;
class Desktop;
} // namespace veltrane::platform

namespace veltrane::ui {

class BorderlessWindow;
class DragState;
class GlowButton;
class PictureButton;

namespace browser {

// What the history browser works with.
struct HistoryBrowserServices {
    app::AppState& state;
    // Takes the edits and deletions; its `changed` has the browser read its rows again.
    history::HistoryWorker& worker;
    // The browser's own queries: nobody else may request ids from them.
    history::HistoryQueries& queries;
    platform::Clipboard& clipboard;
    DragState& drag;
    const platform::Desktop& desktop;
};

// The history browser: the rows of the history six at a time, newest at the bottom, with a
// scroll bar over the whole result and a search box. A left click puts an entry back on the
// clipboard, a right click opens it in an editing pane below the list, a middle click deletes
// it. While hidden it holds no rows and runs no queries.
class HistoryBrowser final : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize ClosedSize{440, 409};
    static constexpr QSize OpenSize{462, 409};
    static constexpr int SearchDelayMs = 1000;

    // The buttons of the side bar beside the open pane.
    enum class PaneCommand { HidePane, Apply, Copy, Cut };

    explicit HistoryBrowser(HistoryBrowserServices services);
    ~HistoryBrowser() override;

    // The main window's history button and menu item: texts in the current language; a hidden
    // browser shows all rows from the last page, a visible one only takes the focus.
    void open();
    // The hide button, Esc and any other closing: hides, closes the pane, drops the rows.
    void closeBrowser();

    // Left click on entry button `k`: its text or its existing files go on the clipboard.
    void leftClick(int k);
    // Right button released on entry button `k`: the pane opens on it, switches to it or closes.
    void rightRelease(int k);
    // Middle button released on entry button `k`: its row is deleted.
    void middleRelease(int k);
    void runPaneCommand(PaneCommand command);
    // Runs the search that the typing in the search box waits for, without waiting.
    void runSearchNow();

    const BrowserModel& model() const { return m_model; }
    GlowButton& entryButton(int k) const;
    QLineEdit& searchBox() const { return *m_search; }
    QScrollBar& scrollBar() const { return *m_scroll; }
    QPlainTextEdit& pane() const { return *m_pane; }
    PictureButton& hideButton() const { return *m_hide; }
    PictureButton& paneButton(PaneCommand command) const;
    // Typing waits for this timer before the search runs.
    const QTimer& searchTimer() const { return m_searchTimer; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void applyTexts();
    void requestIds(ScrollRule rule, bool resetsSelection, const QString& typed);
    void onSearchChanged(const QString& text);
    void onIdsReady(const QList<qint64>& ids);
    void onHistoryChanged();
    void onScrollBarMoved(int position);
    void wheelSteps(int angle);
    // Up, Down and Enter act only when `listKeys`: the focus is not in the pane.
    bool handleKey(const QKeyEvent* event, bool listKeys);
    void copyFromPane(bool cut);
    void onPaneTextChanged();
    // Shows the model: the entry buttons, their colours and the scroll bar.
    void render();
    // Places the controls for a closed or an open pane.
    void applyLayout();

    HistoryBrowserServices m_services;
    BorderlessWindow* m_frame;
    BrowserModel m_model;
    QLineEdit* m_search = nullptr;
    std::array<GlowButton*, EntryCount> m_entries{};
    QScrollBar* m_scroll = nullptr;
    QPlainTextEdit* m_pane = nullptr;
    PictureButton* m_hide = nullptr;
    std::array<PictureButton*, 4> m_paneButtons{};
    QTimer m_searchTimer;
    int m_wheelAngle = 0;
};

} // namespace browser
} // namespace veltrane::ui
