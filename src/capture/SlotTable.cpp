#include "capture/SlotTable.h"

#include "app/StateFile.h"
#include "capture/SlotFiles.h"
#include "capture/SnapshotFile.h"
#include "platform/ClipboardEncoding.h"

#include <QFile>
#include <QFileInfo>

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

SlotTable::SlotTable(QString folder, EditorLink& editor, Clock clock, SlotFileOps* files,
                     QObject* parent)
    : QObject(parent), m_folder(std::move(folder)), m_editor(editor), m_clock(std::move(clock)),
      m_ownFiles(files ? nullptr : std::make_unique<SlotFileOps>()),
      m_files(files ? files : m_ownFiles.get())
{}

SlotTable::~SlotTable() = default;

QString SlotTable::snapshotPath(int n) const
{
    return m_folder + u"/cp."_s + QString::number(n);
}

QString SlotTable::recordPath(int n) const
{
    return m_folder + u"/cp.r."_s + QString::number(n);
}

QString SlotTable::listPath(int n) const
{
    return m_folder + u"/cp.sl."_s + QString::number(n);
}

QString SlotTable::idFilePath() const
{
    return m_folder + u"/id"_s;
}

// Load follows the stored order of the slots, with repairs so that no slot is lost and button n
// always matches "cp." + n:
// - the count of "id" (brought into 0..12) is raised to the highest slot that has any file, so
//   no slot behind a missing file vanishes;
// - a slot move cut short by a crash (a record whose snapshot or list is still under another
//   number that has no record) is completed;
// - a slot without a snapshot gets one made from its record;
// - slots without an entry are dropped with their files and the others close up, files along;
// - a slot parked as the spare entry by an interrupted move to the end becomes the newest slot;
// - so does a captured entry whose add was cut short;
// - the temporary files of writes cut short are removed.
void SlotTable::load()
{
    removeUnfinishedWrites();
    m_records = {};
    m_usedCount = 0;
    if (const auto id = app::readStateFile(idFilePath(), MaxIdFileSize))
        m_usedCount = decodeIdFile(*id);
    for (int n = SlotCount; n > m_usedCount; --n) {
        if (exists(snapshotPath(n)) || exists(recordPath(n)) || exists(listPath(n))) {
            m_usedCount = n;
            break;
        }
    }

    for (const int n : storedNumbers())
        loadRecord(n);
    reuniteInterruptedMove();
    for (const int n : storedNumbers()) {
        if (record(n).kind != SlotKind::None && !exists(snapshotPath(n)))
            writeSnapshotFile(snapshotPath(n), minimalSnapshot(record(n)));
    }
    compact();
    recoverSpare();
    adoptInterruptedCapture();
    Q_EMIT slotsChanged();
}

void SlotTable::removeUnfinishedWrites() const
{
    QSet<QString> names{QFileInfo(idFilePath()).fileName()};
    for (int n = 0; n < RecordCount; ++n) {
        for (const QString& path : {snapshotPath(n), recordPath(n), listPath(n)})
            names.insert(QFileInfo(path).fileName());
    }
    app::removeUnfinishedReplacements(m_folder, names);
}

// The records that have files at start: the slots in use and the spare entry.
QList<int> SlotTable::storedNumbers() const
{
    QList<int> numbers;
    for (int n = 1; n <= m_usedCount; ++n)
        numbers.append(n);
    numbers.append(SpareEntry);
    return numbers;
}

void SlotTable::loadRecord(int n)
{
    ClipSlot& slot = record(n);
    slot = {};
    if (const auto bytes = app::readStateFile(recordPath(n), MaxTextFileSize))
        slot = decodeSlotRecord(*bytes);
    if (slot.kind != SlotKind::FileList)
        return;
    if (const auto bytes = app::readStateFile(listPath(n), MaxTextFileSize))
        slot.files = decodeSlotList(*bytes);
}

