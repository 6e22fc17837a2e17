/*
 * Checks what accepting an edit does to the slot table and the clipboard. The edited slot and its
 * kind decide the path: a slot in use is rewritten in place without announcing a clipboard change,
 * while an entry that has left the table is put on the clipboard as a new change, for a capture to
 * pick up. When nothing is offered, everything stays as it was. The tests set the edited slot and
 * the kind first, then call accept and read memory, files and clipboard back.
 */
#include "capture/EditorAccept.h"

#include "SlotWorld.h"
#include "platform/ClipboardEncoding.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane::capture;
using namespace veltrane::capture::test;
using veltrane::platform::Clipboard;
namespace format = veltrane::platform::format;

namespace {

// The one format of the given id in the snapshot file, decoded by `decode`.
template <typename Decode>
auto snapshotValue(const QString& path, veltrane::platform::FormatId id, Decode decode)
    -> decltype(decode(QByteArray()))
{
    // Returns the first record with the id. Without one the result is a default value, so a
    // missing format fails against the non-empty values the tests expect.
    for (const auto& record : parseSnapshot(contentOf(path))) {
        if (record.id == id)
            return decode(record.bytes);
    }
    return {};
}

// The counters attach to the clipboard and table of the base, which is complete before these
// members are built. Adding entries is counted too, so tests reset them before accepting.
struct AcceptWorld : SlotWorld {
    AcceptWorld()
        : changes(&clipboard, &Clipboard::changed), slotChanges(&table, &SlotTable::slotsChanged)
    {}

    AcceptOutcome accept(const QString& text, bool fromTextPage = true)
    {
        return acceptChanges(clipboard, table, editor, kind, text, fromTextPage);
    }

