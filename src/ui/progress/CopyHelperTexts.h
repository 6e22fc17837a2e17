#pragma once

#include "files/CopyJob.h"
#include "files/FileTransfer.h"

#include <QString>

namespace veltrane::ui::progress {

// The texts of the transfer's windows in `language` (0 English, 1 Russian; any other value
// English).

// The progress window's title, also the title of its error messages.
QString transferTitle(files::Operation operation, int language);
QString cancelCaption(int language);
QString skipCaption(int language);
// The first line of an error message, before the path.
QString transferFailure(files::Operation operation, int language);
// Why an item failed: the system's text or our reason for refusing it.
QString transferReason(const files::TransferError& error, int language);
// What the copy helper says after a transfer whose copies kept the permissions their file system
// gave them; empty when every copy kept its own.
QString modesNotKeptMessage(const files::TransferResult& result, int language);
// What the copy helper says about a job that could not run; empty for none.
QString copyJobMessage(const files::CopyJobOutcome& outcome, int language);

} // namespace veltrane::ui::progress
