#pragma once

#include "ui/common/Language.h"

#include <array>

namespace veltrane::ui::renamer {

using ui::BilingualText;

// The captions of the renamer window.
namespace texts {
inline constexpr BilingualText Title{u"Rename files by template - Veltrane",
                                     u"Переименование файлов по шаблону - Veltrane"};
inline constexpr BilingualText TemplateGroup{u"Template:", u"Шаблон:"};
inline constexpr BilingualText UseTemplate{u"Rename files by template",
                                           u"Переименовать файлы по шаблону"};
inline constexpr BilingualText TemplateLabel{u"Template:", u"Шаблон:"};
inline constexpr BilingualText InsertLabel{u"Insert data at the cursor position:",
                                           u"Вставить данные в позицию указателя:"};
inline constexpr BilingualText InsertButton{u"◊ Insert data... ◊", u"◊ Вставить данные... ◊"};
inline constexpr BilingualText DecimalCounter{u"Use a decimal counter",
                                              u"Использовать десятичный счетчик"};
inline constexpr BilingualText HexCounter{u"Use a hexadecimal counter",
                                          u"Использовать шестнадцатиричный счетчик"};
inline constexpr BilingualText StartLabel{u"Start with:", u"Начать с:"};
inline constexpr BilingualText DigitsLabel{u"Number of digits:", u"Кол-во разрядов:"};
inline constexpr BilingualText DeleteCharacters{u"Delete characters", u"Удалить символы"};
inline constexpr BilingualText DeleteFromLabel{u"Start at:", u"Начать с:"};
inline constexpr BilingualText DeleteCountLabel{u"Characters to delete:",
                                                u"Удалить всего символов:"};
inline constexpr BilingualText ReplaceGroup{u"Text replacement:", u"Замена текста:"};
inline constexpr BilingualText ReplaceText{u"Find and replace text:", u"Искать и заменять текст:"};
inline constexpr BilingualText FindLabel{u"Find:", u"Найти:"};
inline constexpr BilingualText ReplacementLabel{u"Replace:", u"Заменить:"};
inline constexpr BilingualText CaseSensitive{u"Case sensitive", u"С учетом регистра"};
inline constexpr BilingualText PriorityGroup{u"Priority:", u"Приоритет:"};
inline constexpr BilingualText NameCaseLabel{u"Case of the file name:", u"Регистр имени файла:"};
inline constexpr BilingualText ExtCaseLabel{u"Case of the extension:",
                                            u"Регистр расширения файла:"};
inline constexpr BilingualText ForbiddenLabel{u"Change forbidden characters to:",
                                              u"Запрещенные символы менять на:"};
inline constexpr BilingualText TotalFiles{u"Total files:", u"Всего файлов:"};
inline constexpr BilingualText Preview{u"Preview", u"Предпросмотр"};
inline constexpr BilingualText CancelRenaming{u"Undo renaming", u"Отменить переименование"};
inline constexpr BilingualText Rename{u"Rename", u"Переименовать"};
inline constexpr BilingualText CopyToClipboard{u"Copy the renamed files to the clipboard",
                                               u"Скопировать переименованые файлы в буфер обмена"};
inline constexpr BilingualText CloseAfterRename{u"Close the window after renaming",
                                                u"Закрыть окно после переименовывания"};
// Shown when the hand-over list cannot be read, followed by the system's reason; the window
// then opens with an empty list.
inline constexpr BilingualText ListUnreadable{u"The list of files to rename could not be read: ",
                                              u"Не удалось прочитать список файлов для "
                                              u"переименования: "};

// The items of the three lists, in the order of their values.
inline constexpr std::array<BilingualText, 2> PriorityItems{{
    {u"Template", u"Шаблон"},
    {u"Text replacement", u"Замена текста"},
}};
inline constexpr std::array<BilingualText, 6> NameCaseItems{{
    {u"No change", u"Не изменять"},
    {u"UPPERCASE", u"ВЕРХНИЙ РЕГИСТР"},
    {u"lowercase", u"нижний регистр"},
    {u"Only the first letter capital", u"Только первый символ заглавный"},
    {u"oNLY THE FIRST LETTER SMALL", u"тОЛЬКО ПЕРВЫЙ СИМВОЛ СТРОЧНЫЙ"},
    {u"Every Word Starts With A Capital Letter", u"Каждое Слово Начинается С Заглавного Символа"},
}};
inline constexpr std::array<BilingualText, 3> ExtCaseItems{{
    {u"No change", u"Не изменять"},
    {u"UPPERCASE", u"ВЕРХНИЙ РЕГИСТР"},
    {u"lowercase", u"нижний регистр"},
}};
} // namespace texts

} // namespace veltrane::ui::renamer
