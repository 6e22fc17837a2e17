/*
 * Checks that removing a slot closes the gap in memory and in the folder, and that an interrupted
 * removal loses no other slot. Entries are given by short names, added to a SlotWorld, and
 * compared with the same name list minus the removed one. A second SlotTable over the same folder
 * stands for the next start and shows what the files alone hold. The last test first counts the
 * file steps of a removal, then repeats it with a stop after each of them.
 */
#include "SlotWorld.h"
#include "capture/SlotTable.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane::capture;
using namespace veltrane::capture::test;

namespace {

// A name that begins with F stands for a file list, the others for texts, so closing a gap has to
// shift list files past slots that have none.
const QStringList Five{u"A"_s, u"B"_s, u"FC"_s, u"D"_s, u"E"_s};
const QStringList Twelve{u"A"_s, u"B"_s, u"FC"_s, u"D"_s, u"E"_s, u"FF"_s,
                         u"G"_s, u"H"_s, u"I"_s,  u"J"_s, u"K"_s, u"FL"_s};

// Adds the entries one minute apart, so every slot has a time label of its own.
void addMinuteApart(SlotWorld& world, const QStringList& names)
{
    for (const QString& name : names) {
        world.add(name);
        world.now = world.now.addSecs(60);
    }
}

// Slots count from 1 and the list from 0: without(Five, 3) drops index 2, which is FC. The list is
// taken by value, so the caller's stays whole for later comparison.
QStringList without(QStringList names, int n)
{
    names.removeAt(n - 1);
    return names;
}

TEST(RemoveSlot, TheNewerSlotsCloseTheGapWithTheirFilesAndLabels)
{
    struct Case {
        const char* name;
        QStringList before;
        int n;
    };
    const Case cases[] = {
        {"slot 3 of five, a file list", Five, 3}, {"slot 2 of five, a file list moves up", Five, 2},
        {"the newest of five", Five, 5},          {"slot 1 of twelve", Twelve, 1},
        {"slot 12 of twelve", Twelve, 12},        {"the only slot", {u"FA"_s}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlotWorld world;
        addMinuteApart(world, c.before);
        QStringList labels;
        for (int n = 1; n <= c.before.size(); ++n)
            labels.append(world.table.slot(n).timeLabel);
        // Removal is expected to leave the id file as it is, although the number of slots falls,
        // so its bytes are kept for comparison afterwards.
        const QByteArray id = contentOf(world.file(u"id"_s));
        SignalCounter changed(&world.table, &SlotTable::slotsChanged);

        world.table.remove(c.n);

        const QStringList after = without(c.before, c.n);
        EXPECT_TRUE(slotsAre(world.table, after));
        const QStringList labelsAfter = without(labels, c.n);
        for (int n = 1; n <= after.size(); ++n)
            EXPECT_EQ(world.table.slot(n).timeLabel, labelsAfter[n - 1]) << n;
        // One signal for the whole removal, even when eleven slots shift, as they do after
        // removing slot 1 of twelve.
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(contentOf(world.file(u"id"_s)), id);
    }
}

TEST(RemoveSlot, ANewStartFindsTheSlotsThatAreLeft)
{
    SlotWorld world;
    world.addAll(Five);
    world.table.remove(3);
    // The second number applies to the table after the first removal: A B FC D E becomes A B D E,
    // then B D E.
    world.table.remove(1);

    SlotTable next(world.dir.path());
    next.load();
    EXPECT_TRUE(slotsAre(next, {u"B"_s, u"D"_s, u"E"_s}));
}

TEST(RemoveSlot, EditedSlotFollowsTheRemoval)
{
    struct Case {
        EditedSlot before;
        EditedSlot after;
    };
    // Slot 3 goes, so an edited slot above it drops by one, one below it stays, and slot 3 itself
    // turns into LeftTable. The two states without a slot number pass through unchanged.
    const Case cases[] = {{slot(5), slot(4)},    {slot(4), slot(3)}, {slot(3), LeftTable},
                          {slot(2), slot(2)},    {slot(1), slot(1)}, {NoSlot, NoSlot},
                          {LeftTable, LeftTable}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.before));
        SlotWorld world;
        world.addAll(Five);
        world.editor.setEdited(c.before);
        world.table.remove(3);
        EXPECT_EQ(world.editor.edited(), c.after);
    }
}

