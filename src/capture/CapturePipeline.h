#pragma once

#include "capture/ClipSlot.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

namespace veltrane::app {
struct AppState;
}

namespace veltrane::platform {
class Clipboard;
class ClipboardView;
} // namespace veltrane::platform

namespace veltrane::capture {

class SlotTable;

// Where the history rows of a capture go.
class HistorySink {
public:
    virtual ~HistorySink() = default;
    // The clipboard text of a capture; never empty.
    virtual void addText(const QString& text, const QDateTime& when) = 0;
    // The file list of a capture, paths in clipboard order; never empty.
    virtual void addFiles(const QStringList& paths, const QDateTime& when) = 0;
};

// What the notification popup shows of a new clipboard content. Never filled from secret content.
struct PopupContent {
    bool hasText = false;
    QString text;
    bool hasFiles = false;
    QStringList files;
};

// What the pipeline found on the clipboard once a read was answered, for the windows to follow.
struct ClipboardSeen {
    // The read belongs to a round of clipboard changes (not to a capture on request).
    bool round = false;
    // The content was taken for the slots and the history, if it was an entry.
    bool captured = false;
    // The clipboard holds something: a format, secret content, or an entry that did not arrive
    // whole.
    bool anyFormat = false;
    bool secret = false;
    // Text or a file list is on offer and may be shown.
    bool offersEntry = false;
    // What the popup may show, for a round while the popup option is on; nothing when the
    // clipboard could not be read or its content is secret.
    std::optional<PopupContent> content;
};

// What the popup shows of the content of `view`; the caller keeps secret content away from it.
PopupContent popupContentOf(const platform::ClipboardView& view);
// Reads what the popup shows of the clipboard now and hands it to `show`, unless `context` is
// gone by then: nothing when the clipboard cannot be read or its content is secret.
void readPopupContent(platform::Clipboard& clipboard, QObject* context,
                      std::function<void(const PopupContent&)> show);

struct CaptureTimings {
    // Wait after a change before handling it, when the capture delay option is on.
    std::chrono::milliseconds captureDelay{500};
    // The first capture after start.
    std::chrono::milliseconds firstCapture{1000};
};

// Reacts to clipboard changes: captures the new content into the history and the slot table and
// tells the windows what it found. Also restores slots without capturing them again.
//
// A change is handled in a round. With the capture delay on, a round starts when its single-shot
// timer runs out; changes during the wait join that round. A round reads the clipboard without
// waiting for its owner and is handled when the read is answered. Changes that arrive while a
// round is being read or handled lead to exactly one more round. Changes announced by our own
// restore are marked: a round made only of them reaches the windows but never captures.
class CapturePipeline : public QObject {
    Q_OBJECT
public:
    CapturePipeline(platform::Clipboard& clipboard, SlotTable& table, app::AppState& state,
                    HistorySink& history, CaptureTimings timings = {}, QObject* parent = nullptr);
    ~CapturePipeline() override;

    // Arms the one capture that follows the start.
    void start();

    // One capture of the current clipboard, whatever the tracking state (the first capture, the
    // "Add the current clipboard" command), done once the clipboard has been read.
    void captureNow();

    // Puts slot `n` (1..12) back on the clipboard from its snapshot. The changes this causes reach
    // the popup but never the capture; a change by another program afterwards is captured as
    // usual. The user's tracking switch is left as it is.
    void restore(int n);
    // Slot `n` back on the clipboard as a click on its button puts it: restored, then moved to the
    // newest slot when the option to move a used slot to the end is on. Nothing for an empty slot.
    void useSlot(int n);

    // The entry the captures took last: its kind, text and file list. A capture without either
    // keeps the kind and the text and empties the file list.
    const ClipSlot& currentEntry() const { return m_current; }

    const QTimer& captureDelayTimer() const { return m_delay; }
    const QTimer& firstCaptureTimer() const { return m_first; }
    // A round is waiting for the capture delay to run out.
    bool isWaiting() const { return m_waiting; }

public Q_SLOTS:
    // The clipboard-change listener.
    void onClipboardChanged();
    // The capture delay ran out: handle the waiting round.
    void onCaptureDelayElapsed();
    // The first capture after start is due.
    void onFirstCaptureDue();

Q_SIGNALS:
    // A read of a round or of a capture on request was answered and handled.
    void clipboardSeen(const veltrane::capture::ClipboardSeen& seen);
    // A round was handled.
    void changeHandled();

private:
    void noteChange(bool foreign);
    void handleRound(bool foreign);
    void finishRound(bool foreign, const platform::ClipboardView* view);
    void capture(const platform::ClipboardView& view);

    platform::Clipboard& m_clipboard;
    SlotTable& m_table;
    app::AppState& m_state;
    HistorySink& m_history;
    QTimer m_delay;
    QTimer m_first;
    // The entry the clipboard held at the latest capture, built up as the current entry is; a
    // capture that finds the same entry there as the current entry changes no slot.
    ClipSlot m_scratch;
    ClipSlot m_current;

    // A round is waiting for the delay; whether a change of another program is in it.
    bool m_waiting = false;
    bool m_roundForeign = false;
    // A round is being read or handled; whether changes arrived meanwhile, and from whom.
    bool m_handling = false;
    bool m_again = false;
    bool m_againForeign = false;
    // Our own writes are under way; whether they announced a change.
    int m_ownWrites = 0;
    bool m_ownChangeSeen = false;
};

} // namespace veltrane::capture
