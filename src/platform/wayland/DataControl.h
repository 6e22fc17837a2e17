#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace veltrane::platform::wayland {

class WaylandConnection;

// One seat's clipboard selection as the compositor's data-control protocol shows it to a
// clipboard manager, whichever focus the program has. The primary selection is left alone.
class DataControl {
public:
    // What the compositor tells, as it happens.
    class Listener {
    public:
        // The selection changed: the types of the new one, or nothing (no selection).
        virtual void selectionChanged(bool present, const QStringList& types) = 0;
        // A program wants source `source`'s data as `type`, written into `fd`, which is ours to
        // close.
        virtual void sendRequested(std::uint64_t source, const QString& type, int fd) = 0;
        // Source `source` no longer holds the selection.
        virtual void sourceCancelled(std::uint64_t source) = 0;

    protected:
        ~Listener() = default;
    };

    virtual ~DataControl() = default;

    // The protocol's name, for the log.
    virtual QString protocolName() const = 0;
    // Offers `types` as the selection from a new source of ours; returns its number.
    virtual std::uint64_t setSelection(const QStringList& types) = 0;
    // Leaves the clipboard empty.
    virtual void clearSelection() = 0;
    // Asks the selection's owner to write its data as `type` into `fd`; false when there is no
    // selection. The caller still closes its copy of `fd`.
    virtual bool receive(const QString& type, int fd) = 0;
};

// The data control of the connection's first seat: over "ext-data-control-v1" where the compositor
// offers it, else over "wlr-data-control-unstable-v1"; null when it offers neither.
std::unique_ptr<DataControl> bindDataControl(WaylandConnection& connection,
                                             DataControl::Listener& listener);

} // namespace veltrane::platform::wayland
