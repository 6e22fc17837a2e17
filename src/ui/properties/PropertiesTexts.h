#pragma once

#include "ui/common/Language.h"
#include "ui/properties/PathFacts.h"

#include <QDateTime>
#include <QString>

namespace veltrane::ui::properties::texts {

using ui::BilingualText;

inline constexpr BilingualText WindowTitle{u"Properties", u"Свойства"};
inline constexpr BilingualText NameLabel{u"Name", u"Имя"};
inline constexpr BilingualText KindLabel{u"Kind", u"Тип"};
inline constexpr BilingualText LocationLabel{u"Location", u"Расположение"};
inline constexpr BilingualText LinkTargetLabel{u"Link to", u"Ссылка на"};
inline constexpr BilingualText SizeLabel{u"Size", u"Размер"};
inline constexpr BilingualText ContentsLabel{u"Contents", u"Содержимое"};
inline constexpr BilingualText ModifiedLabel{u"Modified", u"Изменён"};
inline constexpr BilingualText PermissionsLabel{u"Permissions", u"Права"};
inline constexpr BilingualText OwnerLabel{u"Owner", u"Владелец"};
inline constexpr BilingualText GroupLabel{u"Group", u"Группа"};
inline constexpr BilingualText ItemsLabel{u"Items", u"Объектов"};
inline constexpr BilingualText TotalSizeLabel{u"Total size", u"Общий размер"};
inline constexpr BilingualText CloseButton{u"Close", u"Закрыть"};

inline constexpr BilingualText FileKind{u"File", u"Файл"};
inline constexpr BilingualText FolderKind{u"Folder", u"Папка"};
inline constexpr BilingualText LinkKind{u"Link", u"Ссылка"};
inline constexpr BilingualText OtherKind{u"Other", u"Другое"};
inline constexpr BilingualText MissingKind{u"Not found", u"Не найден"};

// Added to a size while its folders are still being counted, or when some could not be read.
inline constexpr BilingualText CountingNote{u"counting…", u"подсчёт…"};
inline constexpr BilingualText IncompleteNote{u"not all folders could be read",
                                              u"не все папки удалось прочитать"};

QString kindText(PathKind kind, int language);

// "512 bytes", "1 byte"; from 1 KB on "1.5 KB (1,536 bytes)". Russian: "1,5 КБ (1 536 байт)",
// with the plural of "байт" that the number asks for and a no-break space between digit groups.
QString sizeText(qint64 bytes, int language);

// "3 files, 1 folder"; Russian "файлов: 3, папок: 1".
QString contentsText(const FolderTotal& total, int language);

// "rwxr-xr-x (755)"; with set-user-id, set-group-id or sticky bits "rwsr-xr-t (5755)".
QString permissionsText(uint mode);

// Local time, "2024-06-11 14:05:09".
QString timeText(const QDateTime& time);

} // namespace veltrane::ui::properties::texts
