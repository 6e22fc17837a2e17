#include "capture/SlotTable.h"

namespace veltrane::capture {

SlotTable::SlotTable(QString folder, Clock clock, SlotFileOps* files, QObject* parent)
    : QObject(parent), m_store(std::move(folder), files), m_clock(std::move(clock))
{}

void SlotTable::load()
{
    m_list.assign(m_store.load());
    Q_EMIT slotsChanged();
}

bool SlotTable::add(ClipSlot entry, const platform::ClipboardView* view)
{
    entry.timeLabel = timeLabel(now());
    const int usedBefore = m_list.count();
    const SlotList::Added added = m_list.add(entry);
    if (added != SlotList::Added::AlreadyHeld)
        m_store.addNewest(entry, view, usedBefore);
    m_store.writeCount(m_list.count());
    if (added == SlotList::Added::AlreadyHeld)
        return false;
    if (added == SlotList::Added::AppendedDroppingOldest)
        Q_EMIT oldestDropped();
    Q_EMIT slotsChanged();
    return true;
}

void SlotTable::moveToNewest(int n)
{
    if (!m_list.moveToNewest(n))
        return;
    m_store.moveToNewest(n, m_list.count());
    Q_EMIT slotMovedToNewest(n, m_list.count());
    Q_EMIT slotsChanged();
}

void SlotTable::remove(int n)
{
    const int usedBefore = m_list.count();
    if (!m_list.remove(n))
        return;
    m_store.remove(n, usedBefore);
    Q_EMIT slotRemoved(n);
    Q_EMIT slotsChanged();
}

bool SlotTable::rewrite(int n, const ClipSlot& slot, const platform::ClipboardView* view)
{
    if (!m_list.replace(n, slot))
        return false;
    const bool written = m_store.rewrite(n, slot, view);
    Q_EMIT slotsChanged();
    return written;
}

} // namespace veltrane::capture
