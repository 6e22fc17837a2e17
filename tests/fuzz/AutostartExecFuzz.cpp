#include "FuzzSandbox.h"
#include "platform/linux/XdgAutostartEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Qt::StringLiterals;
using namespace veltrane::platform::linux_backend;

namespace {

// The entry in the sandbox's autostart folder, which exists from the start so that another
// program's file can be put there.
XdgAutostartEntry& entry()
{
    static XdgAutostartEntry instance = [] {
        XdgAutostartEntry made(veltrane::fuzz::sandbox().path());
        if (!QDir().mkpath(QFileInfo(made.filePath()).path()))
            std::abort();
        return made;
    }();
    return instance;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The Exec value written for `program` gives it back, whatever it holds. Where the program can
// be a path on disk (no NUL), the entry written for it reads back as it, and the file keeps its
// one Exec line among its fixed keys, however the path tries to break it.
void checkWrittenProgram(const QString& program)
{
    if (program.isEmpty())
        return;
    if (programOfExecLine(execLineFor(program)) != program)
        std::abort();
    if (program.contains(QChar(0)))
        return;

    if (!entry().write(program) || entry().programPath() != program)
        std::abort();
    const QList<QByteArray> lines = readFile(entry().filePath()).split('\n');
    qsizetype execLines = 0;
    for (const QByteArray& line : lines)
        execLines += line.trimmed().startsWith("Exec=") ? 1 : 0;
    if (lines.size() != 8 || !lines.constLast().isEmpty() || execLines != 1 ||
        !lines.at(4).startsWith("Exec=\""))
        std::abort();
}

} // namespace

// The input is read as an Exec value, as an autostart entry another program may have written,
// and as a program path. Whatever the value or the file holds, a program found in it is written
// and read back unchanged, as is the path itself.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView input(data, static_cast<qsizetype>(size));
    const QString text = QString::fromUtf8(input);

    if (const std::optional<QString> program = programOfExecLine(text)) {
        if (program->isEmpty())
            std::abort();
        checkWrittenProgram(*program);
    }

    veltrane::fuzz::writeFile(entry().filePath(), input);
    const std::optional<QString> found = entry().programPath();
    if (!found)
        std::abort();
    checkWrittenProgram(*found);

    checkWrittenProgram(text);
    return 0;
}
