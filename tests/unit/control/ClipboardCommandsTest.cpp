/*
 * Runs the clipboard and history commands against a real command table and checks their exit
 * codes, messages and output. A copy made on the fake clipboard goes through the capture pipeline
 * to the slot table and, by way of the recorder, to the history worker. run() then asks the
 * command table and reads the answer's body to its end. The tests share one fixture whose members
 * refer to each other, so their order of declaration matters. A test that searches the history
 * flushes it first, after the copies are made.
 */
#include "control/ClipboardCommands.h"

#include "../capture/SlotWorld.h"
#include "ChannelTestSupport.h"
#include "app/AppState.h"
#include "capture/CapturePipeline.h"
#include "capture/HistoryRecorder.h"
#include "control/CommandTable.h"
#include "control/HistorySearchBody.h"
#include "history/HistoryWorker.h"
#include "platform/fake/FakeServices.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane::control;
using veltrane::capture::test::entryFormats;
using veltrane::capture::test::pathsOf;
using veltrane::capture::test::SlotWorld;

namespace {

// What a client of a command would get.
struct Reply {
    ExitCode code = ExitCode::Done;
    QString message;
    QByteArray out;
};

// The commands of a running instance over a real slot table, capture and history database, with
// the clipboard of other programs played by the fake.
class ClipboardCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The search and history tests look up rows that earlier copies left behind, so saving is
        // on before anything is copied.
        state.settings.setValue(veltrane::app::Option::SaveHistory, 1);
        addClipboardCommands(commands, {world.table, pipeline, world.clipboard, history});
    }

    // Another program copies `name` (see SlotWorld.h), and the capture takes it.
    void copy(const QString& name)
    {
        world.clipboard.setContentFromOtherProgram(entryFormats(name));
    }

    // The first word is the command and the rest are its arguments, so `words` must not be empty.
    // An answer without a body leaves `out` empty. With a body, the loop waits until it is ready
    // and takes pieces of at most 1000 bytes; an empty piece marks the end, so longer output also
    // has to survive being cut up.
    Reply run(const QStringList& words, const QByteArray& input = {}) const
    {
        Answer answer = commands.answer({words.first(), words.mid(1)}, input);
        Reply reply{answer.code, answer.message, {}};
        while (answer.body) {
            EXPECT_TRUE(veltrane::test::waitFor([&] { return answer.body->isReady(); }));
            const QByteArray piece = answer.body->read(1000);
            if (piece.isEmpty())
                break;
            reply.out += piece;
        }
        return reply;
    }

    QString clipboardText() const { return world.clipboard.readNow()->text(); }

    // Each member is built from ones above it: `history` needs a file from `world`, `recorder`
    // needs `history`, and `pipeline` needs the recorder. Members are destroyed in reverse, so the
    // pipeline goes before what it was given.
    SlotWorld world;
    veltrane::app::AppState state;
    veltrane::history::HistoryWorker history{world.file(u"history"_s), 0};
    veltrane::platform::fake::FakeMemoryTrimmer trimmer;
    veltrane::capture::HistoryRecorder recorder{history, trimmer};
    veltrane::capture::CapturePipeline pipeline{world.clipboard, world.table, state, recorder};
    CommandTable commands;
};

