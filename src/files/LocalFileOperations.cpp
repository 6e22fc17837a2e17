/*
 * Runs a transfer to its end on the calling thread, giving each run a new observer built from the
 * stored language and clock.
 */
#include "files/LocalFileOperations.h"

namespace veltrane::files {

LocalFileOperations::LocalFileOperations(int language, WindowedTransferObserver::Clock clock)
    : m_language(language), m_clock(std::move(clock))
{}

void LocalFileOperations::run(Operation operation, const QStringList& sources,
                              const QString& targetFolder)
{
    WindowedTransferObserver observer(operation, m_language, m_clock);
    FileTransfer(observer).run(operation, sources, targetFolder);
}

} // namespace veltrane::files
