#pragma once

#include "ui/common/Language.h"

#include <QString>
#include <QStringView>

namespace veltrane::ui::mainwindow {

// Tray menu.
inline constexpr BilingualText StartupItem{u"Start at login", u"Автозагрузка"};
inline constexpr BilingualText LanguageMenu{u"Language", u"Язык"};
inline constexpr BilingualText OptionsItem{u"Options...", u"Настройки..."};
inline constexpr BilingualText HistoryItem{u"History", u"История"};
inline constexpr BilingualText AboutItem{u"About", u"О программе"};
inline constexpr BilingualText ExitItem{u"Exit", u"Выход"};
// The language items keep their own names in both languages.
inline constexpr QStringView EnglishItem = u"English";
inline constexpr QStringView RussianItem = u"Русский";

// Hints of the toolbar and the pin; the hide button has none.
inline constexpr BilingualText MenuHint{u"Main menu", u"Главное меню"};
inline constexpr BilingualText ClearHint{u"Clear the clipboard", u"Очистить буфер обмена"};
inline constexpr BilingualText ShowClipboardHint{u"View the current clipboard",
                                                 u"Просмотреть текущий буфер обмена"};
inline constexpr BilingualText StopTrackingHint{u"Stop tracking the clipboard",
                                                u"Остановить слежение за буфером обмена"};
inline constexpr BilingualText StartTrackingHint{u"Start tracking the clipboard",
                                                 u"Запустить слежение за буфером обмена"};
inline constexpr BilingualText AddHint{u"Add the current clipboard",
                                       u"Добавить текущий буфер обмена"};
inline constexpr BilingualText HistoryHint{u"History", u"История"};
inline constexpr BilingualText PinHint{u"Pin (Ctrl+A)", u"Закрепить (Ctrl+A)"};

inline constexpr BilingualText NewVersionLabel{u"New version", u"Новая версия"};
// Shown instead when the desktop has no system tray, with the reason as its hint.
inline constexpr BilingualText NoTrayLabel{u"No system tray", u"Нет системного трея"};
inline constexpr BilingualText NoTrayHint{
    u"The desktop has no system tray, so this window stays open; Exit is in the menu.",
    u"На рабочем столе нет системного трея, поэтому это окно остаётся открытым; выход — в меню."};

// Slot buttons.
inline constexpr BilingualText EmptySlotCaption{u"<<< Empty slot >>>", u"<<< Пустой слот >>>"};
inline constexpr BilingualText TextKindWord{u"text", u"текст"};
inline constexpr BilingualText FilesKindWord{u"files", u"файлы"};

// The tracking button's hint: what a click would do.
QString trackingHint(int language, bool trackingPaused);
// "... text length: N characters".
QString textLengthLine(int language, qsizetype count);
// "... total files: N", for a file slot with more than three files.
QString fileCountLine(int language, qsizetype count);

} // namespace veltrane::ui::mainwindow
