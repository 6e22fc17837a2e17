#pragma once

#include "capture/ClipSlot.h"
#include "capture/SlotList.h"
#include "capture/SlotStore.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

namespace veltrane::platform {
class ClipboardView;
}

namespace veltrane::capture {

using Clock = std::function<QDateTime()>;

// The twelve slots, in memory and in their files, kept in step: every change is made to the slot
// list, then written by the slot store, then announced.
class SlotTable : public QObject {
    Q_OBJECT
public:
    // `files` may be null for the real file system; otherwise it must outlive the table.
    explicit SlotTable(QString folder, Clock clock = &QDateTime::currentDateTime,
                       SlotFileOps* files = nullptr, QObject* parent = nullptr);

    // Takes the slots from the folder at start, repaired as the store says.
    void load();

    // Slots 1 to usedCount() are in use.
    int usedCount() const { return m_list.count(); }
    // Slot `n`; an empty slot for a number no slot has.
    const ClipSlot& slot(int n) const { return m_list.at(n); }
    QDateTime now() const { return m_clock(); }
    const SlotStore& store() const { return m_store; }

    // A captured entry (a text or a file list) becomes the newest slot, labelled with the time
    // now, unless a slot holds it already; with twelve slots the oldest goes. The snapshot is
    // taken from `view` (see SlotStore::addNewest). Writes "id" in either case. Returns whether a
    // slot was added.
    bool add(ClipSlot entry, const platform::ClipboardView* view);
    // Moves slot `n` to the newest position, its files along. The newest slot or a number no slot
    // has moves nothing.
    void moveToNewest(int n);
    // Deletes slot `n` with its files; the newer slots close the gap, files along. The "id" file
    // is left as it is: the next load counts the slots again.
    void remove(int n);
    // Slot `n` was edited in place (the editor's accept): it holds `slot`, whose files are
    // written anew (see SlotStore::rewrite). Returns whether every file was written.
    bool rewrite(int n, const ClipSlot& slot, const platform::ClipboardView* view);

Q_SIGNALS:
    // The slots changed: the buttons need repainting.
    void slotsChanged();
    // A new entry took the place of the oldest slot; the others moved down by one.
    void oldestDropped();
    // Slot `n` was deleted; the newer slots moved down by one.
    void slotRemoved(int n);
    // Slot `n` became the newest, slot `newest`; the slots after it moved down by one.
    void slotMovedToNewest(int n, int newest);

private:
    SlotList m_list;
    SlotStore m_store;
    Clock m_clock;
};

} // namespace veltrane::capture
