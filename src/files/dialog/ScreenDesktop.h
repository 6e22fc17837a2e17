#pragma once

#include "platform/Desktop.h"

namespace veltrane::files {

// The primary screen as Qt reports it, for a window that is given no desktop of its own to snap
// to. It cannot tell the foreground window.
class ScreenDesktop final : public platform::Desktop {
public:
    QRect workArea() const override;
    QRect screenGeometry() const override;
    bool canQueryForegroundWindow() const override { return false; }
    WindowId foregroundWindow() const override { return 0; }
};

} // namespace veltrane::files