TEST(RemoveSlot, ANumberOutsideTheSlotsRemovesNothing)
{
    // With five entries, 6 and 12 are places in the table that hold nothing, while the other
    // numbers lie outside it altogether.
    for (const int n : {0, -1, 6, 12, 13, 14}) {
        SCOPED_TRACE(n);
        SlotWorld world;
        world.addAll(Five);
        world.editor.setEdited(slot(5));
        SignalCounter changed(&world.table, &SlotTable::slotsChanged);
        world.table.remove(n);
        EXPECT_TRUE(slotsAre(world.table, Five));
        EXPECT_EQ(world.editor.edited(), slot(5));
        EXPECT_EQ(changed.count(), 0);
    }
}

// Turns slots back into the short names. A path such as "/data/FC/one" has an empty section before
// its first slash, so section 2 is "FC". Reading the first file with value(0) gives an empty name
// for a list without files instead of an access out of range.
QStringList namesOf(const SlotTable& table, int count)
{
    QStringList names;
    for (int n = 1; n <= count; ++n) {
        const ClipSlot& slot = table.slot(n);
        names.append(slot.kind == SlotKind::FileList ? slot.files.value(0).section(u'/', 2, 2)
                                                     : slot.text);
    }
    return names;
}

// Cut off after every file step of the removal, the next start finds the slots as they were or
// without the removed one; the records of the interrupted table changed in any case.
TEST(RemoveSlot, NoOtherSlotIsLostWhereverAFileOperationIsCutOff)
{
    struct Case {
        const char* name;
        QStringList before;
        int n;
    };
    const Case cases[] = {
        {"slot 3 of five, a file list", Five, 3},
        {"slot 2 of five, a file list moves up", Five, 2},
        {"slot 1 of twelve", Twelve, 1},
        {"slot 12 of twelve, a file list", Twelve, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList after = without(c.before, c.n);
        int setupSteps = 0;
        int removalSteps = 0;
        {
            // Declared before the world that is given its address, so it is destroyed after it.
            StoppingFileOps counter;
            SlotWorld world(&counter);
            world.addAll(c.before);
            setupSteps = counter.steps();
            world.table.remove(c.n);
            removalSteps = counter.steps() - setupSteps;
        }
        // Without a counted step the loop below would run once and cut nothing off, and the test
        // would pass without proving anything.
        ASSERT_GT(removalSteps, 0);
        // The limit includes the setup, which must run in full. If setup took 40 steps and the
        // removal 6, the limits go from 40, where no removal step happens, to 46, where the
        // removal completes.
        for (int done = 0; done <= removalSteps; ++done) {
            SCOPED_TRACE(testing::Message() << "cut off after step " << done);
            StoppingFileOps files(setupSteps + done);
            SlotWorld world(&files);
            world.addAll(c.before);
            world.table.remove(c.n);
            EXPECT_EQ(world.table.usedCount(), after.size());
            QStringList records = after;
            // Fills up with null strings, which compare equal to the empty names of unused slots.
            records.resize(SlotCount);
            EXPECT_EQ(namesOf(world.table, SlotCount), records);

            SlotTable next(world.dir.path());
            next.load();
            const QStringList found = namesOf(next, next.usedCount());
            // Either state is accepted, but not a mixture: a doubled, missing or misplaced entry
            // matches neither list.
            EXPECT_TRUE(found == c.before || found == after) << found.join(u' ').toStdString();
            for (int n = 1; n <= found.size(); ++n)
                EXPECT_TRUE(holdsEntry(next, n, found[n - 1]));
        }
    }
}

} // namespace
