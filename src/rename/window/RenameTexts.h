/*
 * Holds the renamer window's wording as compile-time pairs, the English text first and the Russian
 * second. The constants are `inline`, so every source file that includes them shares one
 * definition. Single captions come first, followed by arrays whose index stands for the value of
 * the chosen item.
 */
#pragma once

#include "ui/common/Language.h"

#include <array>

namespace veltrane::rename {

using ui::BilingualText;

// The captions of the renamer window.
namespace texts {
// The program's name is written into both languages, so a change to it has to be made twice.
inline constexpr BilingualText Title{u"Rename the file from a template - Veltrane",
                                     u"Переименование файлов по шаблону - Veltrane"};
// Has the same wording as `TemplateLabel` but is a constant of its own, so either can be reworded
// alone.
inline constexpr BilingualText TemplateGroup{u"Template:", u"Шаблон:"};
inline constexpr BilingualText UseTemplate{u"Rename files by wildcard",
                                           u"Переименовать файлы по шаблону"};
inline constexpr BilingualText TemplateLabel{u"Template:", u"Шаблон:"};
// `insertTag` does what this describes, except that selected text, if there is any, is replaced
// instead of the caret position being used.
inline constexpr BilingualText InsertLabel{u"Insert data into the position of the pointer:",
                                           u"Вставить данные в позицию указателя:"};
inline constexpr BilingualText InsertButton{u"◊ Insert data ... ◊ ", u"◊ Вставить данные... ◊"};
// This caption and the next name the two counter forms of `counterText`: 26 is "26" in the first
// and "1A" in the second.
inline constexpr BilingualText DecimalCounter{u"Use the decimal counter",
                                              u"Использовать десятичный счетчик"};
inline constexpr BilingualText HexCounter{u"Use hexadecimal counter",
                                          u"Использовать шестнадцатиричный счетчик"};
inline constexpr BilingualText StartLabel{u"Start with:", u"Начать с:"};
// The number is a minimum width: `counterText` pads 7 to "007" for three digits but leaves 1234
// whole.
inline constexpr BilingualText DigitsLabel{u"Number of digits:", u"Кол-во разрядов:"};
inline constexpr BilingualText DeleteCharacters{u"Delete the character", u"Удалить символы"};
// Reads like `StartLabel` but belongs to the deletion of characters, where the position counts
// from 1. Starting with 3 and deleting 2 turns "abcdef" into "abef".
inline constexpr BilingualText DeleteFromLabel{u"Start with:", u"Начать с:"};
inline constexpr BilingualText DeleteCountLabel{u"Delete all characters:",
                                                u"Удалить всего символов:"};
inline constexpr BilingualText ReplaceGroup{u"Replace the text:", u"Замена текста:"};
inline constexpr BilingualText ReplaceText{u"Search and replace text:",
                                           u"Искать и заменять текст:"};
inline constexpr BilingualText FindLabel{u"Find:", u"Найти:"};
inline constexpr BilingualText ReplacementLabel{u"Replace:", u"Заменить:"};
inline constexpr BilingualText CaseSensitive{u"Case sensitive", u"С учетом регистра"};
inline constexpr BilingualText PriorityGroup{u"Priority:", u"Приоритет:"};
inline constexpr BilingualText NameCaseLabel{u"Registry file name:", u"Регистр имени файла:"};
inline constexpr BilingualText ExtCaseLabel{u"Registry file extension:",
                                            u"Регистр расширения файла:"};
inline constexpr BilingualText ForbiddenLabel{u"Illegal characters change to:",
                                              u"Запрещенные символы менять на:"};
inline constexpr BilingualText TotalFiles{u"Total files:", u"Всего файлов:"};
inline constexpr BilingualText Preview{u"Preview", u"Предпросмотр"};
inline constexpr BilingualText CancelRenaming{u"Cancel renaming", u"Отменить переименование"};
inline constexpr BilingualText Rename{u"Rename", u"Переименовать"};
inline constexpr BilingualText CopyToClipboard{u"Copy renaming a file to the clipboard",
                                               u"Скопировать переименованые файлы в буфер обмена"};
inline constexpr BilingualText CloseAfterRename{u"Close window after rename",
                                                u"Закрыть окно после переименовывания"};
// Shown when the hand-over list cannot be read, followed by the system's reason; the window
// then opens with an empty list.
inline constexpr BilingualText ListUnreadable{u"The list of files to rename could not be read: ",
                                              u"Не удалось прочитать список файлов для "
                                              u"переименования: "};

// The items of the three lists, in the order of their values.
inline constexpr std::array<BilingualText, 2> PriorityItems{{
    {u"Template", u"Шаблон"},
    {u"Replacement Text", u"Замена текста"},
}};
// The position is the value, so entries can't be reordered or inserted without changing what a
// stored or compared value means. Most items are written in the letter case they offer, in both
// languages; keep that case when rewording them, since it serves as the example.
inline constexpr std::array<BilingualText, 6> NameCaseItems{{
    {u"No change", u"Не изменять"},
    {u"UPPERCASE", u"ВЕРХНИЙ РЕГИСТР"},
    {u"lowercase", u"нижний регистр"},
    {u"Only the first character title", u"Только первый символ заглавный"},
    {u"oNLY THE FIRST CHARACTER STRING", u"тОЛЬКО ПЕРВЫЙ СИМВОЛ СТРОЧНЫЙ"},
    {u"Every Word Begins With An Uppercase Character",
     u"Каждое Слово Начинается С Заглавного Символа"},
}};
// The entries match the first three of `NameCaseItems` in wording and order, so values 0 to 2 mean
// the same in both lists.
inline constexpr std::array<BilingualText, 3> ExtCaseItems{{
    {u"No change", u"Не изменять"},
    {u"UPPERCASE", u"ВЕРХНИЙ РЕГИСТР"},
    {u"lowercase", u"нижний регистр"},
}};
} // namespace texts

} // namespace veltrane::rename
