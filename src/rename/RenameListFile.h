#pragma once

#include <QString>
#include <QStringList>

namespace veltrane::rename {

struct RenameListRead {
    QStringList paths;
    // Why the list could not be read; empty when it was read or no list was named.
    QString error;
};

// Takes the hand-over list the files page wrote for the renamer: reads its lines and deletes the
// file, which is meant for one reader only. `arguments` are the program's arguments without the
// program name; the list's path is the second. No list named gives no paths and no error.
RenameListRead takeRenameList(const QStringList& arguments);

} // namespace veltrane::rename
