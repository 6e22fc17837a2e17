#pragma once

#include <QStringList>

namespace veltrane::platform {
class MemoryTrimmer;
}

namespace veltrane::ui::progress {

// The copy helper process, `veltrane copy MODE FOLDER LIST`: runs the job with its own progress
// window and error messages in the language in use, says why when the job could
// not run, and returns the exit code once everything is done (0 for a job that ran). The partial
// copies of earlier runs that were killed are removed first (see TemporaryFileRegister). Needs a
// QApplication; runs no event loop of its own beyond its windows. `arguments` are the
// program's arguments without the program name.
int runCopyHelper(const QStringList& arguments, platform::MemoryTrimmer* memoryTrimmer = nullptr);

} // namespace veltrane::ui::progress
