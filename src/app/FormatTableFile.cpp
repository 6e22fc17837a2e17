#include "app/FormatTableFile.h"

#include "app/StateFile.h"
#include "platform/FormatRegistry.h"

namespace veltrane::app {
namespace {

constexpr qint64 MaxFormatTableSize = 1024 * 1024;

} // namespace

void useFormatTableFile(platform::FormatRegistry& registry, const QString& path)
{
    if (const auto table = readStateFile(path, MaxFormatTableSize))
        registry.merge(*table);
    registry.setTableWriter([path](const QByteArray& table) {
        return writeStateFile(path, table, Durability::Synced);
    });
    // Names numbered before the table was known go into it now.
    registry.saveNewNames();
}

} // namespace veltrane::app
