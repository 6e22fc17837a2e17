#include "FuzzSandbox.h"
#include "files/CopyJob.h"
#include "files/HandOverList.h"
#include "platform/fake/FakeServices.h"
#include "rename/RenameListFile.h"

#include <QFileInfo>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Qt::StringLiterals;
using namespace veltrane;

namespace {

QString withoutTrailingSlash(const QString& path)
{
    return path.size() > 1 && path.endsWith(u'/') ? path.chopped(1) : path;
}

} // namespace

// The input up to its first NUL byte is the copy helper's mode argument, the rest a hand-over
// list as another process may have left it. The list's lines hold no line break, survive being
// written and read back (where they are whole characters), and read the same from a file, for the
// renamer and for the copy helper. The copy helper hands on exactly the list's non-empty lines,
// never an empty path, only for a move, copy or delete of absolute paths, and leaves no list file
// behind.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView input(data, static_cast<qsizetype>(size));
    const qsizetype nul = input.indexOf('\0');
    const QString modeText = QString::fromLocal8Bit(nul < 0 ? QByteArrayView() : input.first(nul));
    const QByteArrayView listBytes = nul < 0 ? input : input.sliced(nul + 1);

    const QStringList lines = files::decodeHandOverList(listBytes);
    bool validUtf16 = true;
    for (const QString& line : lines) {
        if (line.contains(u'\n'))
            std::abort();
        validUtf16 = validUtf16 && line.isValidUtf16();
    }
    // A UTF-16 list may hold halves of characters, which UTF-8 cannot; what is written then
    // stays as written.
    const QByteArray written = files::encodeHandOverList(lines);
    const QStringList reread = files::decodeHandOverList(written);
    if ((validUtf16 && reread != lines) || files::encodeHandOverList(reread) != written)
        std::abort();

    const QString listFile = fuzz::sandbox().filePath(u"list"_s);
    fuzz::writeFile(listFile, listBytes);
    if (files::readHandOverList(listFile, nullptr) != lines)
        std::abort();

    const rename::RenameListRead read = rename::takeRenameList({u"rename"_s, listFile});
    if (read.paths != lines || !read.error.isEmpty() || QFileInfo::exists(listFile))
        std::abort();

    fuzz::writeFile(listFile, listBytes);
    const QString target = fuzz::sandbox().filePath(u"target"_s);
    platform::fake::FakeFileOperations operations;
    const files::CopyJobOutcome outcome =
        files::runCopyJob({u"copy"_s, modeText, target + u'/', listFile}, operations);
    if (QFileInfo::exists(listFile) || operations.calls().size() > 1)
        std::abort();
    bool isNumber = false;
    const int mode = modeText.toInt(&isNumber, 10);
    const bool inRange = isNumber && mode >= 1 && mode <= 3;
    QStringList expected;
    for (const QString& line : lines) {
        if (!line.isEmpty())
            expected.append(withoutTrailingSlash(line));
    }
    // A list with a path that does not start at the root folder is refused whole.
    const bool relative = std::any_of(expected.cbegin(), expected.cend(),
                                      [](const QString& path) { return !path.startsWith(u'/'); });
    const bool runs = inRange && !relative;
    const auto problem = !isNumber             ? files::CopyJobOutcome::Problem::ModeNotANumber
                         : inRange && relative ? files::CopyJobOutcome::Problem::RelativePath
                                               : files::CopyJobOutcome::Problem::None;
    if (outcome.problem != problem || operations.calls().size() != (runs ? 1 : 0))
        std::abort();
    if (runs) {
        const platform::fake::FakeFileOperations::Call& call = operations.calls().constFirst();
        if (static_cast<int>(call.operation) != mode || call.sources != expected ||
            call.sources.contains(QString()) || call.targetFolder != target)
            std::abort();
    }
    return 0;
}
