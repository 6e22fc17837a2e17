/*
 * Runs one copy job from the command line, from clearing leftovers to the exit code. The position
 * of the list file decides which folder's register is used, and a job that could not run is
 * explained in a message box before the function returns.
 */
#include "ui/progress/CopyHelper.h"

#include "files/CopyJob.h"
#include "files/TemporaryFileRegister.h"
#include "ui/progress/CopyHelperTexts.h"
#include "ui/progress/LocalFileOperations.h"

#include <QFileInfo>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace veltrane::ui::progress {

int runCopyHelper(const QStringList& arguments, platform::MemoryTrimmer* memoryTrimmer)
{
    // The list file lies in the data folder, which also keeps the register of partial copies.
    const QString listFile = arguments.value(3);
    const QString dataFolder = listFile.isEmpty() ? QString() : QFileInfo(listFile).path();
    // Comes before this run's register is created, so that the clearing concerns earlier runs and
    // not the copies about to start.
    files::TemporaryFileRegister::removeLeftovers(dataFolder);
    files::TemporaryFileRegister temporaries(dataFolder);
    // Keeps a pointer to `temporaries`, which therefore has to be declared first and live longer.
    LocalFileOperations operations({}, &temporaries);
    const files::CopyJobOutcome outcome = files::runCopyJob(arguments, operations, memoryTrimmer);
    if (outcome.problem != files::CopyJobOutcome::Problem::None) {
        QMessageBox message(QMessageBox::Critical, u"Veltrane"_s, copyJobMessage(outcome),
                            QMessageBox::Ok);
        message.exec();
    }
    return outcome.exitCode();
}

} // namespace veltrane::ui::progress
