/*
 * Cuts a path at its last separator and its name at its last dot. The results are views, so they
 * are valid only as long as the text they were cut from.
 */
#include "rename/PathPieces.h"

namespace veltrane::rename {

namespace {

// The index of the last separator, or -1.
qsizetype lastSeparator(QStringView path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (isPathSeparator(path[i])) {
            return i;
        }
    }
    return -1;
}

} // namespace

QStringView fileName(QStringView path)
{
    // Without a separator, -1 + 1 gives 0 and the whole path is kept.
    return path.sliced(lastSeparator(path) + 1);
}

QStringView fileFolder(QStringView path)
{
    const qsizetype last = lastSeparator(path);
    if (last < 0) {
        return {};
    }
    // Testing for 0 first keeps path[last - 1] from reading before the start.
    const bool keepSeparator = last == 0 || isPathSeparator(path[last - 1]);
    return path.first(keepSeparator ? last + 1 : last);
}

QStringView fileExtension(QStringView path)
{
    const QStringView name = fileName(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QStringView() : name.sliced(dot);
}

QStringView ExtractFileNameExcludeExt(QStringView path)
{
    const QStringView name = fileName(path);
    // "a.tar.gz" gives "a.tar".
    return name.chopped(fileExtension(name).size());
}

} // namespace veltrane::rename
