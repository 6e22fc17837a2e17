#pragma once

#include "capture/ClipSlot.h"

#include <QList>

#include <optional>

namespace veltrane::capture {

// The two slots hold the same entry: same kind, and for file lists the same paths, for texts the
// same text. Time labels are not compared.
bool sameEntry(const ClipSlot& a, const ClipSlot& b);

// The entries of the slots in memory, oldest first: slot 1 is the oldest, slot count() the
// newest. Every slot holds an entry; at most SlotCount do.
class SlotList {
public:
    enum class Added {
        // A slot holds the same entry already; nothing changed.
        AlreadyHeld,
        // The entry became the newest slot.
        Appended,
        // The oldest slot went to make room, then the entry became the newest slot.
        AppendedDroppingOldest,
    };

    int count() const { return static_cast<int>(m_slots.size()); }
    bool isFull() const { return count() == SlotCount; }
    bool holds(int n) const { return n >= 1 && n <= count(); }
    // Slot `n`; an empty slot for a number no slot has.
    const ClipSlot& at(int n) const;
    // The first slot holding the same entry as `entry`.
    std::optional<int> find(const ClipSlot& entry) const;

    // `entry` (text or file list) becomes the newest slot unless a slot holds it already.
    Added add(const ClipSlot& entry);
    // Slot `n` becomes the newest, the newer slots move down by one. False when `n` is the
    // newest or no slot.
    bool moveToNewest(int n);
    // Slot `n` goes and the newer slots close the gap. False when `n` is no slot.
    bool remove(int n);
    // Slot `n` holds `entry` from now on. False when `n` is no slot.
    bool replace(int n, const ClipSlot& entry);
    // The slots, oldest first, as a start finds them.
    void assign(QList<ClipSlot> slots);

private:
    static qsizetype index(int n) { return n - 1; }

    QList<ClipSlot> m_slots;
};

} // namespace veltrane::capture
