#include "FuzzSandbox.h"
#include "app/DataFolder.h"
#include "app/IniFile.h"

#include <QDir>
#include <QFileInfo>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Qt::StringLiterals;
using namespace veltrane::app;

namespace {

bool isInside(const QString& path, const QString& folder)
{
    return path.startsWith(folder + u'/');
}

// Whatever text names a folder, its clean absolute form is empty or absolute, clean and without a
// trailing separator.
void checkCleanPath(const QString& path)
{
    const QString clean = cleanAbsolutePath(path);
    if (clean.isEmpty())
        return;
    if (!QDir::isAbsolutePath(clean) || QDir::cleanPath(clean) != clean ||
        cleanAbsolutePath(clean) != clean || (clean.size() > 1 && clean.endsWith(u'/')))
        std::abort();
}

} // namespace

// The input is the folder-choice file "dir" beside the program, each "@" standing for the private
// folder so that a chosen folder can be one the run may create. Whatever the file says, the data
// folder found is an existing absolute folder of the mode found, and a second start finds the
// same one, as does a helper process that only looks. Choices that would leave the private folder
// are only checked as paths.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString root = veltrane::fuzz::sandbox().filePath(u"run"_s);
    QByteArray choiceBytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    choiceBytes.replace('@', root.toUtf8());

    const IniDocument parsed = IniDocument::parse(choiceBytes);
    const std::optional<QString> chosenText = parsed.value(u"dir", u"dir");
    if (chosenText)
        checkCleanPath(*chosenText);
    // A chosen mode without a folder names the program's own.
    const QString chosen = cleanAbsolutePath(chosenText.value_or(root + u"/program"_s));
    if (!chosen.isEmpty() && !isInside(chosen, root))
        return 0;

    if (!QDir(root).removeRecursively() || !QDir().mkpath(root + u"/program"_s))
        std::abort();
    veltrane::fuzz::writeFile(root + u"/program/dir"_s, choiceBytes);

    const DataFolderLocator locator(root + u"/program"_s, root + u"/data"_s, root + u"/config"_s);
    const DataFolderChoice first = locator.resolve();
    const QString expected = first.mode == DataFolderMode::BesideProgram  ? root + u"/program"_s
                             : first.mode == DataFolderMode::UserFolder   ? locator.defaultFolder()
                             : first.mode == DataFolderMode::ChosenFolder ? chosen
                                                                          : QString();
    if (expected.isEmpty() || first.folder != expected || !QFileInfo(first.folder).isDir())
        std::abort();

    const DataFolderChoice located = locator.locate();
    const DataFolderChoice second = locator.resolve();
    if (second.folder != first.folder || second.mode != first.mode ||
        located.folder != first.folder || located.mode != first.mode)
        std::abort();
    return 0;
}
