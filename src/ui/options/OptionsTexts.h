#pragma once

#include "ui/common/UiText.h"

#include <QStringView>

#include <array>

namespace veltrane::ui::options {

// The texts of the options dialog.
// The window's title; %1 is the program's name and version.
inline constexpr UiText WindowTitle{"Options", QT_TRANSLATE_NOOP("Options", "Options - %1")};
inline constexpr UiText MainPageCaption{"Options", QT_TRANSLATE_NOOP("Options", "General")};
inline constexpr UiText HotkeysPageCaption{"Options",
                                           QT_TRANSLATE_NOOP("Options", "Global hotkeys")};
inline constexpr UiText SystemPageCaption{"Options", QT_TRANSLATE_NOOP("Options", "System")};

// Which clipboard the program watches, and what that means for the user's copies.
inline constexpr UiText X11ClipboardNote{
    "Options",
    QT_TRANSLATE_NOOP(
        "Options",
        "Clipboard: X11.\n\nCopies made in any program are captured, whichever window has the "
        "focus.")};
inline constexpr UiText WaylandClipboardNote{
    "Options",
    QT_TRANSLATE_NOOP(
        "Options",
        "Clipboard: Wayland, through the compositor's data-control protocol.\n\nCopies made in "
        "any program, Wayland or X11, are captured, whichever window has the focus.")};
inline constexpr UiText XWaylandClipboardNote{
    "Options",
    QT_TRANSLATE_NOOP(
        "Options",
        "Clipboard: X11 through XWayland.\n\nThis Wayland compositor does not let a clipboard "
        "manager follow the clipboard (it offers no data-control protocol). Copies made in X11 "
        "programs are always captured; copies made in Wayland programs only as far as the "
        "compositor passes them on to X11 programs, which is often only while one of Veltrane's "
        "windows has the focus.")};

// These keep one text in every language.
inline constexpr QStringView LanguageLabel = u"Выбор языка:";
inline constexpr QStringView MinimumLabel = u"(min)";
inline constexpr QStringView MaximumLabel = u"(max)";

// The captions of check boxes 1 to 8, in the order of `OptionSwitch`.
inline constexpr std::array<UiText, 8> SwitchCaptions{{
    {"Options", QT_TRANSLATE_NOOP("Options", "Show a pop-up window when the clipboard changes")},
    {"Options", QT_TRANSLATE_NOOP("Options", "Transparency only when the window is not active")},
    {"Options", QT_TRANSLATE_NOOP("Options", "Show tooltips")},
    {"Options", QT_TRANSLATE_NOOP("Options", "Allow automatic updates")},
    {"Options", QT_TRANSLATE_NOOP("Options", "Start automatically when you log in")},
    {"Options", QT_TRANSLATE_NOOP("Options", "Save clipboard history")},
    {"Options",
     QT_TRANSLATE_NOOP("Options", "Move an entry to the end of the list when it is used")},
    {"Options", QT_TRANSLATE_NOOP("Options", "Use a delay when processing a new clipboard")},
}};

inline constexpr UiText TransparencyLabel{
    "Options", QT_TRANSLATE_NOOP("Options", "Transparency of the main window:")};
inline constexpr UiText LimitNote{"Options", QT_TRANSLATE_NOOP("Options", "0 = all")};
inline constexpr UiText FolderLabel{"Options", QT_TRANSLATE_NOOP("Options", "Store data in:")};
// The items of the folder list, in the order of the data-folder modes.
inline constexpr std::array<UiText, 3> FolderItems{{
    {"Options", QT_TRANSLATE_NOOP("Options", "In the program's folder")},
    {"Options", QT_TRANSLATE_NOOP("Options", "In the user's folder")},
    {"Options", QT_TRANSLATE_NOOP("Options", "In another folder...")},
}};

// The labels of hotkeys 1 to 6.
inline constexpr std::array<UiText, 6> HotkeyLabels{{
    {"Options", QT_TRANSLATE_NOOP("Options", "Show the pop-up window")},
    {"Options", QT_TRANSLATE_NOOP("Options", "Clear the clipboard")},
    {"Options", QT_TRANSLATE_NOOP("Options", "Start/stop tracking the clipboard")},
    {"Options", QT_TRANSLATE_NOOP("Options", "Add the current clipboard")},
    {"Options", QT_TRANSLATE_NOOP("Options", "Show the main window")},
    {"Options", QT_TRANSLATE_NOOP("Options", "Fix the layout of the current clipboard")},
}};
inline constexpr UiText RedNote{
    "Options",
    QT_TRANSLATE_NOOP("Options", "If a hotkey is highlighted in red, choose another key")};

// Where the desktop binds the hotkeys itself: the keys it reports under each box, and a note.
inline constexpr UiText DesktopTrigger{"Options", QT_TRANSLATE_NOOP("Options", "Desktop: %1")};
inline constexpr UiText NoDesktopTrigger{"Options",
                                         QT_TRANSLATE_NOOP("Options", "Desktop: no keys yet")};
inline constexpr UiText DesktopNote{
    "Options",
    QT_TRANSLATE_NOOP(
        "Options",
        "The desktop asks you to confirm these keys and may choose others. You can change them in "
        "its keyboard settings.")};
// Where no program may have global hotkeys: the commands to bind in the desktop's own settings.
inline constexpr UiText CommandsNote{
    "Options",
    QT_TRANSLATE_NOOP(
        "Options",
        "This desktop does not let programs set global hotkeys. Bind these commands to keys in its "
        "keyboard settings:")};

inline constexpr UiText OkCaption{"Options", QT_TRANSLATE_NOOP("Options", "OK")};
inline constexpr UiText CancelCaption{"Options", QT_TRANSLATE_NOOP("Options", "Cancel")};
inline constexpr UiText DefaultCaption{"Options", QT_TRANSLATE_NOOP("Options", "Default")};

// A hotkey box without a key.
inline constexpr UiText NoHotkey{"Options", QT_TRANSLATE_NOOP("Options", "None")};

// The refusals of OK.
inline constexpr UiText BadLimit{
    "Options",
    QT_TRANSLATE_NOOP("Options", "The number of history entries to keep must be a whole number.")};
inline constexpr UiText BadFolderPath{
    "Options", QT_TRANSLATE_NOOP(
                   "Options", "The folder to store the data in must be given by its full path.")};
inline constexpr UiText UnusableFolder{
    "Options", QT_TRANSLATE_NOOP("Options", "The data cannot be stored in this folder:")};

} // namespace veltrane::ui::options
