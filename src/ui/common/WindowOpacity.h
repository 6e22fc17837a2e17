#pragma once

#include "platform/Desktop.h"

#include <QWidget>

namespace veltrane::ui {

// Sets `window`'s opacity where the desktop lets a program do so; elsewhere it stays opaque.
inline void setWindowOpacityWhereSupported(QWidget& window, const platform::Desktop& desktop,
                                           qreal opacity)
{
    if (desktop.canSetWindowOpacity())
        window.setWindowOpacity(opacity);
}

} // namespace veltrane::ui
