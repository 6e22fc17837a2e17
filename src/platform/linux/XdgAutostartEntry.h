#pragma once

#include "platform/AutostartEntry.h"

#include <QString>

namespace veltrane::platform::linux_backend {

// The desktop-entry file "<config>/autostart/Veltrane.desktop" that freedesktop sessions start
// at log-on. The program path travels in its Exec line, quoted, so spaces and shell characters
// in the path cannot change what runs.
class XdgAutostartEntry final : public AutostartEntry {
public:
    explicit XdgAutostartEntry(const QString& configFolder);

    bool isSupported() const override { return true; }
    std::optional<QString> programPath() const override;
    bool write(const QString& programPath) override;
    bool remove() override;

    QString filePath() const { return m_filePath; }

private:
    QString m_filePath;
};

// The Exec value that runs exactly `program`, with no arguments.
QString execLineFor(const QString& program);
// The program an Exec value runs (its first argument), or nothing when the value is malformed.
std::optional<QString> programOfExecLine(const QString& exec);

} // namespace veltrane::platform::linux_backend
