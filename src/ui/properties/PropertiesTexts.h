#pragma once

#include "ui/common/UiText.h"
#include "ui/properties/PathFacts.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <array>

namespace veltrane::ui::properties::texts {

using ui::UiText;

inline constexpr UiText WindowTitle{"Properties", QT_TRANSLATE_NOOP("Properties", "Properties")};
inline constexpr UiText NameLabel{"Properties", QT_TRANSLATE_NOOP("Properties", "Name")};
inline constexpr UiText KindLabel{"Properties", QT_TRANSLATE_NOOP("Properties", "Kind")};
inline constexpr UiText LocationLabel{"Properties", QT_TRANSLATE_NOOP("Properties", "Location")};
inline constexpr UiText LinkTargetLabel{"Properties", QT_TRANSLATE_NOOP("Properties", "Link to")};
inline constexpr UiText SizeLabel{"Properties", QT_TRANSLATE_NOOP("Properties", "Size")};
inline constexpr UiText ContentsLabel{"Properties", QT_TRANSLATE_NOOP("Properties", "Contents")};
inline constexpr UiText ModifiedLabel{"Properties", QT_TRANSLATE_NOOP("Properties", "Modified")};
inline constexpr UiText PermissionsLabel{"Properties",
                                         QT_TRANSLATE_NOOP("Properties", "Permissions")};
inline constexpr UiText OwnerLabel{"Properties", QT_TRANSLATE_NOOP("Properties", "Owner")};
inline constexpr UiText GroupLabel{"Properties", QT_TRANSLATE_NOOP("Properties", "Group")};
inline constexpr UiText ItemsLabel{"Properties", QT_TRANSLATE_NOOP("Properties", "Items")};
inline constexpr UiText TotalSizeLabel{"Properties", QT_TRANSLATE_NOOP("Properties", "Total size")};
inline constexpr UiText CloseButton{"Properties", QT_TRANSLATE_NOOP("Properties", "Close")};

inline constexpr UiText FileKind{"Properties", QT_TRANSLATE_NOOP("Properties", "File")};
inline constexpr UiText FolderKind{"Properties", QT_TRANSLATE_NOOP("Properties", "Folder")};
inline constexpr UiText LinkKind{"Properties", QT_TRANSLATE_NOOP("Properties", "Link")};
inline constexpr UiText OtherKind{"Properties", QT_TRANSLATE_NOOP("Properties", "Other")};
inline constexpr UiText MissingKind{"Properties", QT_TRANSLATE_NOOP("Properties", "Not found")};

// Sizes and counts; %1 is the number, written as the language writes numbers.
inline constexpr UiText ByteCount{"Properties", QT_TRANSLATE_N_NOOP("Properties", "%1 byte(s)")};
inline constexpr UiText FileCount{"Properties", QT_TRANSLATE_N_NOOP("Properties", "%1 file(s)")};
inline constexpr UiText FolderCount{"Properties",
                                    QT_TRANSLATE_N_NOOP("Properties", "%1 folder(s)")};
// The file count and the folder count of a folder's contents.
inline constexpr UiText ContentsLine{"Properties", QT_TRANSLATE_NOOP("Properties", "%1, %2")};
// The units of a size from one kilobyte on.
inline constexpr std::array<UiText, 5> SizeUnits{{
    {"Properties", QT_TRANSLATE_NOOP("Properties", "KB")},
    {"Properties", QT_TRANSLATE_NOOP("Properties", "MB")},
    {"Properties", QT_TRANSLATE_NOOP("Properties", "GB")},
    {"Properties", QT_TRANSLATE_NOOP("Properties", "TB")},
    {"Properties", QT_TRANSLATE_NOOP("Properties", "PB")},
}};

// Added to a size while its folders are still being counted, or when some could not be read.
inline constexpr UiText CountingNote{"Properties", QT_TRANSLATE_NOOP("Properties", "counting…")};
inline constexpr UiText IncompleteNote{
    "Properties", QT_TRANSLATE_NOOP("Properties", "not all folders could be read")};

QString kindText(PathKind kind);

// "512 bytes", "1 byte"; from 1 KB on "1.5 KB (1,536 bytes)". Russian: "1,5 КБ (1 536 байт)",
// with the plural of "байт" that the number asks for and a no-break space between digit groups.
QString sizeText(qint64 bytes);

// "3 files, 1 folder"; Russian "файлов: 3, папок: 1".
QString contentsText(const FolderTotal& total);

// "rwxr-xr-x (755)"; with set-user-id, set-group-id or sticky bits "rwsr-xr-t (5755)".
QString permissionsText(uint mode);

// Local time, "2024-06-11 14:05:09".
QString timeText(const QDateTime& time);

} // namespace veltrane::ui::properties::texts
