#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace veltrane::capture {

// The slots are numbered 1 to 12, oldest first.
inline constexpr int SlotCount = 12;

// The two kinds of entry, and no entry.
enum class SlotKind { None, Text, FileList };

// The kind's name in a slot's record file: "CF_TEXT" or "CF_HDROP", empty for no entry.
QStringView storedKindName(SlotKind kind);
// The kind a record file's name stands for; any other text stands for no entry.
SlotKind slotKindNamed(QStringView name);

// One entry of the slot table.
struct ClipSlot {
    SlotKind kind = SlotKind::None;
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