// A crash in the middle of moving one slot's three files leaves one number with the record but
// not all of its files, and one number with the rest but no record. Exactly one of each: the
// rest joins the record. The current entry's files count as a rest too, since they become the
// newest slot by the same kind of move.
void SlotTable::reuniteInterruptedMove()
{
    int lacking = 0;
    int leftover = 0;
    int lackingCount = 0;
    int leftoverCount = 0;
    for (const int n : QList<int>{CurrentEntry} + storedNumbers()) {
        const ClipSlot& slot = record(n);
        const bool hasRecord =
            n == CurrentEntry ? exists(recordPath(n)) : slot.kind != SlotKind::None;
        const bool snapshot = exists(snapshotPath(n));
        const bool list = exists(listPath(n));
        if (n != CurrentEntry && hasRecord &&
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
    if (!exists(snapshotPath(lacking)) && exists(snapshotPath(leftover)))
        m_files->rename(snapshotPath(leftover), snapshotPath(lacking));
    if (record(lacking).kind == SlotKind::FileList && !exists(listPath(lacking)) &&
        exists(listPath(leftover))) {
        m_files->rename(listPath(leftover), listPath(lacking));
        loadRecord(lacking);
    }
}

// Drops every slot without an entry, deleting its files, and closes the gaps.
void SlotTable::compact()
{
    for (int n = 1; n <= m_usedCount; ++n) {
        if (record(n).kind == SlotKind::None)
            deleteFiles(n);
    }
    int kept = 0;
    for (int n = 1; n <= m_usedCount; ++n) {
        if (record(n).kind == SlotKind::None)
            continue;
        ++kept;
        if (kept == n)
            continue;
        assignmentRec(kept, n);
        moveFiles(n, kept);
        record(n) = {};
    }
    for (int n = kept + 1; n <= SlotCount; ++n)
        record(n) = {};
    m_usedCount = kept;
}

void SlotTable::recoverSpare()
{
    if (record(SpareEntry).kind != SlotKind::None && m_usedCount < SlotCount) {
        ++m_usedCount;
        assignmentRec(m_usedCount, SpareEntry);
        moveFiles(SpareEntry, m_usedCount);
    } else {
        deleteFiles(SpareEntry);
    }
    record(SpareEntry) = {};
}

// The current entry's snapshot exists only from the moment a new entry is written until it moves
// into its slot. Found whole at start, beside its record, it is a capture cut short, perhaps in
// the middle of making room: it becomes the newest slot as it was about to. Anything else under
// that name is a leftover that must not pass for a later entry's snapshot.
void SlotTable::adoptInterruptedCapture()
{
    // At rest the current entry's record alone is there, and may be a long text: it is read only
    // when the snapshot is there too.
    if (!exists(snapshotPath(CurrentEntry)))
        return;
    loadRecord(CurrentEntry);
    const ClipSlot& entry = record(CurrentEntry);
    const bool whole = entry.kind != SlotKind::None &&
                       (entry.kind != SlotKind::FileList || exists(listPath(CurrentEntry)));
    if (whole && findSlot(CurrentEntry) == 0)
        appendAsNewest(CurrentEntry);
    else
        removeFile(snapshotPath(CurrentEntry));
    record(CurrentEntry) = {};
}

void SlotTable::assignmentRec(int dst, int src)
{
    ClipSlot& to = record(dst);
    const ClipSlot& from = record(src);
    to.kind = from.kind;
    if (from.kind == SlotKind::FileList)
        to.files = from.files;
    to.timeLabel = from.timeLabel;
    to.text = from.text;
}

bool SlotTable::comparisonRec(int a, int b) const
{
    const ClipSlot& x = record(a);
    const ClipSlot& y = record(b);
    if (x.kind != y.kind)
        return false;
    if (x.kind == SlotKind::FileList)
        return x.files == y.files;
    if (x.kind == SlotKind::Text)
        return x.text == y.text;
    return true;
}

// The first slot holding the same entry as record `entry`, or 0.
int SlotTable::findSlot(int entry) const
{
    for (int n = 1; n <= m_usedCount; ++n) {
        if (comparisonRec(n, entry))
            return n;
    }
    return 0;
}

bool SlotTable::saveClipboard(const platform::ClipboardView* view)
{
    record(CurrentEntry).timeLabel = timeLabel(now());
    const bool added = findSlot(CurrentEntry) == 0;
    if (added) {
        const bool full = m_usedCount == SlotCount;
        writeEntryFiles(CurrentEntry, view);
        appendAsNewest(CurrentEntry);
        if (full && !m_editor.editorWriting)
            m_editor.editedSlot.followRemoval(1);
    }
    app::writeStateFile(idFilePath(), encodeIdFile(m_usedCount), app::Durability::CrashSafe);
    if (added)
        Q_EMIT slotsChanged();
    return added;
}

// Record `entry` with its files becomes the newest slot; with every slot in use, the oldest goes.
void SlotTable::appendAsNewest(int entry)
{
    if (m_usedCount == SlotCount) {
        deleteFiles(1);
        for (int j = 2; j <= SlotCount; ++j) {
            assignmentRec(j - 1, j);
            moveFiles(j, j - 1);
        }
        --m_usedCount;
    }
    ++m_usedCount;
    assignmentRec(m_usedCount, entry);
    moveFiles(entry, m_usedCount);
}

void SlotTable::moveToEnd(int n)
{
    int last = 0;
    while (last < SlotCount && record(last + 1).kind != SlotKind::None)
        ++last;
    if (n < 1 || n >= last)
        return;
    assignmentRec(SpareEntry, n);
    moveFiles(n, SpareEntry);
    for (int r = n; r < last; ++r) {
        assignmentRec(r, r + 1);
        moveFiles(r + 1, r);
    }
    assignmentRec(last, SpareEntry);
    moveFiles(SpareEntry, last);
    record(SpareEntry) = {};
    m_editor.editedSlot.followMoveToEnd(n, last);
    Q_EMIT slotsChanged();
}

void SlotTable::removeSlot(int n)
{
    if (n < 1 || n > m_usedCount || record(n).kind == SlotKind::None)
        return;
    m_editor.editedSlot.followRemoval(n);
    deleteFiles(n);
    record(n) = {};
    for (int i = n; i < SlotCount; ++i) {
        if (record(i + 1).kind == SlotKind::None)
            continue;
        assignmentRec(i, i + 1);
        moveFiles(i + 1, i);
        deleteFiles(i + 1);
        record(i + 1) = {};
    }
    --m_usedCount;
    Q_EMIT slotsChanged();
}

bool SlotTable::writeRecordFiles(int n)
{
    const ClipSlot& slot = record(n);
    bool written = true;
    if (slot.kind == SlotKind::FileList)
        written = app::writeStateFile(listPath(n), encodeSlotList(slot.files),
                                      app::Durability::CrashSafe);
    else
        removeFile(listPath(n));
    return app::writeStateFile(recordPath(n), encodeSlotRecord(slot), app::Durability::CrashSafe) &&
           written;
}

bool SlotTable::rewriteSlot(int n, const platform::ClipboardView* view)
{
    const bool written = writeEntryFiles(n, view);
    Q_EMIT slotsChanged();
    return written;
}

// Record files and snapshot of the entry about to become a slot. The snapshot comes from the view;
// when that yields no format, from the entry. A snapshot that cannot be written is removed, so an
// older one never passes for this entry's.
bool SlotTable::writeEntryFiles(int n, const platform::ClipboardView* view)
{
    const bool recordWritten = writeRecordFiles(n);
    std::optional<SnapshotRecords> snapshot;
    if (view)
        snapshot = snapshotOf(*view);
    if (!snapshot || snapshot->isEmpty())
        snapshot = minimalSnapshot(record(n));
    if (writeSnapshotFile(snapshotPath(n), *snapshot))
        return recordWritten;
    removeFile(snapshotPath(n));
    return false;
}

// Each of the three files is renamed over its new name in one step; when the file is missing,
// the one under the new name goes, so no stale file stays behind. The record goes first: a move
// cut short leaves the record at its new number and the rest at the old one, which the next start
// reunites, also when the old one is the current entry's.
void SlotTable::moveFiles(int from, int to)
{
    using PathOf = QString (SlotTable::*)(int) const;
    for (const PathOf pathOf :
         {&SlotTable::recordPath, &SlotTable::snapshotPath, &SlotTable::listPath}) {
        const QString source = (this->*pathOf)(from);
        const QString target = (this->*pathOf)(to);
        if (exists(source))
            m_files->rename(source, target);
        else
            removeFile(target);
    }
}

// The record goes first: a deletion cut short leaves no half slot that loads as an entry.
void SlotTable::deleteFiles(int n)
{
    removeFile(recordPath(n));
    removeFile(snapshotPath(n));
    removeFile(listPath(n));
}

void SlotTable::removeFile(const QString& path)
{
    if (exists(path))
        m_files->remove(path);
}

} // namespace veltrane::capture
