#pragma once

#include "ui/common/UiText.h"

#include <QString>
#include <QStringView>

namespace veltrane::ui::mainwindow {

// Tray menu.
inline constexpr UiText StartupItem{"MainWindow",
                                    QT_TRANSLATE_NOOP("MainWindow", "Start at login")};
inline constexpr UiText LanguageMenu{"MainWindow", QT_TRANSLATE_NOOP("MainWindow", "Language")};
inline constexpr UiText OptionsItem{"MainWindow", QT_TRANSLATE_NOOP("MainWindow", "Options...")};
inline constexpr UiText HistoryItem{"MainWindow", QT_TRANSLATE_NOOP("MainWindow", "History")};
inline constexpr UiText AboutItem{"MainWindow", QT_TRANSLATE_NOOP("MainWindow", "About")};
inline constexpr UiText ExitItem{"MainWindow", QT_TRANSLATE_NOOP("MainWindow", "Exit")};
// The language items keep their own names in every language (ui::InterfaceLanguages).

// Hints of the toolbar and the pin; the hide button has none.
inline constexpr UiText MenuHint{"MainWindow", QT_TRANSLATE_NOOP("MainWindow", "Main menu")};
inline constexpr UiText ClearHint{"MainWindow",
                                  QT_TRANSLATE_NOOP("MainWindow", "Clear the clipboard")};
inline constexpr UiText ShowClipboardHint{
    "MainWindow", QT_TRANSLATE_NOOP("MainWindow", "View the current clipboard")};
inline constexpr UiText StopTrackingHint{
    "MainWindow", QT_TRANSLATE_NOOP("MainWindow", "Stop tracking the clipboard")};
inline constexpr UiText StartTrackingHint{
    "MainWindow", QT_TRANSLATE_NOOP("MainWindow", "Start tracking the clipboard")};
inline constexpr UiText AddHint{"MainWindow",
                                QT_TRANSLATE_NOOP("MainWindow", "Add the current clipboard")};
inline constexpr UiText HistoryHint{"MainWindow", QT_TRANSLATE_NOOP("MainWindow", "History")};
inline constexpr UiText PinHint{"MainWindow", QT_TRANSLATE_NOOP("MainWindow", "Pin (Ctrl+A)")};

inline constexpr UiText NewVersionLabel{"MainWindow",
                                        QT_TRANSLATE_NOOP("MainWindow", "New version")};
// Shown instead when the desktop has no system tray, with the reason as its hint.
inline constexpr UiText NoTrayLabel{"MainWindow",
                                    QT_TRANSLATE_NOOP("MainWindow", "No system tray")};
inline constexpr UiText NoTrayHint{
    "MainWindow",
    QT_TRANSLATE_NOOP(
        "MainWindow",
        "The desktop has no system tray, so this window stays open; Exit is in the menu.")};

// Slot buttons.
inline constexpr UiText EmptySlotCaption{"MainWindow",
                                         QT_TRANSLATE_NOOP("MainWindow", "<<< Empty slot >>>")};
inline constexpr UiText TextKindWord{"MainWindow", QT_TRANSLATE_NOOP("MainWindow", "text")};
inline constexpr UiText FilesKindWord{"MainWindow", QT_TRANSLATE_NOOP("MainWindow", "files")};

// The tracking button's hint: what a click would do.
QString trackingHint(bool trackingPaused);
// "... text length: N characters".
QString textLengthLine(qsizetype count);
// "... total files: N", for a file slot with more than three files.
QString fileCountLine(qsizetype count);

} // namespace veltrane::ui::mainwindow
