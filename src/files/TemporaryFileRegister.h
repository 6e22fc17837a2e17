#pragma once

#include "files/FileTransfer.h"

#include <QByteArray>
#include <QString>

namespace veltrane::files {

// The temporary files one run of the copy helper creates in the target folders, listed while the
// run lasts in a register file of its own ("cp.part." and a number) in a private folder, the data
// folder. Each name is listed just before its file is made. The register is locked for as long as
// its run lives and removed when the run ends, so a register that is left and not locked belongs
// to a run that was killed: the temporary files it lists are partial copies of that run (a listed
// name whose file was never made is simply not found).
class TemporaryFileRegister final : public TemporaryFileLog {
public:
    // Starts a register in `folder`. Nothing is noted when the folder is not the user's own and
    // private (another user could list paths in it) or the register cannot be made.
    explicit TemporaryFileRegister(const QString& folder);
    ~TemporaryFileRegister() override;
    TemporaryFileRegister(const TemporaryFileRegister&) = delete;
    TemporaryFileRegister& operator=(const TemporaryFileRegister&) = delete;

    void creating(const QString& path) override;

    // Removes the partial copies listed by the registers in `folder` of runs that were killed,
    // then those registers. A listed path is removed only while it still names a temporary file
    // of a transfer (by its name; never a folder). Registers of runs still going are left alone.
    static void removeLeftovers(const QString& folder);

private:
    int m_fd = -1;
    QByteArray m_path;
};

} // namespace veltrane::files
