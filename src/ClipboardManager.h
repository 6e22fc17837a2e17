#pragma once

#include "capture/CapturePipeline.h"
#include "capture/EditedSlotTracker.h"
#include "capture/HistoryRecorder.h"
#include "capture/SlotTable.h"

#include <memory>

namespace veltrane::app {
class Session;
}
namespace veltrane::history {
class HistoryWorker;
}
namespace veltrane::platform {
struct Platform;
}

namespace veltrane {

// The clipboard manager of a normal start, below its windows: the slots and their files, the
// capture of every clipboard change, the history database, and the duty of keeping the desktop's
// clipboard alive when its owner vanishes.
class ClipboardManager final {
public:
    // Loads the slots and opens the history; the session has found the data folder.
    ClipboardManager(platform::Platform& platform, app::Session& session);
    ~ClipboardManager();
    ClipboardManager(const ClipboardManager&) = delete;
    ClipboardManager& operator=(const ClipboardManager&) = delete;

    // Starts listening; the first capture follows a second later.
    void start();

    capture::SlotTable& slots() { return m_slots; }
    capture::CapturePipeline& capture() { return *m_capture; }
    // The slot the editor shows, kept pointing at its entry as the slots change.
    capture::EditedSlotTracker& editedSlot() { return m_edited; }
    history::HistoryWorker& history() { return *m_history; }

    // An entry this large leaves megabytes of freed heap behind once it is handled.
    static constexpr qsizetype LargeEntry = capture::HistoryRecorder::LargeEntry;

private:
    // The owner of the clipboard ended without handing it over: the newest slot comes back.
    void bringBackNewestSlot();
    // A large entry's transient copies (the clipboard's bytes, the snapshot) are freed after its
    // capture; the heap pages they held go back to the system then, instead of staying with the
    // idle program. The history recorder does the same once its row is written.
    void trimAfterLargeCaptures();

    platform::Platform& m_platform;
    app::Session& m_session;
    capture::SlotTable m_slots;
    capture::EditedSlotTracker m_edited{m_slots};
    std::unique_ptr<history::HistoryWorker> m_history;
    std::unique_ptr<capture::HistoryRecorder> m_recorder;
    std::unique_ptr<capture::CapturePipeline> m_capture;
    bool m_trimAfterCapture = false;
};

} // namespace veltrane
