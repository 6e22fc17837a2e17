/*
 * Keeps the slot entries in a list whose order is their age, so slot numbers are positions plus
 * one and shift with each removal or move. Lookup and duplicate checks go through sameEntry.
 */
#include "capture/SlotList.h"

namespace veltrane::capture {

bool sameEntry(const ClipSlot& a, const ClipSlot& b)
{
    if (a.kind != b.kind)
        return false;
    if (a.kind == SlotKind::FileList)
        return a.files == b.files;
    if (a.kind == SlotKind::Text)
        return a.text == b.text;
    return true;
}

const ClipSlot& SlotList::at(int n) const
{
    // Static, so the reference returned for an unused number stays valid.
    static const ClipSlot none;
    return holds(n) ? m_slots.at(index(n)) : none;
}

std::optional<int> SlotList::find(const ClipSlot& entry) const
{
    for (int n = 1; n <= count(); ++n) {
        if (sameEntry(at(n), entry))
            return n;
    }
    return std::nullopt;
}

SlotList::Added SlotList::add(const ClipSlot& entry)
{
    // A held entry keeps its position; add does not make it the newest.
    if (find(entry))
        return Added::AlreadyHeld;
    const bool dropping = isFull();
    if (dropping)
        m_slots.removeFirst();
    m_slots.append(entry);
    return dropping ? Added::AppendedDroppingOldest : Added::Appended;
}

bool SlotList::moveToNewest(int n)
{
    if (!holds(n) || n == count())
        return false;
    // With A, B, C, moving slot 1 gives B, C, A.
    m_slots.append(m_slots.takeAt(index(n)));
    return true;
}

bool SlotList::remove(int n)
{
    if (!holds(n))
        return false;
    m_slots.removeAt(index(n));
    return true;
}

bool SlotList::replace(int n, const ClipSlot& entry)
{
    if (!holds(n))
        return false;
    m_slots[index(n)] = entry;
    return true;
}

void SlotList::assign(QList<ClipSlot> slots)
{
    m_slots = std::move(slots);
    // The cut is at the end, so the first SlotCount entries stay.
    if (m_slots.size() > SlotCount)
        m_slots.resize(SlotCount);
}

} // namespace veltrane::capture
