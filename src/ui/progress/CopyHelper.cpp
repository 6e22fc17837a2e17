#include "ui/progress/CopyHelper.h"

#include "files/CopyJob.h"
#include "files/TemporaryFileRegister.h"
#include "ui/progress/CopyHelperTexts.h"
#include "ui/progress/LocalFileOperations.h"

#include <QFileInfo>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace veltrane::files {

int runCopyHelper(const QStringList& arguments, int language,
                  platform::MemoryTrimmer* memoryTrimmer)
{
    // The list file lies in the data folder, which also keeps the register of partial copies.
    const QString listFile = arguments.value(3);
    const QString dataFolder = listFile.isEmpty() ? QString() : QFileInfo(listFile).path();
    TemporaryFileRegister::removeLeftovers(dataFolder);
    TemporaryFileRegister temporaries(dataFolder);
    LocalFileOperations operations(language, {}, &temporaries);
    const CopyJobOutcome outcome = runCopyJob(arguments, operations, memoryTrimmer);
    if (outcome.problem != CopyJobOutcome::Problem::None) {
        QMessageBox message(QMessageBox::Critical, u"Veltrane"_s, copyJobMessage(outcome, language),
                            QMessageBox::Ok);
        message.exec();
    }
    return outcome.exitCode();
}

} // namespace veltrane::files
