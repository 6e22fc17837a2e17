#include "FuzzSandbox.h"
#include "app/FormatTableFile.h"
#include "platform/FormatRegistry.h"

#include <QFile>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Qt::StringLiterals;
using veltrane::platform::FormatRegistry;

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool isPlain(const QString& name)
{
    return std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c > u' '; });
}

} // namespace

// The input is read as a format table file, and its NUL-separated pieces that hold a "/" as the
// format names another program offers. Whatever the table held, what is kept writes and reads
// back unchanged, loading it from a file keeps the same, and no name registered afterwards comes
// back under another one's id when the table is loaded again, as it is after a restart.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView input(data, static_cast<qsizetype>(size));

    FormatRegistry merged;
    merged.merge(input);
    const QByteArray table = merged.serialize();
    FormatRegistry again;
    again.merge(table);
    if (again.serialize() != table)
        std::abort();

    const QString path = veltrane::fuzz::sandbox().filePath(u"formats"_s);
    veltrane::fuzz::writeFile(path, input);
    FormatRegistry loaded;
    veltrane::app::useFormatTableFile(loaded, path);
    if (loaded.serialize() != table)
        std::abort();

    QList<QPair<QString, veltrane::platform::FormatId>> registered;
    for (const QByteArray& piece : input.toByteArray().split('\0')) {
        const QString name = QString::fromUtf8(piece);
        if (const auto id = name.contains(u'/') ? loaded.idFor(name) : std::nullopt)
            registered.append({name, *id});
    }
    for (const auto& [name, id] : std::as_const(registered)) {
        if (loaded.idFor(name) != id || loaded.nameOf(id) != name)
            std::abort();
    }
    // The names of a capture are written together.
    if (!loaded.saveNewNames() || (!registered.isEmpty() && readFile(path) != loaded.serialize()))
        std::abort();

    // After a restart an id names the same format or none; only a name with white space or a
    // control character in it may be forgotten.
    FormatRegistry restarted;
    veltrane::app::useFormatTableFile(restarted, path);
    for (const auto& [name, id] : std::as_const(registered)) {
        const std::optional<QString> after = restarted.nameOf(id);
        if (after ? *after != name : isPlain(name))
            std::abort();
    }
    return 0;
}
