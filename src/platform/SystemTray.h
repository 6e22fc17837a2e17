#pragma once

#include <QObject>

namespace veltrane::platform {

// Whether the desktop has a tray, the panel area that shows the icons of running programs. It
// can come and go while the program runs: a panel that starts after it at log-on, or one that is
// restarted.
class SystemTray : public QObject {
    Q_OBJECT
public:
    virtual bool isAvailable() const = 0;

Q_SIGNALS:
    void availabilityChanged(bool available);
};

} // namespace veltrane::platform
