#pragma once

#include "ui/common/UiText.h"

namespace veltrane::ui::about::texts {

using ui::UiText;

inline constexpr UiText Caption{"About", QT_TRANSLATE_NOOP("About", "About")};
// Between the caption and the program's name and version.
inline constexpr char16_t CaptionSeparator[] = u" - ";
inline constexpr UiText UpdateButton{"About", QT_TRANSLATE_NOOP("About", "Update")};
inline constexpr UiText Checking{"About", QT_TRANSLATE_NOOP("About", "Checking for updates ...")};
inline constexpr UiText Downloading{"About",
                                    QT_TRANSLATE_NOOP("About", "Downloading the update ...")};
inline constexpr UiText Latest{
    "About", QT_TRANSLATE_NOOP("About", "You are already using the latest version.")};
// Followed by the server's version text.
inline constexpr UiText NewVersion{"About",
                                   QT_TRANSLATE_NOOP("About", "A new version is available: v")};
inline constexpr UiText Unavailable{
    "About", QT_TRANSLATE_NOOP("About", "Update unavailable. Please check your network settings.")};
// The option file names an update server that is neither https nor this computer.
inline constexpr UiText InsecureServer{
    "About", QT_TRANSLATE_NOOP("About", "The update server must be an https address.")};
// Where the program file cannot be replaced by the program itself.
inline constexpr UiText FromPackageManager{
    "About", QT_TRANSLATE_NOOP("About", "This copy is updated by your package manager.")};

} // namespace veltrane::ui::about::texts
