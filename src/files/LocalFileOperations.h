#pragma once

#include "files/ProgressWindow.h"
#include "platform/FileOperations.h"

namespace veltrane::files {

// Moves, copies and deletes with the transfer engine on this thread, showing its own progress
// window and error messages in `language`.
class LocalFileOperations final : public platform::FileOperations {
public:
    explicit LocalFileOperations(int language, WindowedTransferObserver::Clock clock = {});

    void run(Operation operation, const QStringList& sources, const QString& targetFolder) override;

private:
    int m_language;
    WindowedTransferObserver::Clock m_clock;
};

} // namespace veltrane::files
