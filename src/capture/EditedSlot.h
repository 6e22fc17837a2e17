#pragma once

#include <optional>

namespace veltrane::capture {

// What the slot editor has open, as far as the slot table is concerned: one of the slots, a slot
// that has left the table since (its text can still be accepted, as a new entry), or neither
// (nothing, or the clipboard itself).
class EditedSlot {
public:
    constexpr EditedSlot() = default;
    // Slot `n`; a number outside 1 to SlotCount stands for no slot.
    static EditedSlot slot(int n);
    static constexpr EditedSlot leftTable() { return EditedSlot(State::LeftTable, 0); }

    // The open slot's number, while the editor has one of the table's slots open.
    std::optional<int> number() const;
    bool hasLeftTable() const { return m_state == State::LeftTable; }

    // Follows the table when slot `n` is removed: the slots after it move down by one. Dropping
    // the oldest slot to make room is the removal of slot 1.
    void followRemoval(int n);
    // Follows the table when slot `n` moves to `last`: the slots after it move down by one.
    void followMoveToNewest(int n, int last);

    friend bool operator==(const EditedSlot&, const EditedSlot&) = default;

private:
    enum class State { Neither, Slot, LeftTable };

    constexpr EditedSlot(State state, int number) : m_state(state), m_number(number) {}

    State m_state = State::Neither;
    int m_number = 0;
};

} // namespace veltrane::capture
