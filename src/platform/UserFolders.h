#pragma once

#include <QString>

namespace veltrane::platform {

// The per-user folders the program keeps its state in. Paths are absolute, without a trailing
// separator.
class UserFolders {
public:
    virtual ~UserFolders() = default;

    // Where per-user application data lives; the default data folder is made under it.
    virtual QString appDataFolder() const = 0;
    // Where per-user configuration lives; the folder choice is kept there when the program's own
    // folder cannot be written.
    virtual QString configFolder() const = 0;
    // A folder for the user's short-lived files.
    virtual QString tempFolder() const = 0;
};

} // namespace veltrane::platform
