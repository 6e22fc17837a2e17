/*
 * Ties the clipboard, the slots, the history database and the capture together for one run. The
 * constructor builds them in the order in which they need each other and connects their signals;
 * start() then sets the capture going. Two reactions run beside the capture: the heap is trimmed
 * after a large entry, and the newest slot is restored when the clipboard's content is lost.
 */
#include "ClipboardManager.h"

#include "app/FormatTableFile.h"
#include "app/Relocation.h"
#include "app/Session.h"
#include "history/HistoryWorker.h"
#include "platform/Platform.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace veltrane {
namespace {

platform::ReadLimits readLimitsOf(const app::Settings& settings)
{
    platform::ReadLimits limits;
    // The settings count in megabytes, the limits in bytes.
    limits.formatBytes =
        settings.value(app::Option::MaxFormatMegabytes) * platform::ReadLimits::MiB;
    limits.captureBytes =
        settings.value(app::Option::MaxCaptureMegabytes) * platform::ReadLimits::MiB;
    return limits;
}

} // namespace

ClipboardManager::ClipboardManager(platform::Platform& platform, app::Session& session)
    : m_platform(platform), m_session(session), m_slots(session.state().data.folder)
{
    app::AppState& state = session.state();
    app::useFormatTableFile(m_platform.clipboard->formatRegistry(),
                            state.dataFile(app::FormatTableFileName));
    m_platform.clipboard->setReadLimits(readLimitsOf(state.settings));
    m_slots.load();
    m_history = std::make_unique<history::HistoryWorker>(
        state.dataFile(u"history"_s), state.settings.value(app::Option::HistoryLimit));
    // Without a usable database nothing is written to the history until the program ends; the
    // saved choice stays, so the options dialog shows it and the next start tries again.
    state.historyUnavailable = !m_history->isUsable();
    m_recorder = std::make_unique<capture::HistoryRecorder>(*m_history, *m_platform.memoryTrimmer);
    m_capture = std::make_unique<capture::CapturePipeline>(*m_platform.clipboard, m_slots, state,
                                                           *m_recorder);
    // m_capture is the context object: declared last, it is destroyed first, which ends this
    // connection while the slots still exist.
    QObject::connect(m_platform.clipboard.get(), &platform::Clipboard::contentLost, m_capture.get(),
                     [this] { bringBackNewestSlot(); });
    trimAfterLargeCaptures();
}

// The capture goes first, then the history writes what it still has queued and closes.
ClipboardManager::~ClipboardManager() = default;

void ClipboardManager::start()
{
    m_capture->start();
}

void ClipboardManager::trimAfterLargeCaptures()
{
    QObject::connect(&m_slots, &capture::SlotTable::slotsChanged, m_capture.get(), [this] {
        // Slots are numbered from 1 and the newest has the highest number: with 3 in use it is
        // slot 3. An empty table has no slot to look at.
        const int newest = m_slots.usedCount();
        const bool large = newest > 0 && m_slots.slot(newest).text.size() >= LargeEntry;
        // Once set, the flag stays through further slot changes until changeHandled clears it, so
        // a small entry right after a large one does not cancel the trim.
        m_trimAfterCapture = m_trimAfterCapture || large;
    });
    QObject::connect(m_capture.get(), &capture::CapturePipeline::changeHandled, m_capture.get(),
                     [this] {
                         if (std::exchange(m_trimAfterCapture, false))
                             m_platform.memoryTrimmer->trim();
                     });
}

void ClipboardManager::bringBackNewestSlot()
{
    if (m_slots.usedCount() > 0)
        m_capture->restore(m_slots.usedCount());
}

} // namespace veltrane
