/*
 * Checks the clipboard history from the plain list in memory up to the table that keeps each slot
 * in files. SlotList reports what a change did; SlotTable carries the change over to the files, to
 * the edited slot and to the slotsChanged signal. Tests fill a SlotWorld by short names, change
 * the table, then compare slots and files. The load tests save first, damage the folder where
 * needed, and only then open a second table over it, since that table reads the files when load is
 * called.
 */
#include "capture/SlotTable.h"

#include "SlotWorld.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;
using namespace veltrane::capture;
using namespace veltrane::capture::test;
namespace format = veltrane::platform::format;

namespace {

// Exactly as many entries as the table has slots, so one more new entry forces the oldest out.
// Names that begin with F are file lists, spread among the texts so that a shift moves slots with
// and without a list file.
const QStringList Twelve{u"A"_s, u"B"_s, u"FC"_s, u"D"_s, u"E"_s, u"FF"_s,
                         u"G"_s, u"H"_s, u"I"_s,  u"J"_s, u"K"_s, u"FL"_s};

// The label has a default because most comparisons do not depend on it.
ClipSlot makeSlot(SlotKind kind, const QStringList& files, const QString& text,
                  const QString& label = u"(10:00) "_s)
{
    return ClipSlot{kind, files, label, text};
}

// A fresh table over the same folder, loaded as at start.
struct Reloaded {
    explicit Reloaded(const QString& folder) : table(folder) { table.load(); }
    SlotTable table;
};

TEST(SameEntry, ComparesKindAndTheContentOfThatKind)
{
    const SlotKind text = SlotKind::Text;
    const SlotKind list = SlotKind::FileList;
    struct Case {
        const char* name;
        ClipSlot a;
        ClipSlot b;
        bool equal;
    };
    // Only the content that belongs to the kind is compared, in order and with case. Label, stale
    // paths on a text and leftover text on a file list make no difference, and two records of kind
    // None are equal whatever else they carry.
    const Case cases[] = {
        {"same text, other label", makeSlot(text, {}, u"x"_s, u"(01:00) "_s),
         makeSlot(text, {}, u"x"_s, u"(02:00) "_s), true},
        {"other text", makeSlot(text, {}, u"x"_s), makeSlot(text, {}, u"y"_s), false},
        {"case matters", makeSlot(text, {}, u"x"_s), makeSlot(text, {}, u"X"_s), false},
        {"texts ignore stale files", makeSlot(text, {u"/a"_s}, u"x"_s),
         makeSlot(text, {u"/b"_s}, u"x"_s), true},
        {"same files", makeSlot(list, {u"/a"_s, u"/b"_s}, {}),
         makeSlot(list, {u"/a"_s, u"/b"_s}, {}), true},
        {"files ignore the text", makeSlot(list, {u"/a"_s}, u"x"_s),
         makeSlot(list, {u"/a"_s}, u"y"_s), true},
        {"files in another order", makeSlot(list, {u"/a"_s, u"/b"_s}, {}),
         makeSlot(list, {u"/b"_s, u"/a"_s}, {}), false},
        {"fewer files", makeSlot(list, {u"/a"_s, u"/b"_s}, {}), makeSlot(list, {u"/a"_s}, {}),
         false},
        {"other kind, same text", makeSlot(text, {}, u"x"_s), makeSlot(list, {}, u"x"_s), false},
        {"two empty records", makeSlot(SlotKind::None, {}, u"x"_s),
         makeSlot(SlotKind::None, {u"/a"_s}, u"y"_s), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sameEntry(c.a, c.b), c.equal);
        // The comparison must not depend on which of the two entries comes first.
        EXPECT_EQ(sameEntry(c.b, c.a), c.equal);
    }
}

TEST(SlotList, EachChangeSaysWhatHappened)
{
    SlotList list;
    for (int n = 1; n <= SlotCount; ++n)
        ASSERT_EQ(list.add(entrySlot(QString::number(n))), SlotList::Added::Appended);
    // The list is full here, so this also shows that a duplicate is recognised before room is
    // made: nothing is dropped for an entry already held.
    EXPECT_EQ(list.add(entrySlot(u"5"_s)), SlotList::Added::AlreadyHeld);
    // Entry 1 goes, leaving 2 to 12 and then "new".
    EXPECT_EQ(list.add(entrySlot(u"new"_s)), SlotList::Added::AppendedDroppingOldest);
    EXPECT_EQ(list.at(1).text, u"2"_s);
    EXPECT_EQ(list.at(SlotCount).text, u"new"_s);

    // The newest slot is already in its place, so the move reports that nothing changed.
    EXPECT_FALSE(list.moveToNewest(SlotCount));
    // From 2, 3, ..., 12, new the list becomes 3, ..., 12, new, 2.
    EXPECT_TRUE(list.moveToNewest(1));
    EXPECT_EQ(list.at(SlotCount).text, u"2"_s);
    EXPECT_EQ(list.at(1).text, u"3"_s);

    // Numbers just outside the range are refused by every change, and reading one gives an empty
    // slot instead of failing.
    for (const int n : {0, -1, SlotCount + 1}) {
        EXPECT_FALSE(list.moveToNewest(n)) << n;
        EXPECT_FALSE(list.remove(n)) << n;
        EXPECT_FALSE(list.replace(n, entrySlot(u"x"_s))) << n;
        EXPECT_TRUE(list.at(n).kind == SlotKind::None) << n;
    }
    // Slot 1 held "3", so "4" moves into it and the last slot becomes empty.
    EXPECT_TRUE(list.remove(1));
    EXPECT_EQ(list.count(), SlotCount - 1);
    EXPECT_EQ(list.at(1).text, u"4"_s);
    EXPECT_TRUE(list.at(SlotCount).kind == SlotKind::None);
}

TEST(Add, TheFirstEntryBecomesSlotOneWithItsThreeFiles)
{
    SlotWorld world;
    SignalCounter changed(&world.table, &SlotTable::slotsChanged);

    EXPECT_TRUE(world.add(u"A"_s));
    EXPECT_TRUE(slotsAre(world.table, {u"A"_s}));
    EXPECT_EQ(world.table.slot(1).timeLabel, u"(14:30) "_s);
    EXPECT_EQ(contentOf(world.file(u"cp.r.1"_s)), QByteArray("CF_TEXT\r\n(14:30) \r\nA\r\n"));
    EXPECT_EQ(parseSnapshot(contentOf(world.file(u"cp.1"_s))), entryFormats(u"A"_s));
    EXPECT_EQ(contentOf(world.file(u"id"_s)), QByteArray("1\r\n"));
    // The exact list of names also shows that no list file is made for a text and that no working
    // file stays behind.
    EXPECT_EQ(namesIn(world.dir.path()), (QStringList{u"cp.1"_s, u"cp.r.1"_s, u"id"_s}));
    EXPECT_EQ(changed.count(), 1);
}

TEST(Add, AFileListGetsItsListFile)
{
    SlotWorld world;
    world.addAll({u"A"_s, u"FB"_s});
    EXPECT_TRUE(slotsAre(world.table, {u"A"_s, u"FB"_s}));
    EXPECT_EQ(contentOf(world.file(u"cp.sl.2"_s)),
              QByteArray("/data/FB/one\r\n/data/FB/two two\r\n"));
}

TEST(Add, TheSameEntryTwiceChangesNothing)
{
    SlotWorld world;
    world.add(u"A"_s);
    // Two minutes pass, so a label wrongly renewed by the duplicate would read 14:32 and not
    // 14:30.
    world.now = world.now.addSecs(120);
    SignalCounter changed(&world.table, &SlotTable::slotsChanged);

    EXPECT_FALSE(world.add(u"A"_s));
    EXPECT_TRUE(slotsAre(world.table, {u"A"_s}));
    EXPECT_EQ(world.table.slot(1).timeLabel, u"(14:30) "_s);
    EXPECT_EQ(changed.count(), 0);
}

TEST(Add, ADuplicateOfSlotFiveKeepsItsPlaceAndLabel)
{
    SlotWorld world;
    // F6 is a file list in front of the last slot, so a duplicate that wrongly moved slot 5 would
    // disturb files of both kinds.
    const QStringList seven{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"F6"_s, u"G"_s};
    world.addAll(seven);
    world.now = world.now.addSecs(600);
    EXPECT_FALSE(world.add(u"E"_s));
    EXPECT_TRUE(slotsAre(world.table, seven));
    EXPECT_EQ(world.table.slot(5).timeLabel, u"(14:30) "_s);
    EXPECT_EQ(contentOf(world.file(u"id"_s)), QByteArray("7\r\n"));
}

TEST(Add, WithTwelveSlotsTheOldestGoesAndTheFilesFollow)
{
    SlotWorld world;
    world.addAll(Twelve);
    ASSERT_TRUE(slotsAre(world.table, Twelve));
    // The new entry must get its own label, 14:31, while the older ones were all added at 14:30.
    world.now = world.now.addSecs(60);

    EXPECT_TRUE(world.add(u"FNEW"_s));
    QStringList expected = Twelve.mid(1);
    expected.append(u"FNEW"_s);
    EXPECT_TRUE(slotsAre(world.table, expected));
    EXPECT_EQ(world.table.slot(12).timeLabel, u"(14:31) "_s);
    EXPECT_EQ(contentOf(world.file(u"id"_s)), QByteArray("12\r\n"));
    // The snapshot files have to shift along with the records; a file left in place would still
    // carry the dropped entry.
    for (int n = 1; n <= SlotCount; ++n)
        EXPECT_NE(markerOf(world.table.store().snapshotPath(n)), u"A"_s);

    // A second rotation with a text: slot 12 changes from a file list to a text and slot 1 from B
    // to the file list FC, so list files must both move and disappear.
    EXPECT_TRUE(world.add(u"T"_s));
    expected = expected.mid(1);
    expected.append(u"T"_s);
    EXPECT_TRUE(slotsAre(world.table, expected));
}

TEST(Add, EditedSlotFollowsTheRotationUnlessTheEditorIsWriting)
{
    struct Case {
        EditedSlot before;
        bool writing;
        EditedSlot after;
    };
    // On a full table every entry moves down by one, so an edited slot 2 becomes 1 and slot 1
    // leaves the table. While the editor is writing, the number stays as it is, even for slot 1.
    const Case cases[] = {{slot(1), false, LeftTable},   {slot(2), false, slot(1)},
                          {slot(12), false, slot(11)},   {NoSlot, false, NoSlot},
                          {LeftTable, false, LeftTable}, {slot(1), true, slot(1)},
                          {slot(7), true, slot(7)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << testing::PrintToString(c.before) << (c.writing ? " writing" : ""));
        SlotWorld world;
        world.addAll(Twelve);
        world.editor.setEdited(c.before);
        world.editor.setEditorWriting(c.writing);
        world.add(u"new"_s);
        EXPECT_EQ(world.editor.edited(), c.after);
    }
}

TEST(Add, EditedSlotStaysWhenNothingShifts)
{
    SlotWorld world;
    world.addAll({u"A"_s, u"B"_s, u"C"_s});
    world.editor.setEdited(slot(2));
    world.add(u"D"_s);
    EXPECT_EQ(world.editor.edited(), slot(2));
    // A, B and D are held already, so the other nine are added: eight fill the table to twelve and
    // the ninth, FL, pushes out A.
    world.addAll(Twelve);
    world.editor.setEdited(slot(3));
    // Twelve[4] is E, which the full table holds, so there is no rotation and the edited slot must
    // stay at 3.
    world.add(Twelve[4]);
    EXPECT_EQ(world.editor.edited(), slot(3));
}

// Two ways to get no usable snapshot: no view is passed at all, or the view lists formats whose
// data cannot be read. In both, the file gets one record built from the entry itself.
TEST(Add, ASnapshotIsMadeFromTheEntryWhenTheClipboardGivesNone)
{
    struct Case {
        const char* name;
        QString entry;
        bool unreadable;
        veltrane::platform::ClipboardFormat expected;
    };
    const Case cases[] = {
        {"text, no view", u"T"_s, false, textFormat(u"T"_s)},
        {"file list, no view", u"FL"_s, false, fileListFormat(pathsOf(u"FL"_s))},
        {"text, unreadable formats", u"T"_s, true, textFormat(u"T"_s)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlotWorld world;
        std::unique_ptr<veltrane::platform::ClipboardView> view;
        if (c.unreadable) {
            world.clipboard.setContentFromOtherProgram(entryFormats(c.entry));
            // Every format is made unreadable, because a single readable one would leave something
            // to save from the clipboard.
            for (const auto& f : entryFormats(c.entry))
                world.clipboard.setUnreadable(f.id);
            view = world.clipboard.readNow();
        }
        EXPECT_TRUE(world.table.add(entrySlot(c.entry), view.get()));
        EXPECT_EQ(parseSnapshot(contentOf(world.file(u"cp.1"_s))), SnapshotRecords{c.expected});
    }
}

TEST(Add, AStaleListFileNeverStaysWithATextSlot)
{
    SlotWorld world;
    world.add(u"A"_s);
    // Number 2 is the slot that the next entry takes, and 0 is not a slot. A list file found at
    // either must not attach itself to the text B.
    ASSERT_TRUE(writeRaw(world.file(u"cp.sl.2"_s), "/stale\r\n"));
    ASSERT_TRUE(writeRaw(world.file(u"cp.sl.0"_s), "/stale too\r\n"));
    world.add(u"B"_s);
    EXPECT_TRUE(slotsAre(world.table, {u"A"_s, u"B"_s}));
    EXPECT_FALSE(QFile::exists(world.file(u"cp.sl.0"_s)));
}

TEST(MoveToNewest, SlotThreeOfFiveBecomesSlotFiveWithItsFiles)
{
    SlotWorld world;
    world.addAll({u"A"_s, u"B"_s, u"FC"_s, u"D"_s, u"E"_s});
    SignalCounter changed(&world.table, &SlotTable::slotsChanged);
    world.table.moveToNewest(3);
    EXPECT_TRUE(slotsAre(world.table, {u"A"_s, u"B"_s, u"D"_s, u"E"_s, u"FC"_s}));
    EXPECT_EQ(changed.count(), 1);

    // Moving from the front shifts every other slot, the file list FC included, which goes from 5
    // to 4.
    world.table.moveToNewest(1);
    EXPECT_TRUE(slotsAre(world.table, {u"B"_s, u"D"_s, u"E"_s, u"FC"_s, u"A"_s}));
}

TEST(MoveToNewest, EditedSlotFollowsTheMove)
{
    struct Case {
        EditedSlot before;
        EditedSlot after;
    };
    // Slot 3 goes to place 5, so an edited slot 3 follows it there, 4 and 5 drop by one, and 1 and
    // 2 do not move.
    const Case cases[] = {{slot(3), slot(5)},    {slot(4), slot(3)}, {slot(5), slot(4)},
                          {slot(2), slot(2)},    {slot(1), slot(1)}, {NoSlot, NoSlot},
                          {LeftTable, LeftTable}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.before));
        SlotWorld world;
        world.addAll({u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s});
        world.editor.setEdited(c.before);
        world.table.moveToNewest(3);
        EXPECT_EQ(world.editor.edited(), c.after);
    }
}

