#include "capture/SlotTable.h"

#include "SlotWorld.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;
using namespace veltrane::capture;
using namespace veltrane::capture::test;
namespace format = veltrane::platform::format;

namespace {

const QStringList Twelve{u"A"_s, u"B"_s, u"FC"_s, u"D"_s, u"E"_s, u"FF"_s,
                         u"G"_s, u"H"_s, u"I"_s,  u"J"_s, u"K"_s, u"FL"_s};

ClipSlot makeSlot(SlotKind kind, const QStringList& files, const QString& text,
                  const QString& label = u"(10:00) "_s)
{
    return ClipSlot{kind, files, label, text};
}

// A fresh table over the same folder, loaded as at start.
struct Reloaded {
    explicit Reloaded(const QString& folder) : table(folder, editor) { table.load(); }
    EditorLink editor;
    SlotTable table;
};

TEST(AssignmentRec, CopiesTheRecordAndReplacesFilesOnlyForAFileList)
{
    SlotWorld world;
    SlotTable& table = world.table;
    table.record(1) = makeSlot(SlotKind::FileList, {u"/old"_s}, u"old text"_s, u"(01:01) "_s);

    table.record(2) = makeSlot(SlotKind::Text, {u"/ignored"_s}, u"new text"_s, u"(02:02) "_s);
    table.assignmentRec(1, 2);
    EXPECT_EQ(table.record(1).kind, SlotKind::Text);
    EXPECT_EQ(table.record(1).text, u"new text"_s);
    EXPECT_EQ(table.record(1).timeLabel, u"(02:02) "_s);
    EXPECT_EQ(table.record(1).files, QStringList{u"/old"_s});

    table.record(3) = makeSlot(SlotKind::FileList, {u"/x"_s, u"/y"_s}, {}, u"(03:03) "_s);
    table.assignmentRec(1, 3);
    EXPECT_EQ(table.record(1).kind, SlotKind::FileList);
    EXPECT_EQ(table.record(1).files, (QStringList{u"/x"_s, u"/y"_s}));
    EXPECT_EQ(table.record(1).text, QString());
}

TEST(ComparisonRec, ComparesKindAndTheContentOfThatKind)
{
    const SlotKind text = SlotKind::Text;
    const SlotKind list = SlotKind::FileList;
    struct Case {
        const char* name;
        ClipSlot a;
        ClipSlot b;
        bool equal;
    };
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
    SlotWorld world;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.table.record(1) = c.a;
        world.table.record(2) = c.b;
        EXPECT_EQ(world.table.comparisonRec(1, 2), c.equal);
        EXPECT_EQ(world.table.comparisonRec(2, 1), c.equal);
    }
}

TEST(SaveClipboard, TheFirstEntryBecomesSlotOneWithItsThreeFiles)
{
    SlotWorld world;
    SignalCounter changed(&world.table, &SlotTable::slotsChanged);

    EXPECT_TRUE(world.add(u"A"_s));
    EXPECT_TRUE(slotsAre(world.table, {u"A"_s}));
    EXPECT_EQ(world.table.record(1).timeLabel, u"(14:30) "_s);
    EXPECT_EQ(contentOf(world.file(u"cp.r.1"_s)), QByteArray("CF_TEXT\r\n(14:30) \r\nA\r\n"));
    EXPECT_EQ(parseSnapshot(contentOf(world.file(u"cp.1"_s))), entryFormats(u"A"_s));
    EXPECT_EQ(contentOf(world.file(u"id"_s)), QByteArray("1\r\n"));
    EXPECT_EQ(namesIn(world.dir.path()), (QStringList{u"cp.1"_s, u"cp.r.1"_s, u"id"_s}));
    EXPECT_EQ(changed.count(), 1);
}

TEST(SaveClipboard, AFileListGetsItsListFile)
{
    SlotWorld world;
    world.addAll({u"A"_s, u"FB"_s});
    EXPECT_TRUE(slotsAre(world.table, {u"A"_s, u"FB"_s}));
    EXPECT_EQ(contentOf(world.file(u"cp.sl.2"_s)),
              QByteArray("/data/FB/one\r\n/data/FB/two two\r\n"));
}

TEST(SaveClipboard, TheSameEntryTwiceChangesNothing)
{
    SlotWorld world;
    world.add(u"A"_s);
    world.now = world.now.addSecs(120);
    SignalCounter changed(&world.table, &SlotTable::slotsChanged);

    EXPECT_FALSE(world.add(u"A"_s));
    EXPECT_TRUE(slotsAre(world.table, {u"A"_s}));
    EXPECT_EQ(world.table.record(1).timeLabel, u"(14:30) "_s);
    EXPECT_EQ(changed.count(), 0);
}

