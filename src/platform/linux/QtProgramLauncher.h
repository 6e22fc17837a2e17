#pragma once

#include "platform/ProgramLauncher.h"

namespace veltrane::platform::linux_backend {

// Programs start through QProcess with an argument list (no shell); documents and addresses open
// with the desktop's default application.
class QtProgramLauncher final : public ProgramLauncher {
public:
    bool startDetached(const QString& program, const QStringList& arguments,
                       const QString& workingFolder) override;
    bool open(const QString& pathOrUrl) override;
};

} // namespace veltrane::platform::linux_backend
