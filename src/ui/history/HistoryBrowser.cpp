/*
 * Shows the history in a borderless window and passes what the user does on to BrowserModel. A
 * handler changes the model first, then calls applyLayout if the pane opened or closed, and then
 * render, which copies the model's page into the widgets. Id lists arrive by signal: requestIds
 * tells the model what to expect and starts the query, and onIdsReady takes the answer. Deletions
 * and edits go to the worker, whose changed signal brings a refresh. Closing hides the window and
 * empties its state, so the same object can be opened again.
 */
#include "ui/history/HistoryBrowser.h"

#include "app/AppState.h"
#include "app/Version.h"
#include "capture/PutOnClipboard.h"
#include "history/HistoryQueries.h"
#include "history/HistoryWorker.h"
#include "platform/Clipboard.h"
#include "platform/Desktop.h"
#include "ui/common/BorderlessWindow.h"
#include "ui/common/GlowButton.h"
#include "ui/common/PictureButton.h"
#include "ui/common/TextRows.h"
#include "ui/common/pictures/Pictures.h"
#include "ui/history/BrowserTexts.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <limits>

using namespace Qt::StringLiterals;

namespace veltrane::ui::browser {

namespace {

constexpr QColor Background{0xBF, 0xDB, 0xFF};
// The colours of the entry open in the pane.
constexpr GlowColourSet OpenColourSet{0xFFFA7272, 0xFFFC9A9A, 0xFFFB9191, 0xFFFA7272, 0xFFFB9191};

constexpr int EntryLeft = 8;
constexpr int EntryWidth = 401;
constexpr int ScrollBarLeft = 415;
constexpr int ScrollBarTop = 35;
constexpr int ScrollBarWidth = 15;
constexpr QRect PaneGeometry{8, 221, 423, 180};
// Above the side bar the wide window is see-through, so the side bar hangs below the pane's
// right edge like a tab.
constexpr QRect SeeThroughArea{440, 0, 22, 314};
constexpr int SideBarLeft = 443;
constexpr std::array SideBarTops{325, 345, 364, 384};
// Qt gives wheel angles in eighths of a degree; 120 is one notch of an ordinary wheel.
constexpr int WheelStep = 120;

QRect entryGeometry(int k, bool paneOpen)
{
    // Open, six buttons of 28 pixels at a step of 31 run from y 35 to 218, just above the pane at
    // 221. Closed, the step is 62 and the last button ends at 401, level with the pane's lower
    // edge.
    if (paneOpen)
        return {EntryLeft, 4 + 31 * k, EntryWidth, 28};
    return {EntryLeft, 35 + 62 * (k - 1), EntryWidth, 56};
}

const GlowColourSet& colourSetOf(EntryColour colour)
{
    switch (colour) {
    case EntryColour::Open:
        return OpenColourSet;
    case EntryColour::Cursor:
        return CursorColourSet;
    case EntryColour::Normal:
        break;
    }
    return NormalColourSet;
}

// The hide-pane button shows the close cross, taken 16 pixels wide from the 17 of the close
// button, whose leftmost column is empty.
PictureSet hidePanePictures(qreal ratio)
{
    const auto cropped = [ratio](Variant variant) {
        const QPixmap close = pixmap(Picture::CloseButton, variant, ratio);
        // copy() counts device pixels, so the one column to drop is `ratio` wide: at ratio 2 the
        // part starts at 2 and is 32 wide, and the ratio set on it makes that 16 again.
        const int left = static_cast<int>(ratio);
        const int side = static_cast<int>(16 * ratio);
        QPixmap part = close.copy(left, 0, side, side);
        part.setDevicePixelRatio(ratio);
        return QIcon(part);
    };
    return {cropped(Variant::Normal), cropped(Variant::Hover), cropped(Variant::Pressed)};
}

// The window's background: the narrow window, or the wide one with the see-through area above
// the side bar and the narrow window's right edge beside it.
QPixmap backgroundFor(bool paneOpen, qreal ratio)
{
    const BackgroundStyle style{Background};
    const QPixmap narrow = windowBackground(HistoryBrowser::ClosedSize, style, ratio);
    if (!paneOpen)
        return narrow;
    QPixmap wide = windowBackground(HistoryBrowser::OpenSize, style, ratio);
    QPainter painter(&wide);
    const QRectF edge(SeeThroughArea.left() - 6, 0, 6, SeeThroughArea.height());
    painter.drawPixmap(edge, narrow, QRectF(edge.topLeft() * ratio, edge.size() * ratio));
    painter.fillRect(SeeThroughArea, QColor(transparentKey));
    // One darker row at y 314 closes the side bar at its top, since QRect::bottom() is 313 for
    // this area.
    painter.fillRect(
        QRect(SeeThroughArea.left(), SeeThroughArea.bottom() + 1, SeeThroughArea.width(), 1),
        Background.darker(135));
    return wide;
}

// Lines of the pane's text as the pane wraps it; a last, empty line does not count.
qsizetype displayLines(const QPlainTextEdit& pane)
{
    const QString text = pane.toPlainText();
    if (text.isEmpty())
        return 0;
    // contentsRect includes the scroll bar's strip, so showing the bar does not change the
    // wrapping width counted here and cannot make the bar flip on and off.
    const qreal width = pane.contentsRect().width() - 2 * pane.document()->documentMargin();
    qsizetype lines = 0;
    const QStringList blocks = text.split(u'\n');
    for (const QString& block : blocks)
        lines += wrappedRows(block, pane.font(), width, pane.wordWrapMode());
    // "a\n" splits into "a" and an empty block, whose row is taken off again.
    if (blocks.last().isEmpty())
        --lines;
    return lines;
}

int toInt(qsizetype value)
{
    return static_cast<int>(std::min<qsizetype>(value, std::numeric_limits<int>::max()));
}

// The wait cursor while a row is read for the pane.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    // Qt stacks override cursors, so each set needs exactly one restore; a copy would restore
    // twice.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

// The row reader given to the model returns its rows directly, so a page fill waits for the read;
// id lists come back through idsReady instead. The controls must be built before applyTexts,
// applyLayout and render, which write to them.
HistoryBrowser::HistoryBrowser(HistoryBrowserServices services)
    : QWidget(nullptr, BorderlessWindow::flagsFor(WindowKind::OwnTaskBarEntry)),
      m_services(services), m_frame(new BorderlessWindow(this, WindowKind::OwnTaskBarEntry,
                                                         services.drag, services.desktop)),
      m_model([&queries = services.queries](const QList<qint64>& ids) { return queries.rows(ids); })
{
    setFixedSize(ClosedSize);
    m_frame->setBackground(backgroundFor(false, devicePixelRatioF()));
    m_frame->addDraggableArea(this);
    buildControls();

    // Starting a running timer begins its delay anew, so a search runs once typing has paused.
    m_searchTimer.setSingleShot(true);
    m_searchTimer.setInterval(SearchDelayMs);
    connect(&m_searchTimer, &QTimer::timeout, this, &HistoryBrowser::runSearchNow);
    connect(&m_services.queries, &history::HistoryQueries::idsReady, this,
            &HistoryBrowser::onIdsReady);
    connect(&m_services.worker, &history::HistoryWorker::changed, this,
            &HistoryBrowser::onHistoryChanged);

    QRect placed(QPoint(0, 0), ClosedSize);
    placed.moveCenter(m_services.desktop.screenGeometry().center());
    move(placed.topLeft());
    applyTexts();
    m_model.repaintScroll();
    applyLayout();
    render();
}

HistoryBrowser::~HistoryBrowser() = default;

void HistoryBrowser::buildControls()
{
    m_search = new QLineEdit(this);
    m_search->setGeometry(8, 8, 393, 21);
    m_search->setFont(GlowButton::noteFont());
    // The filter sees keys before the box does, so Up, Down and Enter work on the list while the
    // box keeps the focus.
    m_search->installEventFilter(this);
    connect(m_search, &QLineEdit::textChanged, this, &HistoryBrowser::onSearchChanged);

    for (int k = 1; k <= EntryCount; ++k) {
        auto* button = new GlowButton(this);
        connect(button, &GlowButton::clicked, this, [this, k] { leftClick(k); });
        connect(button, &GlowButton::rightReleased, this, [this, k] { rightRelease(k); });
        connect(button, &GlowButton::middleReleased, this, [this, k] { middleRelease(k); });
        button->installEventFilter(this);
        m_entries.at(static_cast<std::size_t>(k - 1)) = button;
    }

    m_scroll = new QScrollBar(Qt::Vertical, this);
    m_scroll->setSingleStep(1);
    m_scroll->setPageStep(EntryCount);
    m_scroll->installEventFilter(this);
    connect(m_scroll, &QScrollBar::valueChanged, this, &HistoryBrowser::onScrollBarMoved);

    m_pane = new QPlainTextEdit(this);
    m_pane->setGeometry(PaneGeometry);
    m_pane->setFont(GlowButton::noteFont());
    m_pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pane->hide();
    m_pane->installEventFilter(this);
    connect(m_pane, &QPlainTextEdit::textChanged, this, &HistoryBrowser::onPaneTextChanged);

    const qreal ratio = devicePixelRatioF();
    // m_hide closes the whole browser; hiding just the pane is the first button of the side bar.
    m_hide = new PictureButton(m_services.drag, this);
    m_hide->setPictures(picturesOf(Picture::CloseButton, ratio));
    m_hide->setGeometry(QRect(QPoint(ScrollBarLeft, 0), CloseButton::Size));
    connect(m_hide, &PictureButton::clicked, this, &HistoryBrowser::closeBrowser);

    // The loop casts the index to PaneCommand, so these pictures, SideBarTops and the hints in
    // applyTexts must follow the order of that enum.
    const std::array<PictureSet, 4> pictures{
        hidePanePictures(ratio), picturesOf(Picture::AcceptButton, ratio),
        picturesOf(Picture::CopyTextButton, ratio), picturesOf(Picture::CutTextButton, ratio)};
    for (std::size_t i = 0; i < m_paneButtons.size(); ++i) {
        auto* button = new PictureButton(m_services.drag, this);
        button->setPictures(pictures.at(i));
        button->setGeometry(SideBarLeft, SideBarTops.at(i), 16, 16);
        const auto command = static_cast<PaneCommand>(i);
        connect(button, &PictureButton::clicked, this,
                [this, command] { runPaneCommand(command); });
        m_paneButtons.at(i) = button;
    }
}

GlowButton& HistoryBrowser::entryButton(int k) const
{
    return *m_entries.at(static_cast<std::size_t>(k - 1));
}

PictureButton& HistoryBrowser::paneButton(PaneCommand command) const
{
    return *m_paneButtons.at(static_cast<std::size_t>(command));
}

void HistoryBrowser::applyTexts()
{
    setWindowTitle(WindowCaption.text().arg(QString::fromUtf16(app::ProgramTitle)));
    m_search->setPlaceholderText(SearchPlaceholder.text());
    // An empty tool tip shows nothing. The option is read again on each open(), so a change of it
    // appears then at the latest.
    const bool hints = m_services.state.settings.isOn(app::Option::ShowHints);
    const std::array<UiText, 4> texts{HidePaneHint, ApplyHint, CopyHint, CutHint};
    for (std::size_t i = 0; i < m_paneButtons.size(); ++i)
        m_paneButtons.at(i)->setToolTip(hints ? texts.at(i).text() : QString());
}

void HistoryBrowser::open()
{
    applyTexts();
    // A minimised window still counts as visible; it is restored with its search, page and pane
    // unchanged.
    if (isVisible()) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        raise();
        activateWindow();
        return;
    }
    // The window must be visible before the request goes out, because onIdsReady drops answers
    // that reach a hidden window.
    show();
    raise();
    activateWindow();
    // The box empties without waiting for a search; the reset that emptying it brings comes
    // with the opening's answer.
    const bool hadText = !m_search->text().isEmpty();
    {
        const QSignalBlocker quiet(m_search);
        m_search->clear();
    }
    m_searchTimer.stop();
    m_model.setSearchActive(false);
    requestIds(ScrollRule::Opening, hadText, QString());
    m_search->setFocus();
}

void HistoryBrowser::closeBrowser()
{
    // Hidden first, so the handlers that test isVisible ignore whatever still arrives. The search
    // text is left in the box; open() clears it.
    hide();
    m_searchTimer.stop();
    m_pane->clear();
    m_model.close();
    applyLayout();
    render();
}

// The captions of the entries take a new language with the next fill of the page.
void HistoryBrowser::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        applyTexts();
}

