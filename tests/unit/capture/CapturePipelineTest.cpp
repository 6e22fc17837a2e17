/*
 * Puts a CapturePipeline between a fake clipboard and a slot table on disk, and checks which rows,
 * slots, popups and toolbar states each clipboard change leaves behind. A copy changes the
 * clipboard as another program would; the pipeline reads it, reports it through clipboardSeen,
 * records it and ends the round with changeHandled. Without a delay or a late owner all of this
 * happens inside the copy call, so the tests can check right after it. With a delay they call the
 * timer handlers themselves instead of waiting. Faults, limits and options have to be set before
 * the copy they should affect.
 */
#include "capture/CapturePipeline.h"

#include "SlotWorld.h"
#include "app/AppState.h"
#include "ui/main/Toolbar.h"
#include "ui/notify/PopupRules.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDirIterator>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane::capture;
using namespace veltrane::capture::test;
using veltrane::app::Option;
using veltrane::ui::toolbarAfter;
using veltrane::ui::ToolbarState;
using veltrane::ui::notify::popsUpFor;

namespace {

// Text rows and file rows share one type so that a single list also shows the order in which the
// two kinds were written. The field that does not belong to the row's kind stays empty.
struct HistoryRow {
    bool files = false;
    QString text;
    QStringList paths;
    QDateTime when;

    // Compares the time too, so a row written with another time than the expected one fails the
    // comparison.
    friend bool operator==(const HistoryRow&, const HistoryRow&) = default;
};

// Appends in call order and merges nothing, so two equal rows in a test mean that the pipeline
// really wrote twice.
class RecordingHistory final : public HistorySink {
public:
    void addText(const QString& text, const QDateTime& when) override
    {
        rows.append({false, text, {}, when});
    }
    void addFiles(const QStringList& paths, const QDateTime& when) override
    {
        rows.append({true, {}, paths, when});
    }

    QList<HistoryRow> rows;
};

// The capture with its table, clipboard, settings and history, at 14:30.
struct CaptureWorld {
    // History and popups start switched on, so a test that expects neither has to turn the option
    // off or bring about the reason itself.
    CaptureWorld()
    {
        setOption(Option::SaveHistory, true);
        setOption(Option::PopupOnChange, true);
        // The windows follow what the pipeline saw as the program's windows do.
        QObject::connect(&pipeline, &CapturePipeline::clipboardSeen, &pipeline,
                         [this](const ClipboardSeen& seen) {
                             // The new state is worked out from the previous one, and the pause
                             // flag is read when the signal arrives, so a test must set the pause
                             // before it copies.
                             toolbar = toolbarAfter(toolbar, seen, state.trackingPaused);
                             // The content is dereferenced only after popsUpFor has agreed, so
                             // that rule has to refuse whenever nothing was read.
                             if (popsUpFor(seen, state.settings))
                                 popups.append(*seen.content);
                         });
    }