TEST(SaveClipboard, ADuplicateOfSlotFiveKeepsItsPlaceAndLabel)
{
    SlotWorld world;
    const QStringList seven{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"F6"_s, u"G"_s};
    world.addAll(seven);
    world.now = world.now.addSecs(600);
    EXPECT_FALSE(world.add(u"E"_s));
    EXPECT_TRUE(slotsAre(world.table, seven));
    EXPECT_EQ(world.table.record(5).timeLabel, u"(14:30) "_s);
    EXPECT_EQ(contentOf(world.file(u"id"_s)), QByteArray("7\r\n"));
}

TEST(SaveClipboard, WithTwelveSlotsTheOldestGoesAndTheFilesFollow)
{
    SlotWorld world;
    world.addAll(Twelve);
    ASSERT_TRUE(slotsAre(world.table, Twelve));
    world.now = world.now.addSecs(60);

    EXPECT_TRUE(world.add(u"FNEW"_s));
    QStringList expected = Twelve.mid(1);
    expected.append(u"FNEW"_s);
    EXPECT_TRUE(slotsAre(world.table, expected));
    EXPECT_EQ(world.table.record(12).timeLabel, u"(14:31) "_s);
    EXPECT_EQ(contentOf(world.file(u"id"_s)), QByteArray("12\r\n"));
    for (int n = 1; n <= SlotCount; ++n)
        EXPECT_NE(markerOf(world.table.snapshotPath(n)), u"A"_s);

    EXPECT_TRUE(world.add(u"T"_s));
    expected = expected.mid(1);
    expected.append(u"T"_s);
    EXPECT_TRUE(slotsAre(world.table, expected));
}

TEST(SaveClipboard, EditedSlotFollowsTheRotationUnlessTheEditorIsWriting)
{
    struct Case {
        EditedSlot before;
        bool writing;
        EditedSlot after;
    };
    const Case cases[] = {{slot(1), false, LeftTable},   {slot(2), false, slot(1)},
                          {slot(12), false, slot(11)},   {NoSlot, false, NoSlot},
                          {LeftTable, false, LeftTable}, {slot(1), true, slot(1)},
                          {slot(7), true, slot(7)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << testing::PrintToString(c.before) << (c.writing ? " writing" : ""));
        SlotWorld world;
        world.addAll(Twelve);
        world.editor.editedSlot = c.before;
        world.editor.editorWriting = c.writing;
        world.add(u"new"_s);
        EXPECT_EQ(world.editor.editedSlot, c.after);
    }
}

TEST(SaveClipboard, EditedSlotStaysWhenNothingShifts)
{
    SlotWorld world;
    world.addAll({u"A"_s, u"B"_s, u"C"_s});
    world.editor.editedSlot = slot(2);
    world.add(u"D"_s);
    EXPECT_EQ(world.editor.editedSlot, slot(2));
    world.addAll(Twelve);
    world.editor.editedSlot = slot(3);
    world.add(Twelve[4]);
    EXPECT_EQ(world.editor.editedSlot, slot(3));
}

TEST(SaveClipboard, ASnapshotIsMadeFromTheEntryWhenTheClipboardGivesNone)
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
        world.table.record(SlotTable::CurrentEntry) = entrySlot(c.entry);
        world.table.writeRecordFiles(SlotTable::CurrentEntry);
        std::unique_ptr<veltrane::platform::ClipboardView> view;
        if (c.unreadable) {
            world.clipboard.setContentFromOtherProgram(entryFormats(c.entry));
            for (const auto& f : entryFormats(c.entry))
                world.clipboard.setUnreadable(f.id);
            view = world.clipboard.readNow();
        }
        EXPECT_TRUE(world.table.saveClipboard(view.get()));
        EXPECT_EQ(parseSnapshot(contentOf(world.file(u"cp.1"_s))), SnapshotRecords{c.expected});
    }
}

TEST(SaveClipboard, AStaleListFileNeverStaysWithATextSlot)
{
    SlotWorld world;
    world.add(u"A"_s);
    ASSERT_TRUE(writeRaw(world.file(u"cp.sl.2"_s), "/stale\r\n"));
    ASSERT_TRUE(writeRaw(world.file(u"cp.sl.0"_s), "/stale too\r\n"));
    world.add(u"B"_s);
    EXPECT_TRUE(slotsAre(world.table, {u"A"_s, u"B"_s}));
    EXPECT_FALSE(QFile::exists(world.file(u"cp.sl.0"_s)));
}

TEST(MoveToEnd, SlotThreeOfFiveBecomesSlotFiveWithItsFiles)
{
    SlotWorld world;
    world.addAll({u"A"_s, u"B"_s, u"FC"_s, u"D"_s, u"E"_s});
    SignalCounter changed(&world.table, &SlotTable::slotsChanged);
    world.table.moveToEnd(3);
    EXPECT_TRUE(slotsAre(world.table, {u"A"_s, u"B"_s, u"D"_s, u"E"_s, u"FC"_s}));
    EXPECT_EQ(changed.count(), 1);

    world.table.moveToEnd(1);
    EXPECT_TRUE(slotsAre(world.table, {u"B"_s, u"D"_s, u"E"_s, u"FC"_s, u"A"_s}));
}