void HistoryBrowser::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps Qt from closing the window itself; closeBrowser hides it and clears
    // the pane and the model, as the close button does.
    event->ignore();
    closeBrowser();
}

void HistoryBrowser::requestIds(ScrollRule rule, bool resetsSelection, const QString& typed)
{
    // Noted first, so the rule is in place whenever the answer comes.
    m_model.expectIds(rule, resetsSelection);
    m_services.queries.requestIds(typed);
}

void HistoryBrowser::onSearchChanged(const QString& text)
{
    if (!isVisible())
        return;
    if (!text.isEmpty()) {
        m_searchTimer.start();
        return;
    }
    // An emptied box asks for the whole list at once and drops a search still waiting for its
    // delay.
    m_searchTimer.stop();
    m_model.setSearchActive(false);
    requestIds(ScrollRule::Search, true, QString());
}

void HistoryBrowser::runSearchNow()
{
    m_searchTimer.stop();
    if (!isVisible())
        return;
    const QString typed = m_search->text();
    if (typed.isEmpty()) {
        m_model.forgetOpenRow();
        return;
    }
    m_model.setSearchActive(true);
    requestIds(ScrollRule::Search, true, typed);
}

void HistoryBrowser::onIdsReady(const QList<qint64>& ids)
{
    if (!isVisible())
        return;
    m_model.takeIds(ids);
    render();
}

