#pragma once

#include "platform/UserFolders.h"

namespace veltrane::platform::linux_backend {

// The freedesktop base folders: $XDG_DATA_HOME and $XDG_CONFIG_HOME when they hold absolute
// paths, else their documented defaults under $HOME.
class XdgUserFolders final : public UserFolders {
public:
    QString appDataFolder() const override;
    QString configFolder() const override;
    QString tempFolder() const override;
    // Where per-session files such as the instance lock belong: $XDG_RUNTIME_DIR, else the
    // user's cache folder.
    QString runtimeFolder() const;
};

} // namespace veltrane::platform::linux_backend