TEST(MoveToEnd, EditedSlotFollowsTheMove)
{
    struct Case {
        EditedSlot before;
        EditedSlot after;
    };
    const Case cases[] = {{slot(3), slot(5)},    {slot(4), slot(3)}, {slot(5), slot(4)},
                          {slot(2), slot(2)},    {slot(1), slot(1)}, {NoSlot, NoSlot},
                          {LeftTable, LeftTable}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.before));
        SlotWorld world;
        world.addAll({u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s});
        world.editor.editedSlot = c.before;
        world.table.moveToEnd(3);
        EXPECT_EQ(world.editor.editedSlot, c.after);
    }
}

TEST(MoveToEnd, TheNewestSlotOrANumberOutsideTheSlotsMovesNothing)
{
    const QStringList five{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s};
    for (const int n : {5, 6, 0, -1, 12, 14}) {
        SCOPED_TRACE(n);
        SlotWorld world;
        world.addAll(five);
        world.editor.editedSlot = slot(5);
        SignalCounter changed(&world.table, &SlotTable::slotsChanged);
        world.table.moveToEnd(n);
        EXPECT_TRUE(slotsAre(world.table, five));
        EXPECT_EQ(world.editor.editedSlot, slot(5));
        EXPECT_EQ(changed.count(), 0);
    }
}

TEST(Load, GivesBackTheSlotsAsTheyWereSaved)
{
    SlotWorld world;
    world.addAll({u"A"_s, u"FB"_s, u"Щ ü"_s});
    world.table.moveToEnd(1);

    Reloaded again(world.dir.path());
    EXPECT_TRUE(slotsAre(again.table, {u"FB"_s, u"Щ ü"_s, u"A"_s}));
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(again.table.record(n).timeLabel, u"(14:30) "_s);
}

TEST(Load, CurrentScratchAndSpareEntriesStartEmpty)
{
    SlotWorld world;
    world.add(u"A"_s);
    world.add(u"A"_s);
    ASSERT_TRUE(QFile::exists(world.file(u"cp.r.0"_s)));
    Reloaded again(world.dir.path());
    for (const int n : {SlotTable::CurrentEntry, SlotTable::ScratchEntry, SlotTable::SpareEntry})
        EXPECT_TRUE(again.table.record(n).kind == SlotKind::None) << n;
    EXPECT_EQ(again.table.usedCount(), 1);
}

TEST(Load, ABlankLineBeforeATextDoesNotSurviveARestart)
{
    SlotWorld world;
    world.clipboard.setText(u"\r\nA"_s);
    world.table.record(SlotTable::CurrentEntry) = makeSlot(SlotKind::Text, {}, u"\r\nA"_s);
    const auto view = world.clipboard.readNow();
    ASSERT_TRUE(world.table.saveClipboard(view.get()));

    Reloaded again(world.dir.path());
    EXPECT_EQ(again.table.usedCount(), 1);
    EXPECT_EQ(again.table.record(1).text, u"A"_s);
}

TEST(Load, AMissingRecordFileDropsTheSlotAndTheOthersMoveUpWithTheirFiles)
{
    SlotWorld world;
    world.addAll({u"A"_s, u"FB"_s, u"C"_s});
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
        return [names](SlotWorld& w) {
            for (const QString& name : names)
                QFile::remove(w.file(name));
        };
    };
    const auto writeId = [](const char* value) {
        return [value](SlotWorld& w) { writeRaw(w.file(u"id"_s), value); };
    };
    const QStringList five{u"A"_s, u"B"_s, u"FC"_s, u"D"_s, u"E"_s};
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
        c.damage(world);
        Reloaded again(world.dir.path());
        EXPECT_TRUE(slotsAre(again.table, c.expected));
    }
}

TEST(Load, ALeftoverSnapshotOfTheCurrentEntryNeverBecomesASlot)
{
    struct Case {
        const char* name;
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
    for (const char16_t* name : {u"cp.1", u"cp.2", u"cp.3"})
        ASSERT_TRUE(QFile::remove(world.file(QString::fromUtf16(name))));
    writeRaw(world.file(u"id"_s), "3\r\n");

    Reloaded again(world.dir.path());
    ASSERT_EQ(again.table.usedCount(), 3);
    EXPECT_EQ(parseSnapshot(contentOf(world.file(u"cp.1"_s))), SnapshotRecords{textFormat(u"A"_s)});
    EXPECT_EQ(parseSnapshot(contentOf(world.file(u"cp.2"_s))),
              SnapshotRecords{fileListFormat(pathsOf(u"FB"_s))});
    EXPECT_EQ(again.table.record(2).files, pathsOf(u"FB"_s));
    EXPECT_EQ(again.table.record(3).text, u"C"_s);
}

TEST(Load, ReportsTheNewSlots)
{
    SlotWorld world;
    world.add(u"A"_s);
    EditorLink editor;
    SlotTable table(world.dir.path(), editor);
    SignalCounter changed(&table, &SlotTable::slotsChanged);
    table.load();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(table.usedCount(), 1);
}

} // namespace
