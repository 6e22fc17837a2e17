#pragma once

#include "ui/common/Language.h"

namespace veltrane::ui::editor {

// The texts of the slot editor in both languages.
inline constexpr BilingualText TextPageCaption{u"Text", u"Текст"};
inline constexpr BilingualText FilesPageCaption{u"Files", u"Файлы"};

inline constexpr BilingualText AcceptHint{u"Accept changes", u"Принять изменения"};
inline constexpr BilingualText LayoutHint{u"Fix the keyboard layout (Ru <--> En)",
                                          u"Исправление раскладки (Ru <--> En)"};
inline constexpr BilingualText CopyTextHint{u"Copy text to the clipboard",
                                            u"Копировать текст в буфер обмена"};
inline constexpr BilingualText CutTextHint{u"Cut text to the clipboard",
                                           u"Вырезать текст в буфер обмена"};
inline constexpr BilingualText UpperCaseHint{u"Uppercase", u"Верхний регистр"};
inline constexpr BilingualText LowerCaseHint{u"Lowercase", u"Нижний регистр"};
inline constexpr BilingualText SaveHint{u"Save to file", u"Сохранить в файл"};

inline constexpr BilingualText RunHint{u"Run", u"Выполнить"};
inline constexpr BilingualText CopyFilesHint{u"Copy file(s) to the clipboard",
                                             u"Копировать файл(ы) в буфер обмена"};
inline constexpr BilingualText CutFilesHint{u"Cut file(s) to the clipboard",
                                            u"Вырезать файл(ы) в буфер обмена"};
inline constexpr BilingualText MoveFilesHint{u"Move file(s) to ...", u"Переместить файл(ы) в..."};
inline constexpr BilingualText CopyIntoHint{u"Copy file(s) to ...", u"Копировать файл(ы) в..."};
inline constexpr BilingualText DeleteFilesHint{u"Delete file(s)", u"Удалить файл(ы)"};
inline constexpr BilingualText PropertiesHint{u"Properties of the file(s)", u"Свойства файла(ов)"};
inline constexpr BilingualText RenameHint{u"Rename file(s)", u"Переименовать файлы"};

inline constexpr BilingualText PinHint{u"Pin", u"Закрепить"};

inline constexpr BilingualText SaveTitle{u"Save to file", u"Сохранить в файл"};
inline constexpr BilingualText SaveFailed{u"The file could not be saved:",
                                          u"Не удалось сохранить файл:"};
inline constexpr BilingualText ReplaceQuestion{u"The file already exists. Replace it?",
                                               u"Файл уже существует. Заменить его?"};
inline constexpr BilingualText RenameListFailed{
    u"The list of files for renaming could not be written:",
    u"Не удалось записать список файлов для переименования:"};
inline constexpr BilingualText FolderTitle{u"Choose a folder", u"Выберите папку"};

} // namespace veltrane::ui::editor
