#include "SlotWorld.h"
#include "capture/SlotTable.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace veltrane::capture;
using namespace veltrane::capture::test;

namespace {

struct Scenario {
    const char* name;
    QStringList before;
    std::function<void(SlotWorld&)> operation;
    // What a start after the interruption may find, the state before or after the operation
    // included. A capture whose files were written is never lost: the operations here start
    // after that.
    QList<QStringList> acceptable;
};

QStringList loadedNames(const SlotTable& table)
{
    QStringList names;
    for (int n = 1; n <= table.usedCount(); ++n) {
        const ClipSlot& slot = table.slot(n);
        names.append(slot.kind == SlotKind::FileList ? slot.files.value(0).section(u'/', 2, 2)
                                                     : slot.text);
    }
    return names;
}

// Runs the operation once to count its file steps, then again from the same start for every
// point where it could be cut off, and loads the folder as the next start would.
TEST(CrashSafety, NoSlotIsLostWhereverAFileOperationIsCutOff)
{
    const QStringList twelve{u"A"_s, u"FB"_s, u"C"_s, u"D"_s, u"E"_s, u"FF"_s,
                             u"G"_s, u"H"_s,  u"I"_s, u"J"_s, u"K"_s, u"FL"_s};
    const QStringList five{u"A"_s, u"B"_s, u"FC"_s, u"D"_s, u"E"_s};
    const Scenario scenarios[] = {
        {"a new slot", five, [](SlotWorld& w) { w.add(u"FN"_s); }, {five + QStringList{u"FN"_s}}},
        {"rotation at twelve",
         twelve,
         [](SlotWorld& w) { w.add(u"FN"_s); },
         {twelve.mid(1) + QStringList{u"FN"_s}}},
        {"rotation at twelve with a text",
         twelve,
         [](SlotWorld& w) { w.add(u"N"_s); },
         {twelve.mid(1) + QStringList{u"N"_s}}},
        {"a file list to the end",
         five,
         [](SlotWorld& w) { w.table.moveToNewest(3); },
         {five, {u"A"_s, u"B"_s, u"D"_s, u"E"_s, u"FC"_s}}},
        {"the oldest of twelve to the end",
         twelve,
         [](SlotWorld& w) { w.table.moveToNewest(1); },
         {twelve, twelve.mid(1) + QStringList{u"A"_s}}},
        {"compaction at start",
         five,
         [](SlotWorld& w) {
             QFile::remove(w.file(u"cp.r.2"_s));
             w.table.load();
         },
         {{u"A"_s, u"FC"_s, u"D"_s, u"E"_s}}},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        int setupSteps = 0;
        int operationSteps = 0;
        {
            StoppingFileOps counter;
            SlotWorld world(&counter);
            world.addAll(s.before);
            setupSteps = counter.steps();
            s.operation(world);
            operationSteps = counter.steps() - setupSteps;
        }
        ASSERT_GT(operationSteps, 0);
        for (int done = 0; done <= operationSteps; ++done) {
            SCOPED_TRACE(testing::Message() << "cut off after step " << done);
            StoppingFileOps files(setupSteps + done);
            SlotWorld world(&files);
            world.addAll(s.before);
            s.operation(world);

            SlotTable next(world.dir.path());
            next.load();
            const QStringList found = loadedNames(next);
            EXPECT_TRUE(s.acceptable.contains(found)) << found.join(u' ').toStdString();
            for (int n = 1; n <= found.size(); ++n)
                EXPECT_TRUE(holdsEntry(next, n, found[n - 1]));
        }
    }
}

} // namespace
