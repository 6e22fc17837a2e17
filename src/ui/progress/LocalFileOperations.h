#pragma once

#include "platform/FileOperations.h"
#include "ui/progress/ProgressWindow.h"

namespace veltrane::ui::progress {

// Moves, copies and deletes with the transfer engine on this thread, showing its own progress
// window and error messages in the language in use, and after the transfer one message about the
// copies that could not keep their permissions. The temporary files of the copies are noted in
// `temporaries` when given.
class LocalFileOperations final : public platform::FileOperations {
public:
    explicit LocalFileOperations(WindowedTransferObserver::Clock clock = {},
                                 files::TemporaryFileLog* temporaries = nullptr);

    void run(Operation operation, const QStringList& sources, const QString& targetFolder) override;

private:
    WindowedTransferObserver::Clock m_clock;
    files::TemporaryFileLog* m_temporaries;
};

} // namespace veltrane::ui::progress
