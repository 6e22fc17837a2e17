#pragma once

#include <QString>
#include <QStringList>

namespace veltrane::platform {

// Starts programs and opens documents. Arguments always travel as a list, never through a shell.
class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;

    // Starts `program` with `arguments` in `workingFolder`; it runs on after we end.
    virtual bool startDetached(const QString& program, const QStringList& arguments,
                               const QString& workingFolder) = 0;
    // Opens a document, folder or web address with the user's default application.
    virtual bool open(const QString& pathOrUrl) = 0;
};

} // namespace veltrane::platform
