#pragma once

#include "files/CopyJob.h"
#include "files/FileTransfer.h"

#include <QString>

namespace veltrane::ui::progress {

// The texts of the transfer's windows, in the language in use.

// The progress window's title, also the title of its error messages.
QString transferTitle(files::Operation operation);
QString cancelCaption();
QString skipCaption();
// The first line of an error message, before the path.
QString transferFailure(files::Operation operation);
// Why an item failed: the system's text or our reason for refusing it.
QString transferReason(const files::TransferError& error);
// What the copy helper says after a transfer whose copies kept the permissions their file system
// gave them; empty when every copy kept its own.
QString modesNotKeptMessage(const files::TransferResult& result);
// What the copy helper says about a job that could not run; empty for none.
QString copyJobMessage(const files::CopyJobOutcome& outcome);

} // namespace veltrane::ui::progress
