#pragma once

#include <QString>
#include <QStringList>

namespace veltrane::platform {
class FileOperations;
class MemoryTrimmer;
} // namespace veltrane::platform

namespace veltrane::files {

// What one run of the copy helper came to.
struct CopyJobOutcome {
    enum class Problem { None, UnreadableList, ModeNotANumber, RelativePath };

    Problem problem = Problem::None;
    // The list file for UnreadableList, the mode argument for ModeNotANumber, the first path of
    // the list or the folder that does not start at the root folder for RelativePath.
    QString subject;
    // The system's error text for UnreadableList.
    QString systemText;

    int exitCode() const { return problem == Problem::None ? 0 : 1; }
};

// The job of `copy MODE FOLDER LIST` (`arguments` without the program name): reads the list
// file, hands its non-empty lines, each without one trailing "/", to `operations` as a move (1),
// copy (2) or delete (3) into FOLDER (without one trailing "/"; made first, with every missing
// folder above it), and deletes the list file. A move or copy without a folder, and any other
// mode number, do nothing. A line or a move's or copy's folder that is not an absolute path
// refuses the whole job: what it names would depend on the folder the helper runs in, which is
// not the one the user saw. Returns when the operation has finished; the list file is gone in
// every case.
CopyJobOutcome runCopyJob(const QStringList& arguments, platform::FileOperations& operations,
                          platform::MemoryTrimmer* memoryTrimmer = nullptr);

} // namespace veltrane::files