void HistoryBrowser::onHistoryChanged()
{
    if (!isVisible())
        return;
    // The text comes from the box, not from the last search: with "ab" searched and "abc" just
    // typed, a refresh already asks for "abc".
    requestIds(ScrollRule::Refresh, false, m_model.searchActive() ? m_search->text() : QString());
}

void HistoryBrowser::onScrollBarMoved(int position)
{
    m_model.scrollTo(position);
    render();
}

void HistoryBrowser::leftClick(int k)
{
    const std::optional<history::HistoryEntry> entry = m_model.entry(k);
    if (!entry)
        return;
    capture::putHistoryEntry(m_services.clipboard, entry->kind,
                             history::fromStoredForm(entry->storedText), false,
                             &capture::pathExists);
}

void HistoryBrowser::rightRelease(int k)
{
    PaneChange change;
    {
        const WaitCursor wait;
        change = m_model.rightRelease(k);
    }
    if (change.step == PaneStep::Nothing)
        return;
    // Switching replaces the pane's text, including edits not yet applied. On Close the old text
    // stays in the hidden pane until it is next set or cleared.
    if (change.step != PaneStep::Close)
        m_pane->setPlainText(change.text);
    applyLayout();
    render();
}

void HistoryBrowser::middleRelease(int k)
{
    const std::optional<qint64> id = m_model.middleRelease(k);
    if (!id)
        return;
    m_services.worker.submit(history::DeletedRow{*id});
    render();
}