TEST_F(ClipboardCommandsTest, ListGetAndPutSpeakOfTheSlotsAsTheButtonsShowThem)
{
    copy(u"first\tline\r\nsecond line"_s);
    copy(u"FB"_s);
    copy(u"newest"_s);

    const Reply list = run({u"list"_s});
    EXPECT_EQ(list.code, ExitCode::Done);
    // The highest slot comes first. A tab separates fields, so the tab inside "first\tline" is
    // shown as a space and the text ends at its line break; the JSON form and `get` below keep
    // both.
    EXPECT_EQ(list.out, "3\ttext\t14:30\tnewest\n"
                        "2\tfiles\t14:30\t/data/FB/one\t/data/FB/two two\n"
                        "1\ttext\t14:30\tfirst line\n");

    const QJsonArray json = QJsonDocument::fromJson(run({u"list"_s, u"--json"_s}).out).array();
    ASSERT_EQ(json.size(), 3);
    EXPECT_EQ(json[0].toObject().value(u"slot"_s).toInt(), 3);
    EXPECT_EQ(json[1].toObject().value(u"files"_s).toArray().toVariantList(),
              QVariant(pathsOf(u"FB"_s)).toList());
    EXPECT_EQ(json[2].toObject().value(u"text"_s).toString(), u"first\tline\r\nsecond line"_s);
    EXPECT_EQ(json[2].toObject().value(u"time"_s).toString(), u"14:30"_s);

    EXPECT_EQ(run({u"get"_s, u"1"_s}).out, "first\tline\r\nsecond line");
    EXPECT_EQ(run({u"get"_s, u"2"_s}).out, "/data/FB/one\n/data/FB/two two\n");

    // As a click on its button: back on the clipboard, and moved to the end with that option on.
    state.settings.setValue(veltrane::app::Option::MoveToEndWhenUsed, 1);
    // Slot 1 held the oldest of three copies. After the put its text is in slot 3 and the count is
    // still 3, so the entry was moved and not captured a second time.
    EXPECT_EQ(run({u"put"_s, u"1"_s}).code, ExitCode::Done);
    EXPECT_EQ(clipboardText(), u"first\tline\r\nsecond line"_s);
    EXPECT_EQ(world.table.slot(3).text, u"first\tline\r\nsecond line"_s);
    EXPECT_EQ(world.table.usedCount(), 3);
}

TEST_F(ClipboardCommandsTest, WrongWordsAreBadUsageAndMissingEntriesAreNoSuchEntry)
{
    copy(u"only"_s);
    // Words that do not parse give the usage line, while a well-formed number that names nothing
    // gives NoSuchEntry. So "put 0" is bad usage, "put 13" is a missing slot, and "get 2" is
    // missing because only slot 1 is filled.
    const struct {
        QStringList words;
        ExitCode code;
        const char* message;
    } cases[] = {
        {{u"get"_s}, ExitCode::BadUsage, "usage: veltrane get N\n"},
        {{u"get"_s, u"one"_s}, ExitCode::BadUsage, "usage: veltrane get N\n"},
        {{u"put"_s, u"0"_s}, ExitCode::BadUsage, "usage: veltrane put N\n"},
        {{u"put"_s, u"-1"_s}, ExitCode::BadUsage, "usage: veltrane put N\n"},
        {{u"get"_s, u"2"_s}, ExitCode::NoSuchEntry, "veltrane: there is no slot 2\n"},
        {{u"put"_s, u"13"_s}, ExitCode::NoSuchEntry, "veltrane: there is no slot 13\n"},
        {{u"list"_s, u"--xml"_s}, ExitCode::BadUsage, "usage: veltrane list [--json]\n"},
        {{u"add"_s, u"text"_s}, ExitCode::BadUsage, "usage: veltrane add < FILE\n"},
        {{u"search"_s}, ExitCode::BadUsage, "usage: veltrane search TEXT [--limit K] [--json]\n"},
        {{u"history"_s, u"show"_s, u"1"_s},
         ExitCode::BadUsage,
         "usage: veltrane history get|put ID\n"},
        {{u"history"_s, u"get"_s, u"99"_s},
         ExitCode::NoSuchEntry,
         "veltrane: there is no history row 99\n"},
    };
    for (const auto& c : cases) {
        const Reply reply = run(c.words);
        EXPECT_EQ(reply.code, c.code) << c.words.join(u' ').toStdString();
        EXPECT_EQ(reply.message, QString::fromUtf8(c.message));
        EXPECT_TRUE(reply.out.isEmpty());
    }
    EXPECT_EQ(clipboardText(), u"only"_s);
}

TEST_F(ClipboardCommandsTest, AddedTextGoesOnTheClipboardAndIsCapturedAsAnyCopy)
{
    const QByteArray text = "сказано\r\nи сделано\n";
    EXPECT_EQ(run({u"add"_s}, text).code, ExitCode::Done);
    EXPECT_EQ(clipboardText(), QString::fromUtf8(text));
    ASSERT_EQ(world.table.usedCount(), 1);
    EXPECT_EQ(world.table.slot(1).text, QString::fromUtf8(text));
    history.flush();
    EXPECT_EQ(history.search(u"сделано").size(), 1u);

    // Nothing that is not a text changes the clipboard.
    for (const QByteArray& input : {QByteArray(), QByteArray("caf\xe9")}) {
        // The byte 0xE9 opens a three-byte sequence in UTF-8 and nothing follows it, so the input
        // is not a text. Empty input is refused with the same code.
        const Reply refused = run({u"add"_s}, input);
        EXPECT_EQ(refused.code, ExitCode::BadUsage);
        EXPECT_TRUE(refused.message.startsWith(u"veltrane: standard input is"_s));
    }
    EXPECT_EQ(world.table.usedCount(), 1);
}

