#pragma once

#include <QRect>

#include <cstdint>

namespace veltrane::platform {

// What the program needs to know about the desktop around its windows.
class Desktop {
public:
    using WindowId = std::uintptr_t;

    virtual ~Desktop() = default;

    // The part of the primary screen not taken by panels and task bars.
    virtual QRect workArea() const = 0;
    // The whole primary screen.
    virtual QRect screenGeometry() const = 0;
    // Whether the desktop tells which window is in the foreground.
    virtual bool canQueryForegroundWindow() const = 0;
    // The foreground window, 0 when unknown.
    virtual WindowId foregroundWindow() const = 0;
    // Whether a program may make its windows see-through; where it may not, asking for it only
    // adds a complaint to the log for every step of a fade.
    virtual bool canSetWindowOpacity() const = 0;
};

// Hands idle memory back to the system; does nothing where the system has no such request.
class MemoryTrimmer {
public:
    virtual ~MemoryTrimmer() = default;

    virtual void trim() = 0;
};

} // namespace veltrane::platform
