/*
 * Queues captures as history rows and trims memory at the worker's next change signal after a
 * large text.
 */
#include "capture/HistoryRecorder.h"

#include "history/HistoryWorker.h"
#include "history/StoredForm.h"
#include "platform/Desktop.h"

#include <utility>

namespace veltrane::capture {

HistoryRecorder::HistoryRecorder(history::HistoryWorker& worker, platform::MemoryTrimmer& trimmer,
                                 QObject* parent)
    : QObject(parent), m_worker(worker), m_trimmer(trimmer)
{
    connect(&m_worker, &history::HistoryWorker::changed, this, [this] {
        // The exchange resets the flag, so later changes do not trim again until another large
        // text comes.
        if (std::exchange(m_trimAfterWrite, false))
            m_trimmer.trim();
    });
}

void HistoryRecorder::addText(const QString& text, const QDateTime& when)
{
    m_worker.submit(history::textRow(text, when));
    // A small text queued after a large one must not cancel the pending trim.
    m_trimAfterWrite = m_trimAfterWrite || text.size() >= LargeEntry;
}

void HistoryRecorder::addFiles(const QStringList& paths, const QDateTime& when)
{
    m_worker.submit(history::fileRow(paths, when));
}

} // namespace veltrane::capture
