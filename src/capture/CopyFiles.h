#pragma once

#include <QStringList>

namespace veltrane::platform {
class Clipboard;
}

namespace veltrane::capture {

// The names a file list carries for `list`: the entries are joined, each ended by a zero, the
// whole is stripped of characters up to the blank (blanks, control characters, zeros) at both
// ends, and the empty names left are dropped. So the first name loses its leading blanks and the
// last its trailing ones; a line break inside an entry divides it.
QStringList fileListNames(const QStringList& list);

// The one writer of the clipboard's file list: puts the names of `list` on the clipboard, marked
// for moving when `cut` is set. Callers empty the clipboard first; the change is captured like
// any other.
void copyFilesToClipboard(platform::Clipboard& clipboard, const QStringList& list, bool cut);

} // namespace veltrane::capture