TEST(MoveToNewest, TheNewestSlotOrANumberOutsideTheSlotsMovesNothing)
{
    const QStringList five{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s};
    // 5 is the newest slot, 6 and 12 are unused, and the rest lie outside the table. None may
    // count as a change, so no signal is sent either.
    for (const int n : {5, 6, 0, -1, 12, 14}) {
        SCOPED_TRACE(n);
        SlotWorld world;
        world.addAll(five);
        world.editor.setEdited(slot(5));
        SignalCounter changed(&world.table, &SlotTable::slotsChanged);
        world.table.moveToNewest(n);
        EXPECT_TRUE(slotsAre(world.table, five));
        EXPECT_EQ(world.editor.edited(), slot(5));
        EXPECT_EQ(changed.count(), 0);
    }
}

TEST(Load, GivesBackTheSlotsAsTheyWereSaved)
{
    SlotWorld world;
    // The third text has letters outside ASCII and a blank, and the move afterwards makes the
    // saved order differ from the order of adding.
    world.addAll({u"A"_s, u"FB"_s, u"Щ ü"_s});
    world.table.moveToNewest(1);

    Reloaded again(world.dir.path());
    EXPECT_TRUE(slotsAre(again.table, {u"FB"_s, u"Щ ü"_s, u"A"_s}));
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(again.table.slot(n).timeLabel, u"(14:30) "_s);
}

