/*
 * Runs one copy job on local files, shows a message box if the job is refused as a whole, and
 * returns the job's exit code.
 */
#include "files/CopyHelper.h"

#include "files/CopyHelperTexts.h"
#include "files/CopyJob.h"
#include "files/LocalFileOperations.h"

#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace veltrane::files {

int runCopyHelper(const QStringList& arguments, int language,
                  platform::MemoryTrimmer* memoryTrimmer)
{
    LocalFileOperations operations(language);
    const CopyJobOutcome outcome = runCopyJob(arguments, operations, memoryTrimmer);
    if (outcome.problem != CopyJobOutcome::Problem::None) {
        QMessageBox message(QMessageBox::Critical, u"Veltrane"_s, copyJobMessage(outcome, language),
                            QMessageBox::Ok);
        // Blocks until the box is closed, so the exit code waits for the user.
        message.exec();
    }
    return outcome.exitCode();
}

} // namespace veltrane::files
