#include "capture/SlotStore.h"

#include "app/StateFile.h"
#include "capture/SlotFiles.h"
#include "capture/SlotList.h"
#include "capture/SnapshotFile.h"
#include "platform/ClipboardEncoding.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <array>
#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;

namespace veltrane::capture {
namespace {

// Record and list files are read whole; a larger one counts as unreadable.
constexpr qint64 MaxTextFileSize = qint64{1} << 30;
constexpr qint64 MaxIdFileSize = 4096;

bool exists(const QString& path)
{
    return QFileInfo::exists(path);
}

// The snapshot a slot gets when the clipboard cannot give one: its text or its file list alone.
SnapshotRecords minimalSnapshot(const ClipSlot& slot)
{
    if (slot.kind == SlotKind::FileList)
        return {{platform::format::FileList, platform::encodeFileList(slot.files)}};
    if (slot.kind == SlotKind::Text)
        return {{platform::format::UnicodeText, platform::encodeUnicodeText(slot.text)}};
    return {};
}

} // namespace

bool SlotFileOps::rename(const QString& from, const QString& to)
{
    // rename(2) replaces the target in one step; QFile::rename refuses to replace.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool SlotFileOps::remove(const QString& path)
{
    return QFile::remove(path);
}

// The repairs of a start, over the records of every number the folder may hold: the slots, the
// new entry's and the moving slot's. Load follows the stored order of the slots, with repairs so
// that no slot is lost and slot n always matches "cp." + n:
// - the count of "id" (brought into 0..12) is raised to the highest slot that has any file, so
//   no slot behind a missing file vanishes;
// - a slot move cut short by a crash (a record whose snapshot or list is still under another
//   number that has no record) is completed;
// - a slot without a snapshot gets one made from its record;
// - slots without an entry are dropped with their files and the others close up, files along;
// - a slot parked under the moving slot's number by an interrupted move to the end becomes the
//   newest slot;
// - so does a new entry whose add was cut short;
// - the temporary files of writes cut short are removed.
class StartRepair {
public:
    explicit StartRepair(SlotStore& store) : m_store(store) {}

    QList<ClipSlot> run()
    {
        m_store.removeUnfinishedWrites();
        if (const auto id = app::readStateFile(m_store.idFilePath(), MaxIdFileSize))
            m_used = decodeIdFile(*id);
        for (int n = SlotCount; n > m_used; --n) {
            if (exists(m_store.snapshotPath(n)) || exists(m_store.recordPath(n)) ||
                exists(m_store.listPath(n))) {
                m_used = n;
                break;
            }
        }

        for (const int n : storedNumbers())
            loadRecord(n);
        reuniteInterruptedMove();
        for (const int n : storedNumbers()) {
            if (record(n).kind != SlotKind::None && !exists(m_store.snapshotPath(n)))
                writeSnapshotFile(m_store.snapshotPath(n), minimalSnapshot(record(n)));
        }
        compact();
        recoverMovingSlot();
        adoptInterruptedAdd();
        return {m_records.begin() + 1, m_records.begin() + 1 + m_used};
    }

private:
    static constexpr int NewEntry = SlotStore::NewEntryNumber;
    static constexpr int MovingSlot = SlotStore::MovingSlotNumber;

    ClipSlot& record(int n) { return m_records.at(static_cast<std::size_t>(n)); }

    // The records that have files at start: the slots in use and the moving slot.
    QList<int> storedNumbers() const
    {
        QList<int> numbers;
        for (int n = 1; n <= m_used; ++n)
            numbers.append(n);
        numbers.append(MovingSlot);
        return numbers;
    }

    void loadRecord(int n)
    {
        ClipSlot& slot = record(n);
        slot = {};
        if (const auto bytes = app::readStateFile(m_store.recordPath(n), MaxTextFileSize))
            slot = decodeSlotRecord(*bytes);
        if (slot.kind != SlotKind::FileList)
            return;
        if (const auto bytes = app::readStateFile(m_store.listPath(n), MaxTextFileSize))
            slot.files = decodeSlotList(*bytes);
    }

    // A crash in the middle of moving one slot's three files leaves one number with the record
    // but not all of its files, and one number with the rest but no record. Exactly one of each:
    // the rest joins the record. The new entry's files count as a rest too, since they become the
    // newest slot by the same kind of move.
    void reuniteInterruptedMove()
    {
        int lacking = 0;
        int leftover = 0;
        int lackingCount = 0;
        int leftoverCount = 0;
        for (const int n : QList<int>{NewEntry} + storedNumbers()) {
            const ClipSlot& slot = record(n);
            const bool hasRecord =
                n == NewEntry ? exists(m_store.recordPath(n)) : slot.kind != SlotKind::None;
            const bool snapshot = exists(m_store.snapshotPath(n));
            const bool list = exists(m_store.listPath(n));
            if (n != NewEntry && hasRecord &&
                (!snapshot || (slot.kind == SlotKind::FileList && !list))) {
                lacking = n;
                ++lackingCount;
            } else if (!hasRecord && (snapshot || list)) {
                leftover = n;
                ++leftoverCount;
            }
        }
        if (lackingCount != 1 || leftoverCount != 1)
            return;
        if (!exists(m_store.snapshotPath(lacking)) && exists(m_store.snapshotPath(leftover)))
            m_store.m_files->rename(m_store.snapshotPath(leftover), m_store.snapshotPath(lacking));
        if (record(lacking).kind == SlotKind::FileList && !exists(m_store.listPath(lacking)) &&
            exists(m_store.listPath(leftover))) {
            m_store.m_files->rename(m_store.listPath(leftover), m_store.listPath(lacking));
            loadRecord(lacking);
        }
    }

    // Drops every slot without an entry, deleting its files, and closes the gaps.
    void compact()
    {
        for (int n = 1; n <= m_used; ++n) {
            if (record(n).kind == SlotKind::None)
                m_store.deleteFiles(n);
        }
        int kept = 0;
        for (int n = 1; n <= m_used; ++n) {
            if (record(n).kind == SlotKind::None)
                continue;
            ++kept;
            if (kept == n)
                continue;
            record(kept) = record(n);
            m_store.moveFiles(n, kept);
            record(n) = {};
        }
        for (int n = kept + 1; n <= SlotCount; ++n)
            record(n) = {};
        m_used = kept;
    }

    void recoverMovingSlot()
    {
        if (record(MovingSlot).kind != SlotKind::None && m_used < SlotCount) {
            ++m_used;
            record(m_used) = record(MovingSlot);
            m_store.moveFiles(MovingSlot, m_used);
        } else {
            m_store.deleteFiles(MovingSlot);
        }
        record(MovingSlot) = {};
    }

    // The new entry's snapshot exists only from the moment a new entry is written until it moves
    // into its slot. Found whole at start, beside its record, it is an add cut short, perhaps in
    // the middle of making room: it becomes the newest slot as it was about to. Anything else
    // under that name is a leftover that must not pass for a later entry's snapshot.
    void adoptInterruptedAdd()
    {
        // A record alone may be left there by an older version, and may be a long text: it is read
        // only when the snapshot is there too.
        if (!exists(m_store.snapshotPath(NewEntry)))
            return;
        loadRecord(NewEntry);
        const ClipSlot& entry = record(NewEntry);
        const bool whole = entry.kind != SlotKind::None &&
                           (entry.kind != SlotKind::FileList || exists(m_store.listPath(NewEntry)));
        if (whole && !isHeld(entry)) {
            m_store.makeNewest(NewEntry, m_used);
            if (m_used == SlotCount)
                std::move(m_records.begin() + 2, m_records.begin() + 1 + SlotCount,
                          m_records.begin() + 1);
            else
                ++m_used;
            record(m_used) = entry;
        } else {
            m_store.removeFile(m_store.snapshotPath(NewEntry));
        }
        record(NewEntry) = {};
    }

    bool isHeld(const ClipSlot& entry)
    {
        for (int n = 1; n <= m_used; ++n) {
            if (sameEntry(record(n), entry))
                return true;
        }
        return false;
    }

    SlotStore& m_store;
    std::array<ClipSlot, MovingSlot + 1> m_records;
    int m_used = 0;
};

SlotStore::SlotStore(QString folder, SlotFileOps* files)
    : m_folder(std::move(folder)), m_ownFiles(files ? nullptr : std::make_unique<SlotFileOps>()),
      m_files(files ? files : m_ownFiles.get())
{}

SlotStore::~SlotStore() = default;

QString SlotStore::snapshotPath(int n) const
{
    return m_folder + u"/cp."_s + QString::number(n);
}

QString SlotStore::recordPath(int n) const
{
    return m_folder + u"/cp.r."_s + QString::number(n);
}

QString SlotStore::listPath(int n) const
{
    return m_folder + u"/cp.sl."_s + QString::number(n);
}

QString SlotStore::idFilePath() const
{
    return m_folder + u"/id"_s;
}

QList<ClipSlot> SlotStore::load()
{
    return StartRepair(*this).run();
}

void SlotStore::removeUnfinishedWrites() const
{
    QSet<QString> names{QFileInfo(idFilePath()).fileName()};
    for (int n = NewEntryNumber; n <= MovingSlotNumber; ++n) {
        for (const QString& path : {snapshotPath(n), recordPath(n), listPath(n)})
            names.insert(QFileInfo(path).fileName());
    }
    app::removeUnfinishedReplacements(m_folder, names);
}

void SlotStore::addNewest(const ClipSlot& entry, const platform::ClipboardView* view,
                          int usedBefore)
{
    writeEntryFiles(NewEntryNumber, entry, view);
    makeNewest(NewEntryNumber, usedBefore);
}

// The files under number `from` become the newest of `used` slots; with every slot in use, the
// oldest slot's files go first and the others move down.
void SlotStore::makeNewest(int from, int used)
{
    if (used == SlotCount) {
        deleteFiles(1);
        for (int n = 2; n <= SlotCount; ++n)
            moveFiles(n, n - 1);
        --used;
    }
    moveFiles(from, used + 1);
}

void SlotStore::moveToNewest(int n, int used)
{
    moveFiles(n, MovingSlotNumber);
    for (int r = n; r < used; ++r)
        moveFiles(r + 1, r);
    moveFiles(MovingSlotNumber, used);
}

void SlotStore::remove(int n, int used)
{
    deleteFiles(n);
    for (int i = n; i < used; ++i) {
        moveFiles(i + 1, i);
        deleteFiles(i + 1);
    }
}

bool SlotStore::rewrite(int n, const ClipSlot& slot, const platform::ClipboardView* view)
{
    return writeEntryFiles(n, slot, view);
}

void SlotStore::writeCount(int used)
{
    app::writeStateFile(idFilePath(), encodeIdFile(used), app::Durability::CrashSafe);
}

bool SlotStore::writeRecordFiles(int n, const ClipSlot& slot)
{
    bool written = true;
    if (slot.kind == SlotKind::FileList)
        written = app::writeStateFile(listPath(n), encodeSlotList(slot.files),
                                      app::Durability::CrashSafe);
    else
        removeFile(listPath(n));
    return app::writeStateFile(recordPath(n), encodeSlotRecord(slot), app::Durability::CrashSafe) &&
           written;
}

// Record files and snapshot of an entry. The snapshot comes from the view; when that yields no
// format, from the entry. A snapshot that cannot be written is removed, so an older one never
// passes for this entry's.
bool SlotStore::writeEntryFiles(int n, const ClipSlot& slot, const platform::ClipboardView* view)
{
    const bool recordWritten = writeRecordFiles(n, slot);
    std::optional<SnapshotRecords> snapshot;
    if (view)
        snapshot = snapshotOf(*view);
    if (!snapshot || snapshot->isEmpty())
        snapshot = minimalSnapshot(slot);
    if (writeSnapshotFile(snapshotPath(n), *snapshot))
        return recordWritten;
    removeFile(snapshotPath(n));
    return false;
}

// Each of the three files is renamed over its new name in one step; when the file is missing,
// the one under the new name goes, so no stale file stays behind. The record goes first: a move
// cut short leaves the record at its new number and the rest at the old one, which the next start
// reunites, also when the old one is the new entry's.
void SlotStore::moveFiles(int from, int to)
{
    using PathOf = QString (SlotStore::*)(int) const;
    for (const PathOf pathOf :
         {&SlotStore::recordPath, &SlotStore::snapshotPath, &SlotStore::listPath}) {
        const QString source = (this->*pathOf)(from);
        const QString target = (this->*pathOf)(to);
        if (exists(source))
            m_files->rename(source, target);
        else
            removeFile(target);
    }
}

// The record goes first: a deletion cut short leaves no half slot that loads as an entry.
void SlotStore::deleteFiles(int n)
{
    removeFile(recordPath(n));
    removeFile(snapshotPath(n));
    removeFile(listPath(n));
}

void SlotStore::removeFile(const QString& path)
{
    if (exists(path))
        m_files->remove(path);
}

} // namespace veltrane::capture
