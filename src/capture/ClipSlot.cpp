/*
 * Maps slot kinds to the names stored in record files and back, and formats the time label of an
 * entry.
 */
#include "capture/ClipSlot.h"

using namespace Qt::StringLiterals;

namespace veltrane::capture {
namespace {

constexpr QStringView TextName = u"CF_TEXT";
constexpr QStringView FileListName = u"CF_HDROP";

} // namespace

QStringView storedKindName(SlotKind kind)
{
    switch (kind) {
    case SlotKind::Text:
        return TextName;
    case SlotKind::FileList:
        return FileListName;
    case SlotKind::None:
        break;
    }
    return {};
}

SlotKind slotKindNamed(QStringView name)
{
    // The comparison is exact and case-sensitive, so "cf_text" gives no entry.
    if (name == TextName)
        return SlotKind::Text;
    if (name == FileListName)
        return SlotKind::FileList;
    return SlotKind::None;
}

QString timeLabel(const QDateTime& when)
{
    // Five past nine in the morning gives "(09:05) ".
    return u'(' + when.time().toString(u"HH:mm"_s) + u") "_s;
}

} // namespace veltrane::capture
