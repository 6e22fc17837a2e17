#pragma once

#include "rename/RenameSettings.h"

#include <QRandomGenerator>
#include <QStringList>

namespace veltrane::rename {

// Computes the new name of every file of `oldFileNames` into `newFileNames` (one bare name per
// old path, at the same index): the template step and the text replacement in the order of the
// priority, then the forbidden characters and the case step. The file at index i counts as start
// value + i. With an empty template text nothing is computed and `newFileNames` keeps what it
// held; the result tells whether the names were computed.
bool RefreshNewFileNames(const QStringList& oldFileNames, QStringList& newFileNames,
                         const RenameSettings& settings, QRandomGenerator& random);

} // namespace veltrane::rename