TEST_F(ClipboardCommandsTest, ASearchGivesTheNewestRowsFirstAndHistoryReadsOrPutsOne)
{
    for (const QString& name : {u"Apple pie"_s, u"banana"_s, u"apple juice"_s, u"FApples"_s})
        copy(name);
    history.flush();

    // Rows are numbered from 1 in the order of the copies, and "banana" is row 2. The match
    // ignores case and also looks into file paths, which is why row 4 is found by "Apples" in its
    // folder name.
    EXPECT_EQ(run({u"search"_s, u"apple"_s}).out, "4\t06.05.2024 14:30:00\tfiles\t"
                                                  "/data/FApples/one\t/data/FApples/two two\n"
                                                  "3\t06.05.2024 14:30:00\ttext\tapple juice\n"
                                                  "1\t06.05.2024 14:30:00\ttext\tApple pie\n");
    // Three rows match, so a limit of 2 drops the oldest, row 1. The options stand on both sides
    // of the text.
    const QJsonArray limited =
        QJsonDocument::fromJson(run({u"search"_s, u"--json"_s, u"APPLE"_s, u"--limit=2"_s}).out)
            .array();
    ASSERT_EQ(limited.size(), 2);
    EXPECT_EQ(limited[0].toObject().value(u"id"_s).toInt(), 4);
    EXPECT_EQ(limited[1].toObject().value(u"text"_s).toString(), u"apple juice"_s);
    // Without a match the JSON form is still a whole, empty array, while the plain form is no
    // output at all.
    EXPECT_EQ(run({u"search"_s, u"cherry"_s, u"--json"_s}).out, "[]\n");
    EXPECT_TRUE(run({u"search"_s, u"cherry"_s}).out.isEmpty());

    EXPECT_EQ(run({u"history"_s, u"get"_s, u"2"_s}).out, "banana");
    EXPECT_EQ(run({u"history"_s, u"put"_s, u"1"_s}).code, ExitCode::Done);
    EXPECT_EQ(clipboardText(), u"Apple pie"_s);
    // Its files are gone: nothing to put back.
    EXPECT_EQ(run({u"history"_s, u"put"_s, u"4"_s}).code, ExitCode::NoSuchEntry);
    EXPECT_EQ(clipboardText(), u"Apple pie"_s);
}

TEST_F(ClipboardCommandsTest, ASearchThatNobodyReadsStopsWhenItsAnswerOrTheHistoryGoes)
{
    // Each row holds 200 times "x", so "xxx" matches all 3000 and the result is more than 600,000
    // characters long.
    for (int i = 0; i < 3000; ++i)
        history.submit(
            veltrane::history::textRow(QString(200, u'x') + QString::number(i), world.now));
    history.flush();

    // The thread reads ahead a little, then waits for a reader that never comes.
    Answer answer = commands.answer({u"search"_s, {u"xxx"_s}});
    ASSERT_TRUE(veltrane::test::waitFor([&] { return answer.body->isReady(); }));
    answer.body.reset();

    Answer other = commands.answer({u"search"_s, {u"xxx"_s, u"--json"_s}});
    ASSERT_TRUE(veltrane::test::waitFor([&] { return other.body->isReady(); }));
    history.close();
    // What was found goes out, and the array is closed.
    QByteArray out;
    // The history is closed by now, so the loop does not wait for isReady() between pieces. It
    // relies on the body still ending with an empty piece.
    for (QByteArray piece; !(piece = other.body->read(1 << 20)).isEmpty();)
        out += piece;
    EXPECT_TRUE(out.endsWith("\n]\n"));
    EXPECT_FALSE(QJsonDocument::fromJson(out).isNull());
}

} // namespace
