/*
 * Keeps the editor's slot number in step with the table's renumbering; states other than an open
 * slot ignore both kinds of change.
 */
#include "capture/EditedSlot.h"

#include "capture/ClipSlot.h"

namespace veltrane::capture {

EditedSlot EditedSlot::slot(int n)
{
    return n >= 1 && n <= SlotCount ? EditedSlot(State::Slot, n) : EditedSlot();
}

std::optional<int> EditedSlot::number() const
{
    return m_state == State::Slot ? std::optional<int>(m_number) : std::nullopt;
}

void EditedSlot::followRemoval(int n)
{
    if (m_state != State::Slot)
        return;
    // With slot 5 open, removing slot 3 makes it 4, and removing slot 7 changes nothing.
    if (m_number == n)
        *this = leftTable();
    else if (n < m_number)
        --m_number;
}

void EditedSlot::followMoveToNewest(int n, int last)
{
    if (m_state != State::Slot)
        return;
    if (m_number == n)
        m_number = last;
    else if (n < m_number)
        --m_number;
}

} // namespace veltrane::capture
