#pragma once

#include <QStringList>

namespace veltrane::platform {
struct Platform;
}

namespace veltrane::ui::renamer {

// The renamer process, `veltrane rename LIST`: takes the hand-over list (deleting it), says so
// when it cannot be read, and shows the renamer window in the language in use until it closes.
// Needs a QApplication; `arguments` are the program's arguments without the program name.
// Returns the exit code.
int runRenamer(const QStringList& arguments, platform::Platform& platform);

} // namespace veltrane::ui::renamer
