#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace veltrane::rename {

// The path a file has after its rename: the folder part of its old path (up to and including the
// last separator) followed by its new name.
QString renamedPath(QStringView oldPath, QStringView newName);
QStringList renamedPaths(const QStringList& oldPaths, const QStringList& newNames);

// The checks a rename must pass, in the order they run.
enum class CheckFailure {
    None,
    // A new name is empty, too long or no name the file system takes.
    InvalidName,
    // Two new names are equal, letter case aside.
    DuplicateName,
    // Something already exists at a renamed path.
    TargetExists,
};

// Runs the three checks over the list and answers the first that fails. The last one asks the
// file system, so its answer holds only for the moment it was asked.
CheckFailure checkNewNames(const QStringList& oldPaths, const QStringList& newNames);

// The message of a failed check; the renamer shows the same text in both languages.
QString checkMessage(CheckFailure failure);

} // namespace veltrane::rename