    void setOption(Option option, bool on) { state.settings.setValue(option, on ? 1 : 0); }
    // The name decides the formats: "A" gives the text A, while "FB" gives a file list without
    // text, holding pathsOf("FB").
    void copy(const QString& name)
    {
        world.clipboard.setContentFromOtherProgram(entryFormats(name));
    }
    void copyFormats(const SnapshotRecords& formats, bool secret = false)
    {
        world.clipboard.setContentFromOtherProgram(formats, secret);
    }
    // Content that is there without a change being announced, as at start.
    void placeQuietly(const SnapshotRecords& formats)
    {
        // With listening off the new content announces no change. It has to go on again
        // afterwards, or later copies in the same test would go unnoticed.
        world.clipboard.setListening(false);
        copyFormats(formats);
        world.clipboard.setListening(true);
    }
    // Lets a late owner's answers arrive.
    void settle()
    {
        // Bounds the wait, so that a read that never ends shows up as a failed assertion below.
        QDeadlineTimer patience(10'000);
        while (world.clipboard.pendingReads() > 0 && !patience.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        // A failed assertion leaves only this helper, not the test that called it, so the
        // expectations after the call still run.
        ASSERT_EQ(world.clipboard.pendingReads(), 0);
    }
    // The capture delay runs out.
    void elapse()
    {
        // Guards against calling the handler when no change is waiting, which would let a test
        // pass without a delayed round. The timer itself has not fired here, so a later check of
        // idle() also demands that the handler stops it.
        ASSERT_TRUE(pipeline.isWaiting());
        pipeline.onCaptureDelayElapsed();
    }

    // Expected rows take world.now at the moment of the call, so a test that moved the clock
    // between the copy and the comparison would have to build its rows earlier.
    HistoryRow textRow(const QString& text) const { return {false, text, {}, world.now}; }
    HistoryRow filesRow(const QStringList& paths) const { return {true, {}, paths, world.now}; }
    const ClipSlot& current() const { return pipeline.currentEntry(); }
    // Looks at both timers as well as the waiting flag, because a timer left running would start
    // another capture after the test believes all is done.
    bool idle() const
    {
        return !pipeline.isWaiting() && !pipeline.captureDelayTimer().isActive() &&
               !pipeline.firstCaptureTimer().isActive();
    }

    SlotWorld world;
    veltrane::app::AppState state;
    RecordingHistory history;
    // Members are built in the order they are declared, so the world, state and history passed in
    // here must stay above the pipeline. They also outlive it on destruction.
    CapturePipeline pipeline{world.clipboard, world.table, state, history};
    QList<PopupContent> popups;
    ToolbarState toolbar;
};

// The world is a plain struct beside the fixture so that tests looping over cases can build a
// fresh one for each pass.
class CapturePipelineTest : public ::testing::Test, public CaptureWorld {};

TEST_F(CapturePipelineTest, ANewTextGivesAHistoryRowASlotAndThePopup)
{
    // Connected before the copy, because without a delay the round is already over when copy
    // returns.
    SignalCounter handled(&pipeline, &CapturePipeline::changeHandled);
    copy(u"A"_s);

    EXPECT_EQ(history.rows, QList<HistoryRow>{textRow(u"A"_s)});
    EXPECT_TRUE(slotsAre(world.table, {u"A"_s}));
    EXPECT_EQ(current().kind, SlotKind::Text);
    EXPECT_EQ(current().text, u"A"_s);
    // The label holds the time of the capture in brackets and ends with a space, which is part of
    // the stored value.
    EXPECT_EQ(current().timeLabel, u"(14:30) "_s);
    ASSERT_EQ(popups.size(), 1);
    EXPECT_TRUE(popups[0].hasText);
    EXPECT_EQ(popups[0].text, u"A"_s);
    EXPECT_FALSE(popups[0].hasFiles);
    // The last value stays false while tracking runs; the test with paused tracking expects the
    // same copy to give true there.
    EXPECT_EQ(toolbar, (ToolbarState{true, true, false}));
    EXPECT_EQ(handled.count(), 1);
    EXPECT_TRUE(idle());
}

TEST_F(CapturePipelineTest, TheSameTextTwiceWritesTwoRowsAndOneSlot)
{
    copy(u"A"_s);
    // The history does not look for repeats, but the slot table does: the second copy equals the
    // current entry and so takes no second slot.
    copy(u"A"_s);
    EXPECT_EQ(history.rows, (QList<HistoryRow>{textRow(u"A"_s), textRow(u"A"_s)}));
    EXPECT_TRUE(slotsAre(world.table, {u"A"_s}));
}

TEST_F(CapturePipelineTest, CopyingTheTextOfSlotFiveMakesItCurrentWithoutANewSlot)
{
    // E stands fifth of seven. Comparing with the same list at the end shows that the slot found
    // again also keeps its place and is not moved to the newest end.
    const QStringList seven{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"F6"_s, u"G"_s};
    for (const QString& name : seven)
        copy(name);
    history.rows.clear();

    copy(u"E"_s);
    EXPECT_EQ(history.rows, QList<HistoryRow>{textRow(u"E"_s)});
    EXPECT_EQ(current().text, u"E"_s);
    EXPECT_TRUE(slotsAre(world.table, seven));
}

TEST_F(CapturePipelineTest, AnEmptyTextIsASlotButNoRow)
{
    // The text format is on offer although it holds no characters. That is enough for an entry of
    // kind Text, while the history leaves out a row with nothing in it.
    copyFormats({textFormat({})});
    EXPECT_TRUE(history.rows.isEmpty());
    ASSERT_EQ(world.table.usedCount(), 1);
    EXPECT_EQ(world.table.slot(1).kind, SlotKind::Text);
    EXPECT_EQ(world.table.slot(1).text, QString());
}

TEST_F(CapturePipelineTest, TextWithAFileListIsAFileListEntryCarryingTheText)
{
    const QStringList paths{u"/home/u/a"_s, u"/home/u/b"_s};
    copyFormats({textFormat(u"note"_s), fileListFormat(paths)});

    // One capture writes two rows, the text before the files, but takes only one slot.
    EXPECT_EQ(history.rows, (QList<HistoryRow>{textRow(u"note"_s), filesRow(paths)}));
    ASSERT_EQ(world.table.usedCount(), 1);
    const ClipSlot& slot = world.table.slot(1);
    EXPECT_EQ(slot.kind, SlotKind::FileList);
    EXPECT_EQ(slot.files, paths);
    EXPECT_EQ(slot.text, u"note"_s);
    // The slot's files are read back from disk: the text sits in the record cp.r.1 and the paths
    // in the separate list cp.sl.1.
    EXPECT_EQ(decodeSlotRecord(contentOf(world.file(u"cp.r.1"_s))).text, u"note"_s);
    EXPECT_EQ(decodeSlotList(contentOf(world.file(u"cp.sl.1"_s))), paths);
}

TEST_F(CapturePipelineTest, AFileListAloneKeepsTheTextOfThePreviousCapture)
{
    copy(u"A"_s);
    // This copy offers no text, so nothing replaces the text A of the current entry. The new slot
    // therefore carries A along, although the history gets just a file row.
    copy(u"FB"_s);
    EXPECT_EQ(history.rows.last(), filesRow(pathsOf(u"FB"_s)));
    EXPECT_EQ(current().kind, SlotKind::FileList);
    EXPECT_EQ(current().files, pathsOf(u"FB"_s));
    EXPECT_EQ(current().text, u"A"_s);
    EXPECT_EQ(world.table.usedCount(), 2);
}

TEST_F(CapturePipelineTest, AnImageAloneAddsNothingAndHidesShowClipboard)
{
    copy(u"A"_s);
    ASSERT_EQ(toolbar, (ToolbarState{true, true, false}));
    history.rows.clear();

    // The content can be read but offers neither text nor files, so the second toolbar value drops
    // to false.
    copyFormats({richFormat("\x89PNG")});
    EXPECT_TRUE(history.rows.isEmpty());
    EXPECT_TRUE(slotsAre(world.table, {u"A"_s}));
    EXPECT_EQ(toolbar, (ToolbarState{true, false, false}));
    // A popup is still requested for the image, after the one for A, but with both flags off.
    ASSERT_EQ(popups.size(), 2);
    EXPECT_FALSE(popups[1].hasText || popups[1].hasFiles);
}

// Without text or a file list on offer only the file list of the current entry is emptied; its
// kind and text stay from the capture before. Nothing is written for it.
TEST_F(CapturePipelineTest, AnImageEmptiesOnlyTheFileListOfTheCurrentEntry)
{
    copy(u"A"_s);
    copy(u"FB"_s);
    copyFormats({richFormat("image")});
    EXPECT_EQ(current().kind, SlotKind::FileList);
    EXPECT_TRUE(current().files.isEmpty());
    EXPECT_EQ(current().text, u"A"_s);
    // Slots are numbered from 1, so files with the number 0 would mean that the emptied current
    // entry had been stored.
    EXPECT_FALSE(QFile::exists(world.file(u"cp.r.0"_s)));
    EXPECT_FALSE(QFile::exists(world.file(u"cp.sl.0"_s)));
    EXPECT_TRUE(slotsAre(world.table, {u"A"_s, u"FB"_s}));

    // The current entry no longer holds the paths, so it cannot be what matches here. The equal
    // entry is found in slot 2, which fills the current list again without adding a third slot.
    copy(u"FB"_s);
    EXPECT_EQ(current().files, pathsOf(u"FB"_s));
    EXPECT_TRUE(slotsAre(world.table, {u"A"_s, u"FB"_s}));
}

TEST_F(CapturePipelineTest, TheSameTextAfterAnImageIsStillTheCurrentEntry)
{
    copy(u"A"_s);
    copy(u"B"_s);
    // The image leaves the kind and text of B in place, so the next copy of B still finds an equal
    // entry. It gets its row all the same, while the image has none.
    copyFormats({richFormat("image")});
    copy(u"B"_s);
    EXPECT_TRUE(slotsAre(world.table, {u"A"_s, u"B"_s}));
    EXPECT_EQ(history.rows, (QList<HistoryRow>{textRow(u"A"_s), textRow(u"B"_s), textRow(u"B"_s)}));
}

TEST_F(CapturePipelineTest, WithoutSaveHistoryNoRowIsWritten)
{
    // Switches off rows for texts and file lists alike, and must not touch the slots, which are
    // recorded independently of the history.
    setOption(Option::SaveHistory, false);
    copy(u"A"_s);
    copy(u"FB"_s);
    EXPECT_TRUE(history.rows.isEmpty());
    EXPECT_TRUE(slotsAre(world.table, {u"A"_s, u"FB"_s}));
}

TEST_F(CapturePipelineTest, WhileTheHistoryIsUnavailableNoRowIsWrittenWhateverSaveHistorySays)
{
    // A flag of its own, apart from the user's option. The last expectation makes sure that the
    // option is not changed to reach the same effect.
    state.historyUnavailable = true;
    copy(u"A"_s);
    copy(u"FB"_s);
    EXPECT_TRUE(history.rows.isEmpty());
    EXPECT_TRUE(slotsAre(world.table, {u"A"_s, u"FB"_s}));
    EXPECT_TRUE(state.settings.isOn(Option::SaveHistory));
}

TEST_F(CapturePipelineTest, WhileTrackingIsPausedOnlyThePopupAndTheToolbarFollow)
{
    state.trackingPaused = true;
    copy(u"A"_s);
    EXPECT_TRUE(history.rows.isEmpty());
    EXPECT_EQ(world.table.usedCount(), 0);
    EXPECT_TRUE(current().kind == SlotKind::None);
    ASSERT_EQ(popups.size(), 1);
    EXPECT_EQ(popups[0].text, u"A"_s);
    EXPECT_EQ(toolbar, (ToolbarState{true, true, true}));

    copyFormats({richFormat("image")});
    EXPECT_FALSE(toolbar.addVisible);

    copy(u"FB"_s);
    // An explicit capture goes ahead despite the pause. A was copied during the pause and never
    // captured, so FB becomes the first slot and the only row.
    pipeline.captureNow();
    EXPECT_TRUE(slotsAre(world.table, {u"FB"_s}));
    EXPECT_EQ(history.rows, QList<HistoryRow>{filesRow(pathsOf(u"FB"_s))});
}

TEST_F(CapturePipelineTest, WithoutPopupOnChangeNoPopupIsRequested)
{
    setOption(Option::PopupOnChange, false);
    SignalCounter noticed(&pipeline, &CapturePipeline::changeHandled);
    copy(u"A"_s);
    EXPECT_TRUE(popups.isEmpty());
    // The round is still counted as handled, which shows that the change was noticed and just the
    // popup was held back.
    EXPECT_EQ(noticed.count(), 1);
}

// Secret content reaches no file, no row, no slot and no popup, whichever way it is captured.
TEST_F(CapturePipelineTest, SecretContentIsNeverRecorded)
{
    // Mixes Latin and Cyrillic letters, so its UTF-8 bytes differ from the clipboard's own
    // encoding and the two searches below look for different byte patterns.
    const QString secret = u"hunter2-Пароль"_s;
    struct Trigger {
        const char* name;
        std::function<void(CaptureWorld&)> run;
    };
    // Each case reaches the secret content by another path through the pipeline. The second
    // argument of copyFormats marks the content as secret.
    const Trigger triggers[] = {
        {"change", [&](CaptureWorld& t) { t.copyFormats({textFormat(secret)}, true); }},
        {"change after the delay",
         [&](CaptureWorld& t) {
             // Set only now, after the loop has copied A without a delay, so that A already has
             // its slot and is not waiting together with the secret.
             t.setOption(Option::CaptureDelay, true);
             t.copyFormats({textFormat(secret)}, true);
             t.elapse();
         }},
        {"change while paused",
         [&](CaptureWorld& t) {
             t.state.trackingPaused = true;
             t.copyFormats({textFormat(secret)}, true);
         }},
        {"add command",
         [&](CaptureWorld& t) {
             // No change is announced, so the explicit capture alone is responsible for whatever
             // is found afterwards.
             t.world.clipboard.setListening(false);
             t.copyFormats({textFormat(secret)}, true);
             t.pipeline.captureNow();
         }},
        {"first capture",
         [&](CaptureWorld& t) {
             t.world.clipboard.setListening(false);
             // Adds a file list, so that the refusal has to cover the paths as well as the text.
             t.copyFormats({textFormat(secret), fileListFormat({u"/s"_s})}, true);
             t.pipeline.start();
             t.pipeline.onFirstCaptureDue();
         }},
    };
    for (const Trigger& trigger : triggers) {
        SCOPED_TRACE(trigger.name);
        // A fresh world for each trigger, since the delay, the pause and the switched-off
        // listening would otherwise carry over to the next case.
        CaptureWorld t;
        // Gives the table, the folder and the toolbar something to hold, so the checks below
        // compare with a known state and the file search has files to read.
        t.copy(u"A"_s);
        t.history.rows.clear();
        t.popups.clear();

        trigger.run(t);
        EXPECT_TRUE(t.history.rows.isEmpty());
        EXPECT_TRUE(slotsAre(t.world.table, {u"A"_s}));
        EXPECT_EQ(t.current().text, u"A"_s);
        EXPECT_TRUE(t.popups.isEmpty());
        // The copy of A had turned this on and only clipboardSeen changes the toolbar. The add
        // command and the first capture must therefore report the secret content too, without
        // recording it.
        EXPECT_FALSE(t.toolbar.showVisible);
        EXPECT_FALSE(t.toolbar.addVisible);
        // Includes hidden files, so that leftovers with a leading dot are searched as well.
        QDirIterator files(t.world.dir.path(), QDir::Files | QDir::Hidden);
        while (files.hasNext()) {
            const QByteArray bytes = contentOf(files.next());
            EXPECT_FALSE(bytes.contains(secret.toUtf8())) << files.fileName().toStdString();
            // Searches for the raw clipboard form without its last two bytes, so text stored
            // without that ending is found too.
            EXPECT_FALSE(bytes.contains(textFormat(secret).bytes.chopped(2)))
                << files.fileName().toStdString();
        }
    }
}

TEST_F(CapturePipelineTest, AClipboardThatCannotBeOpenedIsNotCaptured)
{
    copy(u"A"_s);
    history.rows.clear();
    popups.clear();
    const ToolbarState before = toolbar;
    // Set after A was captured, so there is a table, a current entry and a toolbar state that the
    // failed reads could wrongly change. Both the change and the explicit capture are tried.
    world.clipboard.setReadFails(true);

    copy(u"B"_s);
    pipeline.captureNow();
    EXPECT_TRUE(history.rows.isEmpty());
    EXPECT_TRUE(popups.isEmpty());
    EXPECT_TRUE(slotsAre(world.table, {u"A"_s}));
    EXPECT_EQ(current().text, u"A"_s);
    EXPECT_EQ(toolbar, before);
}

// Content whose text or file list did not arrive whole is not captured, not even in part: no
// history row for the text that did arrive, no slot.
TEST_F(CapturePipelineTest, AnEntryThatDidNotArriveWholeIsNotCaptured)
{
    const veltrane::platform::FormatId text = veltrane::platform::format::UnicodeText;
    const veltrane::platform::FormatId files = veltrane::platform::format::FileList;
    // The last case announces 2^40 bytes without supplying them, so the size has to be judged from
    // the announcement. The shift is done in 64 bits because it would not fit an int.
    const struct {
        const char* name;
        std::function<void(veltrane::platform::fake::FakeClipboard&)> fault;
    } faults[] = {
        {"text unreadable", [&](auto& clipboard) { clipboard.setUnreadable(text); }},
        {"file list unreadable", [&](auto& clipboard) { clipboard.setUnreadable(files); }},
        {"file list too large",
         [&](auto& clipboard) { clipboard.setAnnouncedSize(files, std::int64_t(1) << 40); }},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.name);
        CaptureWorld t;
        t.copy(u"A"_s);
        t.history.rows.clear();
        f.fault(t.world.clipboard);
        // Text and file list come together while the fault hits one of them, so a pipeline that
        // recorded the intact half would leave a row or a slot here.
        t.copyFormats({textFormat(u"B"_s), fileListFormat({u"/x"_s})});
        EXPECT_TRUE(t.history.rows.isEmpty());
        EXPECT_TRUE(slotsAre(t.world.table, {u"A"_s}));
        EXPECT_EQ(t.current().text, u"A"_s);
    }
}

// An owner that answers late holds up nothing: the change returns at once, a change during the
// read gets one more round, and each round captures what its read found.
TEST_F(CapturePipelineTest, ALateOwnerIsCapturedWhenItAnswersAndChangesMeanwhileGetOneMoreRound)
{
    copy(u"A"_s);
    // Set after A, which is therefore captured at once, while the reads that follow finish only
    // when events are processed.
    world.clipboard.setAnswerDelay(std::chrono::milliseconds(30));
    SignalCounter handled(&pipeline, &CapturePipeline::changeHandled);

    // Starts the read for B and returns. C and D then arrive while it is pending and share the one
    // extra round, which finds D; C is gone by then and leaves no trace.
    copy(u"B"_s);
    EXPECT_EQ(handled.count(), 0);
    EXPECT_TRUE(slotsAre(world.table, {u"A"_s}));
    copy(u"C"_s);
    copy(u"D"_s);
    // The second read can start only after the first has ended, so a single wait could stop
    // between the two.
    settle();
    settle();

    EXPECT_EQ(handled.count(), 2);
    EXPECT_TRUE(slotsAre(world.table, {u"A"_s, u"B"_s, u"D"_s}));
    EXPECT_EQ(history.rows, (QList<HistoryRow>{textRow(u"A"_s), textRow(u"B"_s), textRow(u"D"_s)}));
}

// A format whose owner never answers is left out once the read's time is up; the entry is
// captured with what did arrive. Without its text nothing is captured.
TEST_F(CapturePipelineTest, AFormatThatNeverArrivesIsLeftOutAndAMissingTextDropsTheCapture)
{
    veltrane::platform::ReadLimits quick;
    // A short deadline keeps the test quick, since the hanging format below uses up the whole
    // time.
    quick.captureDeadline = std::chrono::milliseconds(20);
    world.clipboard.setReadLimits(quick);

    world.clipboard.setHanging(RichFormat);
    // The hanging format is listed before the text, so the text has to get through although an
    // earlier format never answers.
    copyFormats({richFormat("<b>B</b>"), textFormat(u"B"_s)});
    settle();
    ASSERT_EQ(world.table.usedCount(), 1);
    EXPECT_EQ(world.table.slot(1).text, u"B"_s);
    EXPECT_EQ(parseSnapshot(contentOf(world.file(u"cp.1"_s))), SnapshotRecords{textFormat(u"B"_s)});

    world.clipboard.setHanging(veltrane::platform::format::UnicodeText);
    // Here the missing format is the text itself, so the whole capture is dropped and the slot and
    // row of B remain alone.
    copyFormats({textFormat(u"C"_s)});
    settle();
    EXPECT_EQ(world.table.usedCount(), 1);
    EXPECT_EQ(history.rows, QList<HistoryRow>{textRow(u"B"_s)});
}

// Formats over the limits are left out of the snapshot; a text over them is not captured at all.
TEST_F(CapturePipelineTest, FormatsOverTheLimitsAreLeftOutAndATextOverThemIsNotCaptured)
{
    veltrane::platform::ReadLimits small;
    // The first copy offers 101 bytes of rich content, one more than a format may have. In the
    // second, 90 bytes pass that limit, but 40 characters of UTF-16 text already take at least 80,
    // and 170 is over the 150 for the whole capture. In the last, 60 characters need at least 120
    // bytes, so the text itself is too large and nothing is recorded.
    small.formatBytes = 100;
    small.captureBytes = 150;
    world.clipboard.setReadLimits(small);

    copyFormats({textFormat(QString(40, u'a')), richFormat(QByteArray(101, 'r'))});
    EXPECT_EQ(parseSnapshot(contentOf(world.file(u"cp.1"_s))),
              SnapshotRecords{textFormat(QString(40, u'a'))});

    copyFormats({textFormat(QString(40, u'b')), richFormat(QByteArray(90, 'r'))});
    EXPECT_EQ(parseSnapshot(contentOf(world.file(u"cp.2"_s))),
              SnapshotRecords{textFormat(QString(40, u'b'))});

    copyFormats({textFormat(QString(60, u'c'))});
    EXPECT_EQ(world.table.usedCount(), 2);
    EXPECT_EQ(history.rows.size(), 2);
}

TEST_F(CapturePipelineTest, TheDelayMergesChangesIntoOneCapture)
{
    setOption(Option::CaptureDelay, true);
    SignalCounter noticed(&pipeline, &CapturePipeline::changeHandled);
    copy(u"A"_s);
    EXPECT_TRUE(pipeline.isWaiting());
    EXPECT_TRUE(pipeline.captureDelayTimer().isActive());
    EXPECT_TRUE(pipeline.captureDelayTimer().isSingleShot());
    EXPECT_EQ(pipeline.captureDelayTimer().interval(), 500);
    EXPECT_EQ(noticed.count(), 0);
    EXPECT_TRUE(history.rows.isEmpty());

    copy(u"B"_s);
    copy(u"C"_s);
    // The popup waits for the delay like the rows do. Once it runs out, the clipboard is read as
    // it then is, so A and B appear nowhere.
    EXPECT_TRUE(popups.isEmpty());
    elapse();
    EXPECT_EQ(noticed.count(), 1);
    ASSERT_EQ(popups.size(), 1);
    EXPECT_EQ(popups[0].text, u"C"_s);
    EXPECT_EQ(history.rows, QList<HistoryRow>{textRow(u"C"_s)});
    EXPECT_TRUE(slotsAre(world.table, {u"C"_s}));
    EXPECT_TRUE(idle());
}

TEST_F(CapturePipelineTest, TheDelayIsInjected)
{
    // Two different values show which is which: the first sets the capture delay and the second
    // the wait for the first capture.
    CapturePipeline other(world.clipboard, world.table, state, history,
                          {std::chrono::milliseconds(7), std::chrono::milliseconds(9)});
    EXPECT_EQ(other.captureDelayTimer().interval(), 7);
    EXPECT_EQ(other.firstCaptureTimer().interval(), 9);
}

// A change that arrives while a round is handled gets exactly one more round.
TEST_F(CapturePipelineTest, AChangeDuringARoundGetsOneMoreRound)
{
    for (const bool delay : {false, true}) {
        SCOPED_TRACE(delay ? "with delay" : "without delay");
        CaptureWorld t;
        t.setOption(Option::CaptureDelay, delay);
        int rounds = 0;
        QObject::connect(&t.pipeline, &CapturePipeline::changeHandled, &t.pipeline, [&] {
            // Copies from inside the handler of the first round, while the pipeline is still busy
            // with it. The condition keeps the second round from copying again, which would never
            // end.
            if (++rounds == 1) {
                t.copy(u"B"_s);
                t.copy(u"C"_s);
            }
        });
        t.copy(u"A"_s);
        // With a delay each round needs its own elapse. Without one, the extra round has already
        // run by the time copy returns. Either way it finds C, and B is skipped.
        if (delay) {
            t.elapse();
            EXPECT_EQ(rounds, 1);
            t.elapse();
        }
        EXPECT_EQ(rounds, 2);
        EXPECT_EQ(t.history.rows, (QList<HistoryRow>{t.textRow(u"A"_s), t.textRow(u"C"_s)}));
        EXPECT_TRUE(slotsAre(t.world.table, {u"A"_s, u"C"_s}));
        EXPECT_TRUE(t.idle());
    }
}

TEST_F(CapturePipelineTest, TheFirstCaptureComesOnceAfterStart)
{
    placeQuietly(entryFormats(u"A"_s));
    pipeline.start();
    EXPECT_TRUE(pipeline.firstCaptureTimer().isActive());
    EXPECT_TRUE(pipeline.firstCaptureTimer().isSingleShot());
    EXPECT_EQ(pipeline.firstCaptureTimer().interval(), 1000);
    EXPECT_TRUE(history.rows.isEmpty());

    // Called directly instead of waiting a second, so idle() below also demands that the handler
    // stops the timer. No popup is expected although the option is on, since the user has not just
    // copied anything.
    pipeline.onFirstCaptureDue();
    EXPECT_TRUE(slotsAre(world.table, {u"A"_s}));
    EXPECT_EQ(history.rows, QList<HistoryRow>{textRow(u"A"_s)});
    EXPECT_TRUE(popups.isEmpty());
    EXPECT_TRUE(idle());
}

TEST_F(CapturePipelineTest, TheFirstCaptureAddsNothingForAnExistingSlot)
{
    copy(u"A"_s);
    copy(u"B"_s);
    // Loads the files that the first table wrote to the same folder, as a new start of the program
    // would find them.
    SlotTable restarted(world.dir.path(), [this] { return world.now; });
    restarted.load();
    veltrane::app::AppState freshState;
    CapturePipeline fresh(world.clipboard, restarted, freshState, history);
    // Placed without an announcement because both the old and the fresh pipeline work on this
    // clipboard, and the first capture should be the one to find A.
    placeQuietly(entryFormats(u"A"_s));
    fresh.start();
    fresh.onFirstCaptureDue();
    EXPECT_TRUE(slotsAre(restarted, {u"A"_s, u"B"_s}));
    // The known entry becomes the current one even though no slot is added or moved.
    EXPECT_EQ(fresh.currentEntry().text, u"A"_s);
}

// Starts with richA in slot 1 and B in slot 2. B is the current entry and also what the clipboard
// holds, so a restore of slot 1 visibly changes the content.
class RestoreTest : public CapturePipelineTest {
protected:
    void SetUp() override
    {
        copyFormats(richA);
        copy(u"B"_s);
        history.rows.clear();
        popups.clear();
    }

