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
bool offersEntry(const platform::ClipboardView& view)
{
    return !view.isSecret() && (view.hasText() || view.hasFileList());
}

// What `view` holds; with `withContent`, also what the popup would show of it. The content is
// decoded from the clipboard's bytes again, so it is read only when a popup may show it.
ClipboardSeen seenOn(const platform::ClipboardView& view, bool withContent)
{
    ClipboardSeen seen;
    seen.anyFormat = view.isSecret() || !view.formats().isEmpty() || !view.hasWholeEntry();
    seen.secret = view.isSecret();
    seen.offersEntry = offersEntry(view);
    if (withContent && !view.isSecret())
        seen.content = popupContentOf(view);
    return seen;
}

} // namespace

PopupContent popupContentOf(const platform::ClipboardView& view)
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

void readPopupContent(platform::Clipboard& clipboard, QObject* context,
                      std::function<void(const PopupContent&)> show)
{
    clipboard.read(platform::ReadScope::Entry, context,
                   [show = std::move(show)](std::unique_ptr<platform::ClipboardView> view) {
                       show(view && !view->isSecret() ? popupContentOf(*view) : PopupContent{});
                   });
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
    captureNow();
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
    handleRound(std::exchange(m_roundForeign, false));
}

void CapturePipeline::onCaptureDelayElapsed()
{
    m_delay.stop();
    if (!m_waiting)
        return;
    m_waiting = false;
    handleRound(std::exchange(m_roundForeign, false));
}

// Reads the clipboard for a round: every format when the round may capture, else what the popup
// and the toolbar need.
void CapturePipeline::handleRound(bool foreign)
{
    m_handling = true;
    const bool capturing = foreign && !m_state.trackingPaused;
    m_clipboard.read(capturing ? platform::ReadScope::Everything : platform::ReadScope::Entry, this,
                     [this, foreign](std::unique_ptr<platform::ClipboardView> view) {
                         finishRound(foreign, view.get());
                     });
}

// Handles a round once its read is answered, then one more round for the changes that arrived
// meanwhile: at once, or after another delay when the delay is on.
void CapturePipeline::finishRound(bool foreign, const platform::ClipboardView* view)
{
    const bool popupOn = m_state.settings.isOn(app::Option::PopupOnChange);
    ClipboardSeen seen = view ? seenOn(*view, popupOn) : ClipboardSeen{};
    seen.round = true;
    if (view && foreign && !m_state.trackingPaused) {
        capture(*view);
        seen.captured = true;
    }
    Q_EMIT clipboardSeen(seen);
    Q_EMIT changeHandled();
    m_handling = false;

    if (!std::exchange(m_again, false))
        return;
    m_roundForeign = std::exchange(m_againForeign, false);
    if (m_state.settings.isOn(app::Option::CaptureDelay)) {
        m_waiting = true;
        m_delay.start();
        return;
    }
    handleRound(std::exchange(m_roundForeign, false));
}

void CapturePipeline::captureNow()
{
    m_clipboard.read(platform::ReadScope::Everything, this,
                     [this](std::unique_ptr<platform::ClipboardView> view) {
                         if (!view)
                             return;
                         capture(*view);
                         ClipboardSeen seen = seenOn(*view, false);
                         seen.captured = true;
                         Q_EMIT clipboardSeen(seen);
                     });
}

// A capture of content that was read whole; content cut short by the read's limits leaves the
// slots as they are.
void CapturePipeline::capture(const platform::ClipboardView& view)
{
    if (view.isSecret())
        return;
    if (view.outcome() == platform::ReadOutcome::EntryTooLarge) {
        qWarning("Veltrane: the clipboard's text or file list is larger than the capture limit "
                 "of %lld MB and was not captured",
                 static_cast<long long>(m_clipboard.readLimits().formatBytes /
                                        platform::ReadLimits::MiB));
        return;
    }
    if (!view.hasWholeEntry())
        return;

    const QDateTime date = m_table.now();
    const bool saveHistory = m_state.recordsHistory();
    const bool hasText = view.hasText();
    const bool hasFiles = view.hasFileList();
    m_scratch.files.clear();

    QString text;
    if (hasText) {
        text = view.text();
        m_scratch.kind = SlotKind::Text;
        m_scratch.text = text;
        if (!text.isEmpty() && saveHistory)
            m_history.addText(text, date);
    }
    QStringList paths;
    if (hasFiles) {
        paths = view.fileList();
        m_scratch.kind = SlotKind::FileList;
        m_scratch.files = paths;
        if (!paths.isEmpty() && saveHistory)
            m_history.addFiles(paths, date);
    }

    if (sameEntry(m_current, m_scratch))
        return;

    m_current.files.clear();
    if (hasText) {
        m_current.kind = SlotKind::Text;
        m_current.text = text;
    }
    if (hasFiles) {
        m_current.kind = SlotKind::FileList;
        m_current.files = paths;
    }
    m_current.timeLabel = timeLabel(m_table.now());
    if (hasText || hasFiles)
        m_table.add(m_current, &view);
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
    loadClipboardFromFile(m_clipboard, m_table.store().snapshotPath(n));
    --m_ownWrites;
    if (m_ownWrites == 0 && std::exchange(m_ownChangeSeen, false))
        noteChange(false);
}

void CapturePipeline::useSlot(int n)
{
    if (n < 1 || n > m_table.usedCount())
        return;
    restore(n);
    if (m_state.settings.isOn(app::Option::MoveToEndWhenUsed))
        m_table.moveToNewest(n);
}

} // namespace veltrane::capture
