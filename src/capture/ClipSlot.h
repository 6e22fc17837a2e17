#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace veltrane::capture {

// Slots 1 to 12 hold entries; record 0 is the current entry, 13 the scratch entry, 14 the spare.
inline constexpr int SlotCount = 12;

// The two kinds of entry; an empty `kind` means no entry.
inline constexpr QStringView KindText = u"CF_TEXT";
inline constexpr QStringView KindFileList = u"CF_HDROP";

// One record of the slot table.
struct ClipSlot {
    // KindText, KindFileList or empty.
    QString kind;
    // Full paths of the files; meaningful only for a file list.
    QStringList files;
    // Local time of the entry as "(hh:mm) ".
    QString timeLabel;
    // The clipboard text; a file-list entry can carry one too.
    QString text;
};

// "(hh:mm) ": 24-hour time, two digits each, with a trailing blank.
QString timeLabel(const QDateTime& when);

} // namespace veltrane::capture
