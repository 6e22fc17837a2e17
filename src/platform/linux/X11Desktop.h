#pragma once

#include "platform/Desktop.h"

namespace veltrane::platform::linux_backend {

// Screen geometry from Qt; the foreground window from the window manager's _NET_ACTIVE_WINDOW,
// which exists only on X11 with an EWMH window manager.
class X11Desktop final : public Desktop {
public:
    QRect workArea() const override;
    QRect screenGeometry() const override;
    bool canQueryForegroundWindow() const override;
    WindowId foregroundWindow() const override;
    bool canSetWindowOpacity() const override;
};

// Hands freed heap pages back to the kernel (glibc malloc_trim). From its construction on, blocks
// of a megabyte or more, such as a large clipboard text and its copies, are mapped on their own
// and go straight back when freed.
class MallocTrimmer final : public MemoryTrimmer {
public:
    MallocTrimmer();
    void trim() override;
};

} // namespace veltrane::platform::linux_backend