void HistoryBrowser::runPaneCommand(PaneCommand command)
{
    // The model keeps the last open id after the pane closes, so without this check Apply could
    // write to an entry no longer shown.
    if (!m_model.paneOpen())
        return;
    switch (command) {
    case PaneCommand::HidePane:
        m_model.hidePane();
        m_pane->clear();
        applyLayout();
        render();
        break;
    case PaneCommand::Apply:
        m_services.worker.submit(m_model.editedEntry(m_pane->toPlainText()));
        break;
    case PaneCommand::Copy:
        copyFromPane(false);
        break;
    case PaneCommand::Cut:
        copyFromPane(true);
        break;
    }
}

void HistoryBrowser::copyFromPane(bool cut)
{
    QTextCursor cursor = m_pane->textCursor();
    const bool selected = cursor.hasSelection();
    // selectedText() separates paragraphs with U+2029 and toPlainText() with LF; the replacement
    // gives both the same form.
    const QString source = selected
                               ? cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n')
                               : m_pane->toPlainText();
    const bool text =
        capture::putHistoryEntry(m_services.clipboard, m_model.openKind(), source, cut,
                                 &capture::pathExists) == capture::PutOutcome::Text;
    // A cut takes the text out of the pane just when the outcome was Text; with another outcome it
    // stays. The stored entry changes with Apply, not here.
    if (!cut || !text)
        return;
    if (selected)
        cursor.removeSelectedText();
    else
        m_pane->clear();
}