TEST(Add, AnEntryThatASlotHoldsWritesNoFileOfItsOwn)
{
    SlotWorld world;
    world.add(u"A"_s);
    world.add(u"A"_s);
    // Number 0 belongs to no slot. A file left under it could be taken for an entry at the next
    // start.
    for (const char16_t* name : {u"cp.0", u"cp.r.0", u"cp.sl.0"})
        EXPECT_FALSE(QFile::exists(world.file(QString::fromUtf16(name))));
    Reloaded again(world.dir.path());
    EXPECT_TRUE(slotsAre(again.table, {u"A"_s}));
}

TEST(Load, ABlankLineBeforeATextDoesNotSurviveARestart)
{
    SlotWorld world;
    world.clipboard.setText(u"\r\nA"_s);
    const auto view = world.clipboard.readNow();
    ASSERT_TRUE(world.table.add(makeSlot(SlotKind::Text, {}, u"\r\nA"_s), view.get()));

    // The snapshot was made from the full clipboard text, but the slot's text is read from the
    // record, where leading blank lines are skipped.
    Reloaded again(world.dir.path());
    EXPECT_EQ(again.table.usedCount(), 1);
    EXPECT_EQ(again.table.slot(1).text, u"A"_s);
}

TEST(Load, AMissingRecordFileDropsTheSlotAndTheOthersMoveUpWithTheirFiles)
{
    SlotWorld world;
    world.addAll({u"A"_s, u"FB"_s, u"C"_s});
    // The snapshot cp.1 stays in the folder, yet without its record it is no slot. FB then moves
    // from 2 to 1, and its list file has to go with it.
    ASSERT_TRUE(QFile::remove(world.file(u"cp.r.1"_s)));

    Reloaded again(world.dir.path());
    EXPECT_TRUE(slotsAre(again.table, {u"FB"_s, u"C"_s}));
}

