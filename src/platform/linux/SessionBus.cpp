/*
 * Looks for a session bus without connecting to one: first a configured address, then an entry
 * named "bus" in the runtime folder.
 */
#include "platform/linux/SessionBus.h"

#include <QFileInfo>
#include <QString>

using namespace Qt::StringLiterals;

namespace veltrane::platform::linux_backend {

bool sessionBusExists()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + u"/bus"_s);
}

} // namespace veltrane::platform::linux_backend
