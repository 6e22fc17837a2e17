/*
 * Looks up Qt's primary screen anew at each call, so a changed screen needs no refresh here.
 */
#include "files/dialog/ScreenDesktop.h"

#include <QGuiApplication>
#include <QScreen>

namespace veltrane::files {

QRect ScreenDesktop::workArea() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the rectangle is null, 0 by 0.
    return screen ? screen->availableGeometry() : QRect();
}

QRect ScreenDesktop::screenGeometry() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

} // namespace veltrane::files