// The count of "id" is only a hint: a hostile value neither crashes nor invents slots, and a
// slot behind a gap in the files is kept.
TEST(Load, RepairsWhateverTheFolderHolds)
{
    struct Case {
        const char* name;
        QStringList saved;
        std::function<void(SlotWorld&)> damage;
        QStringList expected;
    };
    const auto removeFiles = [](const QStringList& names) {
        // The names are captured by value because the returned function runs later, when the list
        // passed in no longer exists.
        return [names](SlotWorld& w) {
            for (const QString& name : names)
                QFile::remove(w.file(name));
        };
    };
    const auto writeId = [](const char* value) {
        // Only the pointer is captured, which is enough because the callers pass string literals,
        // and these live as long as the program.
        return [value](SlotWorld& w) { writeRaw(w.file(u"id"_s), value); };
    };
    const QStringList five{u"A"_s, u"B"_s, u"FC"_s, u"D"_s, u"E"_s};
    // The records decide which slots exist. An id of 13 or -3 with two saved slots still gives
    // both, and an id of 99 with no files gives none. A record of unknown kind counts as missing,
    // so five slots become four, and a snapshot without a record adds nothing.
    const Case cases[] = {
        {"nothing", {}, [](SlotWorld&) {}, {}},
        {"id far above 12, no files", {}, writeId("99\r\n"), {}},
        {"id above 12 with two slots", {u"A"_s, u"B"_s}, writeId("13\r\n"), {u"A"_s, u"B"_s}},
        {"negative id", {u"A"_s, u"B"_s}, writeId("-3\r\n"), {u"A"_s, u"B"_s}},
        {"id not a number", {u"A"_s}, writeId("x\r\n"), {u"A"_s}},
        {"id higher than the slots", {u"A"_s, u"B"_s}, writeId("12\r\n"), {u"A"_s, u"B"_s}},
        {"a whole slot missing in the middle",
         five,
         removeFiles({u"cp.3"_s, u"cp.r.3"_s, u"cp.sl.3"_s}),
         {u"A"_s, u"B"_s, u"D"_s, u"E"_s}},
        {"a snapshot missing at the front",
         five,
         removeFiles({u"cp.1"_s, u"cp.r.1"_s}),
         {u"B"_s, u"FC"_s, u"D"_s, u"E"_s}},
        {"an unknown kind",
         five,
         [](SlotWorld& w) { writeRaw(w.file(u"cp.r.2"_s), "CF_DIB\r\n(10:00) \r\nB\r\n"); },
         {u"A"_s, u"FC"_s, u"D"_s, u"E"_s}},
        {"a snapshot without a record at the end",
         {u"A"_s},
         [](SlotWorld& w) { writeRaw(w.file(u"cp.2"_s), serializeSnapshot({})); },
         {u"A"_s}},
        {"the only slot without its record", {u"A"_s}, removeFiles({u"cp.r.1"_s}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlotWorld world;
        world.addAll(c.saved);
        // The damage comes after saving and before the new load, so the second table meets it
        // exactly as a start would.
        c.damage(world);
        Reloaded again(world.dir.path());
        EXPECT_TRUE(slotsAre(again.table, c.expected));
    }
}

TEST(Load, ALeftoverSnapshotOfTheCurrentEntryNeverBecomesASlot)
{
    struct Case {
        const char* name;
        // Without a value no cp.r.0 is written, and the snapshot is then the only file with number
        // 0.
        std::optional<QString> currentRecord;
    };
    const Case cases[] = {
        {"beside the record of a slot's entry", u"A"_s},
        {"without a record", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlotWorld world;
        world.addAll({u"A"_s, u"B"_s});
        if (c.currentRecord)
            writeRaw(world.file(u"cp.r.0"_s), encodeSlotRecord(entrySlot(*c.currentRecord)));
        // X occurs in no slot, so it would be recognised if load took this snapshot in as an entry
        // or put it in place of another.
        writeRaw(world.file(u"cp.0"_s), serializeSnapshot(entryFormats(u"X"_s)));

        Reloaded again(world.dir.path());
        EXPECT_TRUE(slotsAre(again.table, {u"A"_s, u"B"_s}));
        EXPECT_FALSE(QFile::exists(world.file(u"cp.0"_s)));
    }
}

TEST(Load, ASlotWithoutASnapshotGetsOneFromItsRecord)
{
    SlotWorld world;
    world.addAll({u"A"_s, u"FB"_s, u"C"_s});
    // The records and the list file stay, and they hold enough to rebuild each snapshot with one
    // format: the text, or the paths from cp.sl.2.
    for (const char16_t* name : {u"cp.1", u"cp.2", u"cp.3"})
        ASSERT_TRUE(QFile::remove(world.file(QString::fromUtf16(name))));
    writeRaw(world.file(u"id"_s), "3\r\n");

    Reloaded again(world.dir.path());
    ASSERT_EQ(again.table.usedCount(), 3);
    EXPECT_EQ(parseSnapshot(contentOf(world.file(u"cp.1"_s))), SnapshotRecords{textFormat(u"A"_s)});
    EXPECT_EQ(parseSnapshot(contentOf(world.file(u"cp.2"_s))),
              SnapshotRecords{fileListFormat(pathsOf(u"FB"_s))});
    EXPECT_EQ(again.table.slot(2).files, pathsOf(u"FB"_s));
    EXPECT_EQ(again.table.slot(3).text, u"C"_s);
}

TEST(Load, ReportsTheNewSlots)
{
    SlotWorld world;
    world.add(u"A"_s);
    SlotTable table(world.dir.path());
    // Connected before load, since a signal sent during the call would otherwise be missed.
    SignalCounter changed(&table, &SlotTable::slotsChanged);
    table.load();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(table.usedCount(), 1);
}

} // namespace