    // Accepting can change this: it goes back to None once an entry that left the table has been
    // written as a new one.
    EditedKind kind = EditedKind::None;
    SignalCounter changes;
    SignalCounter slotChanges;
};

TEST(EditorLines, SplitAtLineBreaksOnly)
{
    // CR LF and a lone LF both end a line, and an empty line is kept here. The second function
    // drops empty lines but leaves the blank at the end of "/a b " alone.
    EXPECT_EQ(editorLines(u"a\nb\r\n\nc d"), (QStringList{u"a"_s, u"b"_s, QString(), u"c d"_s}));
    EXPECT_EQ(nonEmptyLines(u"\n/a b \n\r\n/c\n"), (QStringList{u"/a b "_s, u"/c"_s}));
    EXPECT_TRUE(nonEmptyLines(u"").isEmpty());
}

TEST(EditorAccept, IsOfferedForSlotsAndForALeftEntryOfKnownKind)
{
    struct Case {
        EditedSlot slot;
        EditedKind kind;
        bool empty;
        bool offered;
    };
    // A slot number must lie from 1 to 12, and an empty text is refused for a slot. An entry that
    // left the table needs a known kind, and its file list is offered even when empty.
    const Case cases[] = {
        {NoSlot, EditedKind::Text, false, false},
        {NoSlot, EditedKind::None, false, false},
        {LeftTable, EditedKind::Text, false, true},
        {LeftTable, EditedKind::FileList, true, true},
        {LeftTable, EditedKind::None, false, false},
        {slot(1), EditedKind::Text, false, true},
        {slot(12), EditedKind::FileList, false, true},
        {slot(3), EditedKind::Text, true, false},
        {slot(13), EditedKind::Text, false, false},
        {slot(0), EditedKind::Text, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isAcceptOffered(c.slot, c.kind, c.empty), c.offered)
            << testing::PrintToString(c.slot) << " " << static_cast<int>(c.kind) << " " << c.empty;
}

TEST(EditorAccept, ATextSlotHoldsTheEditEverywhereWithoutANewCapture)
{
    AcceptWorld world;
    world.addAll({u"A"_s, u"B"_s});
    // Taken before the edit, because a rewrite has to keep the time of the original capture.
    const QString label = world.table.slot(2).timeLabel;
    world.editor.setEdited(slot(2));
    world.kind = EditedKind::Text;
    world.changes.reset();
    world.slotChanges.reset();

    EXPECT_EQ(world.accept(u"edited\nтекст"_s), AcceptOutcome::SlotRewritten);

    const ClipSlot& slot = world.table.slot(2);
    EXPECT_EQ(slot.text, u"edited\nтекст"_s);
    EXPECT_EQ(slot.timeLabel, label);
    // The edit has to reach the record and the snapshot on disk as well as memory. Otherwise the
    // old text would return after a restart or a restore.
    const ClipSlot stored = decodeSlotRecord(contentOf(world.table.store().recordPath(2)));
    EXPECT_EQ(stored.kind, SlotKind::Text);
    EXPECT_EQ(stored.text, slot.text);
    EXPECT_EQ(stored.timeLabel, label);
    EXPECT_EQ(snapshotValue(world.table.store().snapshotPath(2), format::UnicodeText,
                            veltrane::platform::decodeUnicodeText),
              slot.text);
    ASSERT_EQ(world.clipboard.content().size(), 1);
    EXPECT_EQ(veltrane::platform::decodeUnicodeText(world.clipboard.content().first().bytes),
              slot.text);
    // The text was written to the clipboard without an announcement, so no capture can take the
    // edit for a new entry. Listening must be on again afterwards, or later copies would be
    // missed.
    EXPECT_EQ(world.changes.count(), 0);
    EXPECT_TRUE(world.clipboard.isListening());
    EXPECT_FALSE(world.editor.isEditorWriting());
    EXPECT_EQ(world.editor.edited(), EditedSlot::slot(2));
    EXPECT_EQ(world.slotChanges.count(), 1);
    EXPECT_TRUE(holdsEntry(world.table, 1, u"A"_s));
}

TEST(EditorAccept, AFileListSlotTakesTheNonEmptyLinesForCopying)
{
    AcceptWorld world;
    world.addAll({u"A"_s, u"FB"_s});
    world.editor.setEdited(slot(2));
    world.kind = EditedKind::FileList;
    world.changes.reset();

    // The empty lines vanish, while the blank inside "/y/two two" belongs to the name and stays.
    EXPECT_EQ(world.accept(u"/x/one\n\n/y/two two\n"_s, false), AcceptOutcome::SlotRewritten);

    const QStringList paths{u"/x/one"_s, u"/y/two two"_s};
    EXPECT_EQ(world.table.slot(2).files, paths);
    EXPECT_TRUE(world.table.slot(2).text.isEmpty());
    EXPECT_EQ(decodeSlotList(contentOf(world.table.store().listPath(2))), paths);
    EXPECT_EQ(decodeSlotRecord(contentOf(world.table.store().recordPath(2))).kind,
              SlotKind::FileList);
    EXPECT_EQ(snapshotValue(world.table.store().snapshotPath(2), format::FileList,
                            veltrane::platform::decodeFileList),
              paths);
    // The list must be marked for copying, since a cut mark would ask the program that pastes it
    // to move the files.
    EXPECT_FALSE(world.clipboard.lastFileListWasCut());
    EXPECT_EQ(world.changes.count(), 0);
    EXPECT_TRUE(world.clipboard.isListening());
}

// The clipboard cannot be read back: the snapshot is made from the edited entry, so the slot
// still restores what the editor accepted.
TEST(EditorAccept, AnUnreadableClipboardStillLeavesTheSlotItsSnapshot)
{
    AcceptWorld world;
    world.add(u"A"_s);
    world.editor.setEdited(slot(1));
    world.kind = EditedKind::Text;
    // Set after the entry was added, so it affects only the reading back during accept.
    world.clipboard.setReadFails(true);

    EXPECT_EQ(world.accept(u"new"_s), AcceptOutcome::SlotRewritten);

    EXPECT_EQ(snapshotValue(world.table.store().snapshotPath(1), format::UnicodeText,
                            veltrane::platform::decodeUnicodeText),
              u"new"_s);
    EXPECT_TRUE(world.clipboard.isListening());
}

TEST(EditorAccept, AnEntryThatLeftTheTableComesBackAsANewCapture)
{
    for (const EditedKind kind : {EditedKind::Text, EditedKind::FileList}) {
        SCOPED_TRACE(static_cast<int>(kind));
        AcceptWorld world;
        world.add(u"A"_s);
        world.editor.setEdited(LeftTable);
        world.kind = kind;
        world.changes.reset();

        // The page argument stays at its default for both kinds, so it is the kind that decides
        // whether the lines are written as text or as a file list.
        EXPECT_EQ(world.accept(u"/x/one\n\n/y/two"_s), AcceptOutcome::NewEntry);

        // Unlike the rewrite of a slot, this change has to be announced, because the entry returns
        // to the table only through a capture. Accept itself leaves the table alone, and the
        // editor no longer points to an entry.
        EXPECT_GE(world.changes.count(), 1);
        EXPECT_EQ(world.editor.edited(), NoSlot);
        EXPECT_EQ(world.kind, EditedKind::None);
        EXPECT_FALSE(world.editor.isEditorWriting());
        EXPECT_TRUE(holdsEntry(world.table, 1, u"A"_s));
        ASSERT_FALSE(world.clipboard.content().isEmpty());
        const auto& written = world.clipboard.content().first();
        if (kind == EditedKind::Text)
            EXPECT_EQ(veltrane::platform::decodeUnicodeText(written.bytes), u"/x/one\n\n/y/two"_s);
        else
            EXPECT_EQ(veltrane::platform::decodeFileList(written.bytes),
                      (QStringList{u"/x/one"_s, u"/y/two"_s}));
    }
}

TEST(EditorAccept, WithNothingOfferedTheClipboardAndSlotsStayAsTheyWere)
{
    struct Case {
        const char* name;
        EditedSlot slot;
        EditedKind kind;
        QString text;
    };
    // Slot 5 is a valid number, but only one slot is in use, so accept has to compare with the
    // table as well as with the fixed range.
    const Case cases[] = {
        {"the clipboard view", NoSlot, EditedKind::Text, u"x"_s},
        {"an empty text", slot(1), EditedKind::Text, QString()},
        {"a left entry of no kind", LeftTable, EditedKind::None, u"x"_s},
        {"a slot beyond the used ones", slot(5), EditedKind::Text, u"x"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcceptWorld world;
        world.add(u"A"_s);
        const auto before = world.clipboard.content();
        world.editor.setEdited(c.slot);
        world.kind = c.kind;

        EXPECT_EQ(world.accept(c.text), AcceptOutcome::Nothing);

        EXPECT_EQ(world.clipboard.content(), before);
        EXPECT_TRUE(holdsEntry(world.table, 1, u"A"_s));
        EXPECT_EQ(world.editor.edited(), c.slot);
    }
}

TEST(EditorAccept, RelativeLinesOfAFileListAreTakenFromTheHomeFolderAndNotCleaned)
{
    AcceptWorld world;
    world.addAll({u"A"_s, u"FB"_s});
    world.editor.setEdited(slot(2));
    world.kind = EditedKind::FileList;

    EXPECT_EQ(world.accept(u"docs/a.txt\n/x/link/../y\n"_s, false), AcceptOutcome::SlotRewritten);

    // The relative line gets the home folder in front. The ".." stays because link may be a
    // symbolic link, in which case shortening the path to /x/y could name a different file.
    const QStringList paths{QDir::homePath() + u"/docs/a.txt"_s, u"/x/link/../y"_s};
    EXPECT_EQ(world.table.slot(2).files, paths);
    EXPECT_EQ(decodeSlotList(contentOf(world.table.store().listPath(2))), paths);
}

} // namespace
