/*
 * Passes the slot table's change signals on to the edited slot, so its number keeps naming the
 * same entry.
 */
#include "capture/EditedSlotTracker.h"

#include "capture/SlotTable.h"

namespace veltrane::capture {

EditedSlotTracker::EditedSlotTracker(const SlotTable& table, QObject* parent) : QObject(parent)
{
    connect(&table, &SlotTable::oldestDropped, this, [this] {
        // Only this signal is ignored during an editor write; removals and moves are still
        // followed.
        if (!m_editorWriting)
            m_edited.followRemoval(1);
    });
    connect(&table, &SlotTable::slotRemoved, this, [this](int n) { m_edited.followRemoval(n); });
    connect(&table, &SlotTable::slotMovedToNewest, this,
            [this](int n, int newest) { m_edited.followMoveToNewest(n, newest); });
}

} // namespace veltrane::capture
