#pragma once

#include "capture/ClipSlot.h"
#include "capture/EditedSlot.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>

namespace veltrane::platform {
class ClipboardView;
}

namespace veltrane::capture {

// The part of the slot editor's state that the table reads and adjusts. The editor owns it; the
// table keeps a reference.
struct EditorLink {
    EditedSlot editedSlot;
    // The editor is writing the clipboard right now.
    bool editorWriting = false;
};

// The file changes the table makes in its folder. Replaceable, so tests can stop after any step.
class SlotFileOps {
public:
    virtual ~SlotFileOps() = default;
    // Renames `from` to `to` in one step, replacing a file of that name.
    virtual bool rename(const QString& from, const QString& to);
    virtual bool remove(const QString& path);
};

using Clock = std::function<QDateTime()>;

// The twelve slots, the working records and their files in the data folder: "cp." + N (the
// clipboard snapshot), "cp.r." + N (the record) and "cp.sl." + N (the file list), plus "id".
class SlotTable : public QObject {
    Q_OBJECT
public:
    static constexpr int CurrentEntry = 0;
    static constexpr int ScratchEntry = 13;
    static constexpr int SpareEntry = 14;
    static constexpr int RecordCount = 15;

    // `files` may be null for the real file system; otherwise it must outlive the table.
    SlotTable(QString folder, EditorLink& editor, Clock clock = &QDateTime::currentDateTime,
              SlotFileOps* files = nullptr, QObject* parent = nullptr);
    ~SlotTable() override;

    // Fills the table from the folder at start (see the .cpp for the repairs it makes).
    void load();

    const ClipSlot& record(int n) const { return m_records.at(index(n)); }
    ClipSlot& record(int n) { return m_records.at(index(n)); }
    // Slots 1 to usedCount() are in use.
    int usedCount() const { return m_usedCount; }
    QDateTime now() const { return m_clock(); }

    // Copies record `src` onto `dst`. The files of `dst` are replaced only when `src` is a file
    // list.
    void assignmentRec(int dst, int src);
    // The two records hold the same entry: same kind, and for file lists the same paths, for
    // texts the same text. Time labels are not compared.
    bool comparisonRec(int a, int b) const;

    // Adds the current entry as the newest slot unless a slot already holds it; with twelve slots
    // the oldest is dropped. The snapshot is taken from `view`; when it yields nothing (or `view`
    // is null) a snapshot is made from the entry itself, so a slot never lacks one. Writes "id".
    // Returns whether a slot was added.
    bool saveClipboard(const platform::ClipboardView* view);
    // Moves slot `n` to the newest position, its files along.
    void moveToEnd(int n);
    // Deletes slot `n` with its files; the newer slots close the gap, files along. The "id" file
    // is left as it is: the next load counts the slots again.
    void removeSlot(int n);

    // Writes the record file of record `n` and, for a file list, its list file (removing a stale
    // list file otherwise).
    bool writeRecordFiles(int n);
    // Slot `n` was changed in place (the editor's accept): its record files and its snapshot are
    // written anew, the snapshot from `view` or, when that yields nothing, from the entry. Each
    // file is replaced in one step. Returns whether every file was written.
    bool rewriteSlot(int n, const platform::ClipboardView* view);

    QString snapshotPath(int n) const;
    QString recordPath(int n) const;
    QString listPath(int n) const;
    QString idFilePath() const;

Q_SIGNALS:
    // The slots changed: the buttons need repainting.
    void slotsChanged();

private:
    static std::size_t index(int n) { return static_cast<std::size_t>(n); }

    int findSlot(int entry) const;
    bool writeEntryFiles(int n, const platform::ClipboardView* view);
    void moveFiles(int from, int to);
    void deleteFiles(int n);
    void removeFile(const QString& path);
    QList<int> storedNumbers() const;
    void removeUnfinishedWrites() const;
    void loadRecord(int n);
    void reuniteInterruptedMove();
    void compact();
    void recoverSpare();
    void adoptInterruptedCapture();
    void appendAsNewest(int entry);

    QString m_folder;
    EditorLink& m_editor;
    Clock m_clock;
    std::unique_ptr<SlotFileOps> m_ownFiles;
    SlotFileOps* m_files;
    std::array<ClipSlot, RecordCount> m_records;
    int m_usedCount = 0;
};

} // namespace veltrane::capture
