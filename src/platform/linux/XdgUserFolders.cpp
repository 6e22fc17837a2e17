/*
 * Works out the base folders from the environment, with fallbacks under the home folder, and takes
 * the temporary folder from Qt. Nothing is cached, so each call reads the environment again.
 */
#include "platform/linux/XdgUserFolders.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace veltrane::platform::linux_backend {
namespace {

QString absoluteFromEnvironment(const char* name, const QString& fallbackUnderHome)
{
    const QString value = qEnvironmentVariable(name);
    // A relative value is ignored like an empty one, since its meaning would change with the
    // working directory.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::cleanPath(QDir::homePath() + u'/' + fallbackUnderHome);
}

} // namespace

QString XdgUserFolders::appDataFolder() const
{
    return absoluteFromEnvironment("XDG_DATA_HOME", u".local/share"_s);
}

QString XdgUserFolders::configFolder() const
{
    return absoluteFromEnvironment("XDG_CONFIG_HOME", u".config"_s);
}

QString XdgUserFolders::tempFolder() const
{
    return QDir::cleanPath(QDir::tempPath());
}

QString XdgUserFolders::runtimeFolder() const
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime))
        return QDir::cleanPath(runtime);
    // Never the shared temporary folder: another user could hold or replace the lock there.
    const QString cache = absoluteFromEnvironment("XDG_CACHE_HOME", u".cache"_s);
    // The cache folder may not exist yet. Its path is returned even when it cannot be created.
    QDir().mkpath(cache);
    return cache;
}

} // namespace veltrane::platform::linux_backend
