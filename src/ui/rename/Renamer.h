#pragma once

#include <QStringList>

namespace veltrane::platform {
struct Platform;
}

namespace veltrane::ui::renamer {

// The renamer process, `veltrane rename LIST`: takes the hand-over list (deleting it), says so
// when it cannot be read, and shows the renamer window in `language` (0 English, 1 Russian)
// until it closes. Needs a QApplication; `arguments` are the program's arguments without the
// program name. Returns the exit code.
int runRenamer(const QStringList& arguments, int language, platform::Platform& platform);

} // namespace veltrane::ui::renamer