void HistoryBrowser::onPaneTextChanged()
{
    m_pane->setVerticalScrollBarPolicy(
        paneWantsScrollBar(displayLines(*m_pane)) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

bool HistoryBrowser::handleKey(const QKeyEvent* event, bool listKeys)
{
    // Masking drops KeypadModifier, so Enter, Insert and the arrows of the number pad count like
    // the main keys.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = event->key();
    if (modifiers == Qt::ControlModifier && (key == Qt::Key_Insert || key == Qt::Key_Delete)) {
        if (const int k = m_model.cursorTarget()) {
            if (key == Qt::Key_Insert)
                rightRelease(k);
            else
                middleRelease(k);
        }
        // Consumed even without a target, so the text box does not run its own Ctrl+Insert or
        // Ctrl+Delete.
        return true;
    }
    if (modifiers != Qt::NoModifier)
        return false;
    if (key == Qt::Key_Escape) {
        closeBrowser();
        return true;
    }
    // Esc is handled above and works from the pane too; Up, Down and Enter are left to the pane's
    // editing when `listKeys` is false.
    if (!listKeys)
        return false;
    switch (key) {
    case Qt::Key_Down:
        m_model.moveDown();
        render();
        return true;
    case Qt::Key_Up:
        m_model.moveUp();
        render();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (const int k = m_model.cursorTarget())
            leftClick(k);
        return true;
    default:
        return false;
    }
}

void HistoryBrowser::keyPressEvent(QKeyEvent* event)
{
    // A key the pane left alone does not move the list.
    if (!handleKey(event, focusWidget() != m_pane))
        QWidget::keyPressEvent(event);
}

void HistoryBrowser::wheelEvent(QWheelEvent* event)
{
    wheelSteps(event->angleDelta().y());
    event->accept();
}

void HistoryBrowser::wheelSteps(int angle)
{
    // Fine-grained wheels send parts of a step; they add up to whole steps.
    m_wheelAngle += angle;
    // Two events of -60 make one step down; -180 makes one step and leaves -60 for the next event.
    while (std::abs(m_wheelAngle) >= WheelStep) {
        const bool down = m_wheelAngle < 0;
        m_wheelAngle += down ? WheelStep : -WheelStep;
        m_model.wheel(down);
    }
    render();
}

bool HistoryBrowser::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_search || watched == m_pane)) {
        if (handleKey(static_cast<QKeyEvent*>(event), watched == m_search))
            return true;
    }
    // The wheel over the scroll bar and the entry buttons moves the list as over the window.
    if (event->type() == QEvent::Wheel &&
        (watched == m_scroll || std::ranges::find(m_entries, watched) != m_entries.end())) {
        // Handled here, the event does not reach the scroll bar, which would move by its own step
        // as well.
        wheelSteps(static_cast<QWheelEvent*>(event)->angleDelta().y());
        return true;
    }
    // The scroll bar hands the focus on to the search box.
    if (watched == m_scroll && event->type() == QEvent::FocusIn)
        m_search->setFocus();
    return QWidget::eventFilter(watched, event);
}

void HistoryBrowser::render()
{
    for (int k = 1; k <= EntryCount; ++k) {
        const EntryButton& content = m_model.button(k);
        GlowButton& button = entryButton(k);
        button.setEnabled(content.enabled);
        button.setCaption(content.caption);
        button.setNoteLines(content.notes);
        button.setColourSet(colourSetOf(m_model.colour(k)));
    }
    const ScrollRange& range = m_model.scroll();
    // Without the blocker, setRange and setValue could call onScrollBarMoved, which reads the page
    // again and repaints the colours without the cursor.
    const QSignalBlocker quiet(m_scroll);
    // The bar's value is the first row of a page, so 20 rows give a range of 1 to 15.
    m_scroll->setRange(toInt(range.minimum), toInt(range.lastPosition()));
    m_scroll->setValue(toInt(range.position));
}

void HistoryBrowser::applyLayout()
{
    const bool open = m_model.paneOpen();
    const QSize size = open ? OpenSize : ClosedSize;
    if (this->size() != size) {
        setFixedSize(size);
        m_frame->setBackground(backgroundFor(open, devicePixelRatioF()));
    }
    for (int k = 1; k <= EntryCount; ++k)
        entryButton(k).setGeometry(entryGeometry(k, open));
    // The bar ends level with the last button: 35 + 183 = 218 with the pane open, 35 + 366 = 401
    // with it closed.
    m_scroll->setGeometry(ScrollBarLeft, ScrollBarTop, ScrollBarWidth, open ? 183 : 366);
    m_pane->setVisible(open);
}

} // namespace veltrane::ui::browser
