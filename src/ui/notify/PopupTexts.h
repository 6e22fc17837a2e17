#pragma once

#include "ui/common/UiText.h"

namespace veltrane::ui::notify {

// The popup's count lines; %1 is the number.
inline constexpr UiText TextLength{"Popup",
                                   QT_TRANSLATE_NOOP("Popup", "... text length: %1 characters")};
inline constexpr UiText FileCount{"Popup", QT_TRANSLATE_NOOP("Popup", "... total files: %1")};

} // namespace veltrane::ui::notify
