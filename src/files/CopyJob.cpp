/*
 * Carries out one helper call: read the list, check the mode and paths, run the operation, remove
 * the list file. runCopyJob deals with the arguments and the list file, while runOperation checks
 * everything before it touches a folder or file. A refusal comes back as an outcome and is not
 * shown here.
 */
#include "files/CopyJob.h"

#include "files/FileTransfer.h"
#include "files/HandOverList.h"
#include "platform/Desktop.h"
#include "platform/FileOperations.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace veltrane::files {
namespace {

using Operation = platform::FileOperations::Operation;

// Drops one trailing "/"; the root folder keeps it.
QString withoutTrailingSlash(const QString& path)
{
    // "/a/" becomes "/a", "/a//" becomes "/a/", and "/" stays.
    return path.size() > 1 && path.endsWith(u'/') ? path.chopped(1) : path;
}

bool isAbsolute(const QString& path)
{
    return path.startsWith(u'/');
}

CopyJobOutcome runOperation(int mode, const QStringList& lines, const QString& folderArgument,
                            platform::FileOperations& operations)
{
    // Checked before the cast, so the enum holds a known operation; mode 4 ends here with no
    // problem and exit code 0.
    if (mode < static_cast<int>(Operation::Move) || mode > static_cast<int>(Operation::Delete))
        return {};
    const auto operation = static_cast<Operation>(mode);
    QStringList sources;
    for (const QString& line : lines) {
        if (!line.isEmpty())
            sources.append(withoutTrailingSlash(line));
    }
    const QString folder = withoutTrailingSlash(folderArgument);
    if (operation != Operation::Delete && folder.isEmpty())
        return {};
    // A separate pass ahead of the operation, so one relative path in the list stops the job
    // before anything is changed.
    for (const QString& source : sources) {
        if (!isAbsolute(source))
            return {CopyJobOutcome::Problem::RelativePath, source, {}};
    }
    if (operation != Operation::Delete) {
        if (!isAbsolute(folder))
            return {CopyJobOutcome::Problem::RelativePath, folder, {}};
        // A folder that cannot be made is reported by the operation, which cannot open it.
        createFolderPath(folder);
    }
    operations.run(operation, sources, folder);
    // Failures of single items are not passed on here, so the exit code is 0 even then.
    return {};
}

} // namespace

CopyJobOutcome runCopyJob(const QStringList& arguments, platform::FileOperations& operations,
                          platform::MemoryTrimmer* memoryTrimmer)
{
    if (memoryTrimmer)
        memoryTrimmer->trim();
    // Index 0 is the word "copy"; value() gives an empty string for a missing argument.
    const QString modeText = arguments.value(1);
    const QString folder = arguments.value(2);
    const QString listFile = arguments.value(3);

    CopyJobOutcome outcome;
    QString error;
    // Read before the mode is parsed, so an unreadable list is the problem reported when both are
    // bad.
    const std::optional<QStringList> lines = readHandOverList(listFile, &error);
    if (!lines) {
        outcome = {CopyJobOutcome::Problem::UnreadableList, listFile, error};
    } else {
        bool isNumber = false;
        const int mode = modeText.toInt(&isNumber, 10);
        if (isNumber)
            outcome = runOperation(mode, *lines, folder, operations);
        else
            outcome = {CopyJobOutcome::Problem::ModeNotANumber, modeText, {}};
    }
    // Comes after the operation and on refusals too, so a refused job cannot be repeated from the
    // same list.
    if (!listFile.isEmpty())
        QFile::remove(listFile);
    return outcome;
}

} // namespace veltrane::files
