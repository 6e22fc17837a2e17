#include "capture/CapturePipeline.h"

#include "app/AppState.h"
#include "capture/SlotTable.h"
#include "capture/SnapshotFile.h"
#include "platform/Clipboard.h"

#include <optional>
#include <utility>

namespace veltrane::capture {
namespace {

// Text or a file list is on offer and may be shown.
bool offersEntry(platform::ClipboardView& view)
{
    return !view.isSecret() && (view.hasText() || view.hasFileList());
}

// The text, or nothing when text is listed but cannot be read.
std::optional<QString> readText(platform::ClipboardView& view)
{
    if (!view.read(platform::format::UnicodeText) && !view.read(platform::format::Text8))
        return std::nullopt;
    return view.text();
}

std::optional<QStringList> readFileList(platform::ClipboardView& view)
{
    if (!view.read(platform::format::FileList))
        return std::nullopt;
    return view.fileList();
}

} // namespace

PopupContent popupContentOf(platform::ClipboardView& view)
{
    PopupContent content;
    if (view.hasText()) {
        content.hasText = true;
        content.text = view.text();
    }
    if (view.hasFileList()) {
        content.hasFiles = true;
        content.files = view.fileList();
    }
    return content;
}

PopupContent readPopupContent(platform::Clipboard& clipboard)
{
    const auto view = clipboard.open();
    if (!view || view->isSecret())
        return {};
    return popupContentOf(*view);
}

CapturePipeline::CapturePipeline(platform::Clipboard& clipboard, SlotTable& table,
                                 app::AppState& state, HistorySink& history, CaptureTimings timings,
                                 QObject* parent)
    : QObject(parent), m_clipboard(clipboard), m_table(table), m_state(state), m_history(history)
{
    m_delay.setSingleShot(true);
    m_delay.setInterval(timings.captureDelay);
    m_first.setSingleShot(true);
    m_first.setInterval(timings.firstCapture);
    connect(&m_delay, &QTimer::timeout, this, &CapturePipeline::onCaptureDelayElapsed);
    connect(&m_first, &QTimer::timeout, this, &CapturePipeline::onFirstCaptureDue);
    connect(&m_clipboard, &platform::Clipboard::changed, this,
            &CapturePipeline::onClipboardChanged);
}

CapturePipeline::~CapturePipeline() = default;

void CapturePipeline::start()
{
    m_first.start();
}

void CapturePipeline::onFirstCaptureDue()
{
    m_first.stop();
    timer1Timer();
}

void CapturePipeline::setToolbar(const ToolbarState& state)
{
    if (state == m_toolbar)
        return;
    m_toolbar = state;
    Q_EMIT toolbarChanged();
}

void CapturePipeline::onClipboardChanged()
{
    if (m_ownWrites > 0) {
        m_ownChangeSeen = true;
        return;
    }
    noteChange(true);
}

// `foreign`: the change came from another program (or from a write of ours that is captured,
// such as a file list put on the clipboard).
void CapturePipeline::noteChange(bool foreign)
{
    if (m_handling) {
        m_again = true;
        m_againForeign = m_againForeign || foreign;
        return;
    }
    if (m_waiting) {
        m_roundForeign = m_roundForeign || foreign;
        return;
    }
    m_roundForeign = foreign;
    if (m_state.settings.isOn(app::Option::CaptureDelay)) {
        m_waiting = true;
        m_delay.start();
        return;
    }
    runRounds();
}

void CapturePipeline::onCaptureDelayElapsed()
{
    m_delay.stop();
    if (!m_waiting)
        return;
    m_waiting = false;
    runRounds();
}

// Handles the pending round, then one more for the changes that arrived during it: at once, or
// after another delay when the delay is on.
void CapturePipeline::runRounds()
{
    for (;;) {
        handleRound(std::exchange(m_roundForeign, false));
        if (!std::exchange(m_again, false))
            return;
        m_roundForeign = std::exchange(m_againForeign, false);
        if (m_state.settings.isOn(app::Option::CaptureDelay)) {
            m_waiting = true;
            m_delay.start();
            return;
        }
    }
}

void CapturePipeline::handleRound(bool foreign)
{
    m_handling = true;
    const auto view = m_clipboard.open();
    Q_EMIT changeNoticed();
    if (view && !view->isSecret() && m_state.settings.isOn(app::Option::PopupOnChange))
        Q_EMIT popupRequested(popupContentOf(*view));
    if (view && foreign && !m_state.trackingPaused)
        capture(*view);
    showToolbarAfterChange(view.get());
    Q_EMIT changeHandled();
    m_handling = false;
}

// A change shows "Clear clipboard", shows "Show clipboard" when there is text or a file list, and
// while tracking is paused lets "Add the current clipboard" follow the content. Secret content
// is neither shown nor offered for adding.
void CapturePipeline::showToolbarAfterChange(platform::ClipboardView* view)
{
    ToolbarState state = m_toolbar;
    state.clearVisible = true;
    const bool secret = view && view->isSecret();
    const bool offers = view && offersEntry(*view);
    if (offers)
        state.showVisible = true;
    if (secret)
        state.showVisible = false;
    if (m_state.trackingPaused)
        state.addVisible = offers;
    setToolbar(state);
}

bool CapturePipeline::timer1Timer()
{
    const auto view = m_clipboard.open();
    return view && capture(*view);
}

bool CapturePipeline::capture(platform::ClipboardView& view)
{
    const bool anyFormat = !view.formats().isEmpty();
    ToolbarState state = m_toolbar;
    state.clearVisible = anyFormat;
    state.showVisible = anyFormat && offersEntry(view);
    setToolbar(state);
    if (view.isSecret())
        return false;

    const QDateTime date = m_table.now();
    const bool saveHistory = m_state.settings.isOn(app::Option::SaveHistory);
    const bool hasText = view.hasText();
    const bool hasFiles = view.hasFileList();
    ClipSlot& scratch = m_table.record(SlotTable::ScratchEntry);
    scratch.files.clear();

    QString text;
    if (hasText) {
        const auto read = readText(view);
        if (!read)
            return false;
        text = *read;
        scratch.kind = KindText.toString();
        scratch.text = text;
        if (!text.isEmpty() && saveHistory)
            m_history.addText(text, date);
    }
    QStringList paths;
    if (hasFiles) {
        const auto read = readFileList(view);
        if (!read)
            return false;
        paths = *read;
        scratch.kind = KindFileList.toString();
        scratch.files = paths;
        if (!paths.isEmpty() && saveHistory)
            m_history.addFiles(paths, date);
    }

    if (m_table.comparisonRec(SlotTable::CurrentEntry, SlotTable::ScratchEntry))
        return false;

    ClipSlot& current = m_table.record(SlotTable::CurrentEntry);
    current.files.clear();
    if (hasText) {
        current.kind = KindText.toString();
        current.text = text;
    }
    if (hasFiles) {
        current.kind = KindFileList.toString();
        current.files = paths;
    }
    current.timeLabel = timeLabel(m_table.now());
    m_table.writeRecordFiles(SlotTable::CurrentEntry);
    return (hasText || hasFiles) && m_table.saveClipboard(&view);
}

void CapturePipeline::restore(int n)
{
    if (n < 1 || n > SlotCount)
        return;
    // A change of another program still waiting is handled first: what it announced is about to
    // be replaced, and its round must not take our own content for it.
    while (m_waiting)
        onCaptureDelayElapsed();
    ++m_ownWrites;
    m_clipboard.clear();
    loadClipboardFromFile(m_clipboard, m_table.snapshotPath(n));
    --m_ownWrites;
    if (m_ownWrites == 0 && std::exchange(m_ownChangeSeen, false))
        noteChange(false);
}

} // namespace veltrane::capture
