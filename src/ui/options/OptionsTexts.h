#pragma once

#include "ui/common/Language.h"

#include <QStringView>

#include <array>

namespace veltrane::ui::options {

// The texts of the options dialog in both languages.
// The window's title, before the program's name and version.
inline constexpr BilingualText WindowTitle{u"Options - ", u"Настройки - "};
inline constexpr BilingualText MainPageCaption{u"General", u"Основные"};
inline constexpr BilingualText HotkeysPageCaption{u"Global hotkeys", u"Глобальные горячие клавиши"};
inline constexpr BilingualText SystemPageCaption{u"System", u"Система"};

// Which clipboard the program watches, and what that means for the user's copies.
inline constexpr BilingualText X11ClipboardNote{
    u"Clipboard: X11.\n\nCopies made in any program are captured, whichever window has the "
    u"focus.",
    u"Буфер обмена: X11.\n\nКопирование в любой программе сохраняется, в каком бы окне ни был "
    u"фокус."};
inline constexpr BilingualText WaylandClipboardNote{
    u"Clipboard: Wayland, through the compositor's data-control protocol.\n\nCopies made in "
    u"any program, Wayland or X11, are captured, whichever window has the focus.",
    u"Буфер обмена: Wayland, через протокол управления буфером обмена композитора.\n\n"
    u"Копирование в любой программе, Wayland или X11, сохраняется, в каком бы окне ни был "
    u"фокус."};
inline constexpr BilingualText XWaylandClipboardNote{
    u"Clipboard: X11 through XWayland.\n\nThis Wayland compositor does not let a clipboard "
    u"manager follow the clipboard (it offers no data-control protocol). Copies made in X11 "
    u"programs are always captured; copies made in Wayland programs only as far as the "
    u"compositor passes them on to X11 programs, which is often only while one of Veltrane's "
    u"windows has the focus.",
    u"Буфер обмена: X11 через XWayland.\n\nЭтот композитор Wayland не даёт менеджеру буфера "
    u"обмена следить за буфером (он не поддерживает протокол управления буфером обмена). "
    u"Копирование в программах X11 сохраняется всегда, а в программах Wayland — лишь настолько, "
    u"насколько композитор передаёт его программам X11, часто только пока одно из окон Veltrane "
    u"в фокусе."};

// These keep one text in both languages.
inline constexpr QStringView LanguageLabel = u"Выбор языка:";
inline constexpr QStringView MinimumLabel = u"(min)";
inline constexpr QStringView MaximumLabel = u"(max)";
inline constexpr std::array<QStringView, 2> LanguageItems{u"English", u"Русский"};

// The captions of check boxes 1 to 8, in the order of `OptionSwitch`.
inline constexpr std::array<BilingualText, 8> SwitchCaptions{{
    {u"Show a pop-up window when the clipboard changes",
     u"Показывать всплывающее окно при изменении буфера обмена"},
    {u"Transparency only when the window is not active",
     u"Прозрачность только когда окно не активно"},
    {u"Show tooltips", u"Включить подсказки"},
    {u"Allow automatic updates", u"Разрешить автоматическое обновление"},
    {u"Start automatically when you log in", u"Автоматическая загрузка при входе в систему"},
    {u"Save clipboard history", u"Сохранять историю буферов обмена"},
    {u"Move an entry to the end of the list when it is used",
     u"Перемещать буфер обмена в конец списка при его использовании"},
    {u"Use a delay when processing a new clipboard",
     u"Использовать задержку при обработке нового буфера обмена"},
}};

inline constexpr BilingualText TransparencyLabel{u"Transparency of the main window:",
                                                 u"Прозрачность главного окна:"};
inline constexpr BilingualText LimitNote{u"0 = all", u"0 = все"};
inline constexpr BilingualText FolderLabel{u"Store data in:", u"Хранить данные в:"};
// The items of the folder list, in the order of the data-folder modes.
inline constexpr std::array<BilingualText, 3> FolderItems{{
    {u"In the program's folder", u"В папке с программой"},
    {u"In the user's folder", u"В папке пользователя"},
    {u"In another folder...", u"В другой папке..."},
}};

// The labels of hotkeys 1 to 6.
inline constexpr std::array<BilingualText, 6> HotkeyLabels{{
    {u"Show the pop-up window", u"Показать всплывающее окно"},
    {u"Clear the clipboard", u"Очистить буфер обмена"},
    {u"Start/stop tracking the clipboard", u"Запустить/остановить слежение за буфером обмена"},
    {u"Add the current clipboard", u"Добавить текущий буфер обмена"},
    {u"Show the main window", u"Показать главное окно"},
    {u"Fix the layout of the current clipboard", u"Исправить раскладку текущего буфера обмена"},
}};
inline constexpr BilingualText RedNote{
    u"If a hotkey is highlighted in red, choose another key",
    u"Если горячая клавиша подсвечена красным, необходимо её перенастроить"};

// Where the desktop binds the hotkeys itself: the keys it reports under each box, and a note.
inline constexpr BilingualText DesktopTrigger{u"Desktop: %1", u"В системе: %1"};
inline constexpr BilingualText NoDesktopTrigger{u"Desktop: no keys yet",
                                                u"В системе: клавиши пока не назначены"};
inline constexpr BilingualText DesktopNote{
    u"The desktop asks you to confirm these keys and may choose others. You can change them in "
    u"its keyboard settings.",
    u"Рабочий стол попросит подтвердить эти клавиши и может выбрать другие. Изменить их можно в "
    u"его настройках клавиатуры."};
// Where no program may have global hotkeys: the commands to bind in the desktop's own settings.
inline constexpr BilingualText CommandsNote{
    u"This desktop does not let programs set global hotkeys. Bind these commands to keys in its "
    u"keyboard settings:",
    u"Этот рабочий стол не даёт программам назначать глобальные горячие клавиши. Назначьте "
    u"клавиши этим командам в его настройках клавиатуры:"};

inline constexpr BilingualText OkCaption{u"OK", u"Ок"};
inline constexpr BilingualText CancelCaption{u"Cancel", u"Отмена"};
inline constexpr BilingualText DefaultCaption{u"Default", u"По умолчанию"};

// A hotkey box without a key.
inline constexpr BilingualText NoHotkey{u"None", u"Нет"};

// The refusals of OK.
inline constexpr BilingualText BadLimit{
    u"The number of history entries to keep must be a whole number.",
    u"Число сохраняемых записей истории должно быть целым числом."};
inline constexpr BilingualText BadFolderPath{
    u"The folder to store the data in must be given by its full path.",
    u"Папку для хранения данных нужно указать полным путём."};
inline constexpr BilingualText UnusableFolder{u"The data cannot be stored in this folder:",
                                              u"В этой папке нельзя хранить данные:"};

} // namespace veltrane::ui::options
