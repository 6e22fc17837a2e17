#pragma once

#include "capture/CapturePipeline.h"

#include <QObject>

namespace veltrane::history {
class HistoryWorker;
}
namespace veltrane::platform {
class MemoryTrimmer;
}

namespace veltrane::capture {

// Where a normal start's captures go into the history: each text or file list becomes a row in
// stored form, queued with the history worker, so the user-interface thread never waits for the
// database. A large text's transient copies are freed once its row is written; the heap pages
// they held then go back to the system, instead of staying with the idle program.
class HistoryRecorder final : public QObject, public HistorySink {
    Q_OBJECT

public:
    // A text this large leaves megabytes of freed heap behind once it is handled.
    static constexpr qsizetype LargeEntry = 1 << 20;

    HistoryRecorder(history::HistoryWorker& worker, platform::MemoryTrimmer& trimmer,
                    QObject* parent = nullptr);

    void addText(const QString& text, const QDateTime& when) override;
    void addFiles(const QStringList& paths, const QDateTime& when) override;

private:
    history::HistoryWorker& m_worker;
    platform::MemoryTrimmer& m_trimmer;
    bool m_trimAfterWrite = false;
};

} // namespace veltrane::capture
