/*
 * Reads the list of paths named on the command line and uses it up in doing so.
 */
#include "rename/RenameListFile.h"

#include "files/HandOverList.h"

#include <QFile>

namespace veltrane::rename {

RenameListRead takeRenameList(const QStringList& arguments)
{
    if (arguments.size() < 2 || arguments[1].isEmpty())
        return {};
    const QString& path = arguments[1];
    RenameListRead read;
    if (std::optional<QStringList> lines = files::readHandOverList(path, &read.error))
        read.paths = std::move(*lines);
    // Also runs after a failed read; read.error keeps the reason.
    QFile::remove(path);
    return read;
}

} // namespace veltrane::rename
