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
    enum class Problem { None, UnreadableList, ModeNotANumber };

    Problem problem = Problem::None;
    // The list file for UnreadableList, the mode argument for ModeNotANumber.
    QString subject;
    // The system's error text for UnreadableList.
    QString systemText;

    int exitCode() const { return problem == Problem::None ? 0 : 1; }
};

// The job of `copy MODE FOLDER LIST` (`arguments` without the program name): reads the list
// file, hands its non-empty lines, each without one trailing "/", to `operations` as a move (1),
// copy (2) or delete (3) into FOLDER (without one trailing "/"; made first, with every missing
// folder above it), and deletes the list file. A move or copy without a folder, and any other
// mode number, do nothing. Returns when the operation has finished; the list file is gone in
// every case.
CopyJobOutcome runCopyJob(const QStringList& arguments, platform::FileOperations& operations,
                          platform::MemoryTrimmer* memoryTrimmer = nullptr);

} // namespace veltrane::files
