#pragma once

#include "capture/ClipSlot.h"

#include <QList>
#include <QString>

#include <memory>

namespace veltrane::platform {
class ClipboardView;
}

namespace veltrane::capture {

// The file changes the store makes in its folder. Replaceable, so tests can stop after any step.
class SlotFileOps {
public:
    virtual ~SlotFileOps() = default;
    // Renames `from` to `to` in one step, replacing a file of that name.
    virtual bool rename(const QString& from, const QString& to);
    virtual bool remove(const QString& path);
};

// The slots' files in the data folder: "cp." + N (the clipboard snapshot), "cp.r." + N (the
// record) and "cp.sl." + N (the file list) for slot N, plus "id" (the count). Two more numbers
// hold an entry on its way: 0 a new entry until it becomes the newest slot, 14 a slot while it
// moves to the end. Every change is ordered so that a start after a crash at any step finds every
// slot whole (see load()).
class SlotStore {
public:
    static constexpr int NewEntryNumber = 0;
    static constexpr int MovingSlotNumber = 14;

    // `files` may be null for the real file system; otherwise it must outlive the store.
    explicit SlotStore(QString folder, SlotFileOps* files = nullptr);
    ~SlotStore();
    SlotStore(const SlotStore&) = delete;
    SlotStore& operator=(const SlotStore&) = delete;

    // The slots the folder holds, oldest first, after the repairs a start makes (see the .cpp).
    QList<ClipSlot> load();

    // `entry` becomes slot `usedBefore` + 1, or slot 12 after the oldest of twelve went: its files
    // are written under the new entry's number first, then moved. The snapshot comes from `view`;
    // when that yields nothing (or `view` is null), from the entry itself, so a slot never lacks
    // one.
    void addNewest(const ClipSlot& entry, const platform::ClipboardView* view, int usedBefore);
    // Slot `n` of `used` moves to the newest position, the newer slots down by one.
    void moveToNewest(int n, int used);
    // Slot `n` of `used` goes, the newer slots close the gap.
    void remove(int n, int used);
    // Slot `n` now holds `slot`: its record files and its snapshot are written anew, the snapshot
    // as for addNewest. Each file is replaced in one step. Returns whether every file was written.
    bool rewrite(int n, const ClipSlot& slot, const platform::ClipboardView* view);
    // The count file.
    void writeCount(int used);

    QString snapshotPath(int n) const;
    QString recordPath(int n) const;
    QString listPath(int n) const;
    QString idFilePath() const;

private:
    friend class StartRepair;

    bool writeRecordFiles(int n, const ClipSlot& slot);
    bool writeEntryFiles(int n, const ClipSlot& slot, const platform::ClipboardView* view);
    void makeNewest(int from, int used);
    void moveFiles(int from, int to);
    void deleteFiles(int n);
    void removeFile(const QString& path);
    void removeUnfinishedWrites() const;

    QString m_folder;
    std::unique_ptr<SlotFileOps> m_ownFiles;
    SlotFileOps* m_files;
};

} // namespace veltrane::capture
