#pragma once

#include "TestSupport.h"
#include "capture/EditedSlotTracker.h"
#include "capture/SlotFiles.h"
#include "capture/SlotTable.h"
#include "capture/SnapshotFile.h"
#include "platform/fake/FakeClipboard.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace veltrane::capture {

inline void PrintTo(const EditedSlot& edited, std::ostream* out)
{
    if (const std::optional<int> n = edited.number())
        *out << "slot " << *n;
    else
        *out << (edited.hasLeftTable() ? "a slot that left the table" : "no slot");
}

} // namespace veltrane::capture

namespace veltrane::capture::test {

using namespace Qt::StringLiterals;

// Short names for what the editor has open, for the tables of cases.
inline EditedSlot slot(int n)
{
    return EditedSlot::slot(n);
}
inline const EditedSlot NoSlot;
inline const EditedSlot LeftTable = EditedSlot::leftTable();

// Test entries are named; a name starting with "F" stands for a file list, any other for a text.
// The clipboard content of an entry carries a format of our own holding the name, so a snapshot
// file shows whose it is.
inline bool isFileListName(const QString& name)
{
    return name.startsWith(u'F');
}

inline QStringList pathsOf(const QString& name)
{
    return {u"/data/"_s + name + u"/one"_s, u"/data/"_s + name + u"/two two"_s};
}

inline ClipSlot entrySlot(const QString& name)
{
    ClipSlot slot;
    if (isFileListName(name)) {
        slot.kind = SlotKind::FileList;
        slot.files = pathsOf(name);
    } else {
        slot.kind = SlotKind::Text;
        slot.text = name;
    }
    return slot;
}

inline SnapshotRecords entryFormats(const QString& name)
{
    const platform::ClipboardFormat main =
        isFileListName(name) ? fileListFormat(pathsOf(name)) : textFormat(name);
    return {main, richFormat(name.toUtf8())};
}

// The name whose marker the snapshot holds, or nothing.
inline std::optional<QString> markerOf(const QString& snapshotPath)
{
    for (const platform::ClipboardFormat& record : parseSnapshot(contentOf(snapshotPath))) {
        if (record.id == RichFormat)
            return QString::fromUtf8(record.bytes);
    }
    return std::nullopt;
}

// Slot `n` of the table holds the entry `name`, and so do its three files.
inline ::testing::AssertionResult holdsEntry(const SlotTable& table, int n, const QString& name)
{
    const ClipSlot expected = entrySlot(name);
    const ClipSlot& slot = table.slot(n);
    auto fail = [&](const char* what) {
        return ::testing::AssertionFailure()
               << "slot " << n << " should hold " << name.toStdString() << ": " << what;
    };
    if (slot.kind != expected.kind || (slot.kind == SlotKind::Text && slot.text != expected.text) ||
        (slot.kind == SlotKind::FileList && slot.files != expected.files))
        return fail("the record differs");
    const ClipSlot stored = decodeSlotRecord(contentOf(table.store().recordPath(n)));
    if (stored.kind != slot.kind || stored.text != slot.text || stored.timeLabel != slot.timeLabel)
        return fail("the record file differs");
    if (markerOf(table.store().snapshotPath(n)) != name)
        return fail("the snapshot belongs to another entry");
    const bool hasList = QFile::exists(table.store().listPath(n));
    if (hasList != isFileListName(name) ||
        (hasList && decodeSlotList(contentOf(table.store().listPath(n))) != expected.files))
        return fail("the list file differs");
    return ::testing::AssertionSuccess();
}

// The table holds exactly these entries as slots 1.., with their files, and no slot file is left
// beyond them.
inline ::testing::AssertionResult slotsAre(const SlotTable& table, const QStringList& names)
{
    if (table.usedCount() != names.size())
        return ::testing::AssertionFailure()
               << "used count " << table.usedCount() << " instead of " << names.size();
    for (int n = 1; n <= names.size(); ++n) {
        if (auto result = holdsEntry(table, n, names[n - 1]); !result)
            return result;
    }
    const SlotStore& store = table.store();
    QList<int> unused{SlotStore::MovingSlotNumber};
    for (int n = static_cast<int>(names.size()) + 1; n <= SlotCount; ++n)
        unused.append(n);
    for (const int n : unused) {
        for (const QString& path : {store.snapshotPath(n), store.recordPath(n), store.listPath(n)})
            if (QFile::exists(path))
                return ::testing::AssertionFailure() << path.toStdString() << " is left over";
    }
    return ::testing::AssertionSuccess();
}

// A data folder with its slot table and a clipboard, as the capture uses them.
struct SlotWorld {
    explicit SlotWorld(SlotFileOps* files = nullptr)
        : table(
              dir.path(), [this] { return now; }, files)
    {}

    // What a capture does with a new content of another program: the entry goes to the table
    // with a view of the clipboard.
    bool add(const QString& name)
    {
        clipboard.setContentFromOtherProgram(entryFormats(name));
        const auto view = clipboard.readNow();
        return table.add(entrySlot(name), view.get());
    }

    void addAll(const QStringList& names)
    {
        for (const QString& name : names)
            add(name);
    }

    QString file(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    QDateTime now{QDate(2024, 5, 6), QTime(14, 30)};
    SlotTable table;
    EditedSlotTracker editor{table};
    platform::fake::FakeClipboard clipboard;
};

// File changes that stop for good after a given number of steps, as if the machine lost power
// there. Without a limit every step is made and counted.
class StoppingFileOps final : public SlotFileOps {
public:
    explicit StoppingFileOps(int limit = -1) : m_limit(limit) {}

    bool rename(const QString& from, const QString& to) override
    {
        return step() && SlotFileOps::rename(from, to);
    }
    bool remove(const QString& path) override { return step() && SlotFileOps::remove(path); }

    int steps() const { return m_steps; }

private:
    bool step()
    {
        if (m_limit >= 0 && m_steps >= m_limit)
            return false;
        ++m_steps;
        return true;
    }

    int m_limit;
    int m_steps = 0;
};

} // namespace veltrane::capture::test
