#pragma once

#include <QString>

#include <optional>

namespace veltrane::platform {

// The per-user entry that starts the program when the user logs on.
class AutostartEntry {
public:
    virtual ~AutostartEntry() = default;

    virtual bool isSupported() const = 0;
    // The program path the entry starts, or nothing when there is no entry.
    virtual std::optional<QString> programPath() const = 0;
    // Creates or rewrites the entry so that it starts `programPath`.
    virtual bool write(const QString& programPath) = 0;
    virtual bool remove() = 0;
};

} // namespace veltrane::platform
