#pragma once

#include <QChar>
#include <QStringView>

namespace veltrane::rename {

// Whether `c` separates the pieces of a path. On Linux only "/" does; a build for a system with
// drive letters would add its backslash and drive colon here, and every rule below follows.
constexpr bool isPathSeparator(QChar c)
{
    return c == u'/';
}

// The pieces of a path. Each is a view into `path`, so splitting allocates nothing.

// Everything after the last separator; the whole path when it has none.
QStringView fileName(QStringView path);
// The path up to its last separator. That separator is dropped unless it is the path's first
// character or directly follows another separator, so the folder of "/a.txt" is "/" and that of
// "a.txt" is empty.
QStringView fileFolder(QStringView path);
// The extension of the name: from its last dot to the end, dot included; empty without a dot. A
// name whose only dot comes first (".htaccess") is all extension.
QStringView fileExtension(QStringView path);
// The name with its extension cut off the end.
QStringView ExtractFileNameExcludeExt(QStringView path);

} // namespace veltrane::rename