    // The marker format holds the name, as for every test entry, plus a binary format.
    const SnapshotRecords richA{
        textFormat(u"A"_s), richFormat("A"_ba), {0xC00F, QByteArray("\0\x01\xff\0", 4)}};
};

TEST_F(RestoreTest, GivesBackEveryFormatAndCapturesNothing)
{
    for (const bool delay : {false, true}) {
        SCOPED_TRACE(delay ? "with delay" : "without delay");
        setOption(Option::CaptureDelay, delay);
        popups.clear();
        SignalCounter slotsChanged(&world.table, &SlotTable::slotsChanged);

        pipeline.restore(1);
        // The content is back at once, even with a delay. What waits is the handling of the change
        // that the restore itself causes, and with it the popup.
        EXPECT_EQ(world.clipboard.content(), richA);
        if (delay) {
            EXPECT_TRUE(popups.isEmpty());
            elapse();
        }
        ASSERT_EQ(popups.size(), 1);
        EXPECT_EQ(popups[0].text, u"A"_s);
        EXPECT_TRUE(history.rows.isEmpty());
        // The current entry stays B although the clipboard now holds A, because a restore is not a
        // capture.
        EXPECT_EQ(current().text, u"B"_s);
        EXPECT_EQ(world.table.usedCount(), 2);
        EXPECT_EQ(slotsChanged.count(), 0);
        EXPECT_FALSE(state.trackingPaused);
        EXPECT_TRUE(idle());
    }
}

TEST_F(RestoreTest, AChangeOfAnotherProgramRightAfterIsCaptured)
{
    for (const bool delay : {false, true}) {
        SCOPED_TRACE(delay ? "with delay" : "without delay");
        setOption(Option::CaptureDelay, delay);
        history.rows.clear();
        pipeline.restore(2);
        // The exemption must cover the restore's own change and nothing more. With a delay both
        // changes fall into one round, which still has to capture C.
        copy(u"C"_s);
        if (delay)
            elapse();
        EXPECT_EQ(history.rows, QList<HistoryRow>{textRow(u"C"_s)});
        EXPECT_EQ(current().text, u"C"_s);
        pipeline.restore(1);
        // C is the current entry by now, so this copy adds a second row but no slot. The second
        // pass starts with C already in slot 3, which is why three slots are left at the end.
        copy(u"C"_s);
        if (delay)
            elapse();
        EXPECT_EQ(history.rows.size(), 2);
    }
    EXPECT_TRUE(slotsAre(world.table, {u"A"_s, u"B"_s, u"C"_s}));
}

TEST_F(RestoreTest, AChangeStillWaitingIsCapturedBeforeTheRestore)
{
    setOption(Option::CaptureDelay, true);
    copy(u"X"_s);
    // The waiting round has to run before the restore replaces the content, or X would be lost.
    // The elapse below then handles the restore's own change, which gives a popup but no row.
    pipeline.restore(1);
    EXPECT_EQ(history.rows, QList<HistoryRow>{textRow(u"X"_s)});
    EXPECT_EQ(current().text, u"X"_s);
    elapse();
    EXPECT_EQ(history.rows.size(), 1);
    EXPECT_EQ(current().text, u"X"_s);
    ASSERT_EQ(popups.size(), 2);
    EXPECT_EQ(popups[1].text, u"A"_s);
    EXPECT_EQ(world.clipboard.content(), richA);
}

TEST_F(RestoreTest, TheNextCopyIsComparedWithTheEntryCapturedBeforeTheRestore)
{
    pipeline.restore(1);
    // Had the restore made A the current entry, this copy would be compared with A. It is compared
    // with B, gets its row and takes no new slot.
    copy(u"B"_s);
    EXPECT_EQ(history.rows, QList<HistoryRow>{textRow(u"B"_s)});
    EXPECT_EQ(current().text, u"B"_s);
    EXPECT_EQ(world.table.usedCount(), 2);

    pipeline.restore(2);
    copyFormats(richA);
    EXPECT_EQ(current().text, u"A"_s);
    EXPECT_EQ(world.table.usedCount(), 2);
}

TEST_F(RestoreTest, TheUsersPauseOutlastsARestore)
{
    state.trackingPaused = true;
    pipeline.restore(1);
    // A restore must not record its own change, but it may not end the user's pause either. The
    // copy of C afterwards shows that the pause is still in force.
    EXPECT_TRUE(state.trackingPaused);
    EXPECT_EQ(popups.size(), 1);
    EXPECT_TRUE(toolbar.addVisible);
    copy(u"C"_s);
    EXPECT_TRUE(history.rows.isEmpty());
}

TEST_F(RestoreTest, AMissingSnapshotLeavesTheClipboardEmptyAndTrackingOn)
{
    // The slot stays in the table and only its snapshot is gone. The clipboard ends up empty
    // instead of keeping B, and the next copy must be captured as usual.
    ASSERT_TRUE(QFile::remove(world.file(u"cp.1"_s)));
    pipeline.restore(1);
    EXPECT_TRUE(world.clipboard.content().isEmpty());
    EXPECT_TRUE(history.rows.isEmpty());
    copy(u"C"_s);
    EXPECT_EQ(history.rows, QList<HistoryRow>{textRow(u"C"_s)});
}

TEST_F(RestoreTest, ANumberOutsideTheSlotsDoesNothing)
{
    // Slots run from 1 to 12, so these are the two numbers just outside each end. The clipboard
    // has to keep the B that SetUp left there.
    for (const int n : {0, -1, 13, 14}) {
        pipeline.restore(n);
        EXPECT_EQ(world.clipboard.content(), entryFormats(u"B"_s)) << n;
    }
    EXPECT_TRUE(popups.isEmpty());
}

} // namespace
