/*
 * Calls the program's commands as a shell user would and compares standard output, standard error
 * and exit codes with exact text. Most tests first start an instance and fill it through the
 * clipboard, because the commands read and change that instance's slots and history. The expected
 * codes are 0 for success, 1 for no running instance, 2 for a wrong call and 3 for an entry that
 * does not exist.
 */
#include "ProgramWindowsTest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace veltrane::e2e {
namespace {

using namespace Qt::StringLiterals;

// The command line as a terminal or a script uses it, against the real program on the test
// desktop, with xclip as the other program that copies and pastes.
class CommandLineTest : public ProgramWindowsTest {
protected:
    // `input` becomes the command's standard input, which `add` reads; by default it is empty.
    ToolResult veltrane(const QStringList& arguments, const QByteArray& input = {}) const
    {
        return tools().run(program(), arguments, input);
    }

    // The ids of the history rows, oldest first.
    QList<qint64> historyIds() const
    {
        const ToolResult rows =
            tools().run(u"sqlite3"_s, {u"-readonly"_s, defaultDataFolder() + u"/history"_s,
                                       u"SELECT id FROM History ORDER BY id"_s});
        QList<qint64> ids;
        // The output ends with a line break, so the split yields an empty last piece that must not
        // become an id of 0.
        for (const QByteArray& line : rows.out.split('\n'))
            if (!line.isEmpty())
                ids.append(line.toLongLong());
        return ids;
    }
};

TEST_F(CommandLineTest, EveryCommandReadsOrUsesTheRunningInstance)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    // The three copies make slots 1, 2 and 3 in this order, the numbers that the commands below
    // use.
    ASSERT_NO_FATAL_FAILURE(copyText("first entry"));
    const QString file = makeFile(u"copied/report.txt"_s, "report");
    ASSERT_NO_FATAL_FAILURE(copyFiles({file}));
    ASSERT_NO_FATAL_FAILURE(copyText("second\tentry\nwith two lines"));

    const ToolResult list = veltrane({u"list"_s});
    ASSERT_TRUE(list.ok()) << list.describe().toStdString();
    const QList<QByteArray> lines = list.out.split('\n');
    // Three entries and the empty piece after the last line break make four.
    ASSERT_EQ(lines.size(), 4) << list.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith("3\ttext\t")) << lines[0].toStdString();
    // The list shows only the first line of an entry, with its tab turned into a blank so that it
    // cannot be taken for a column separator.
    EXPECT_TRUE(lines[0].endsWith("\tsecond entry")) << lines[0].toStdString();
    // The third column is copied from the line itself, since its value is not known beforehand.
    // The check therefore covers the kind, the path and the number of columns.
    EXPECT_TRUE(lines[1].endsWith("\tfiles\t" + lines[1].split('\t')[2] + '\t' + file.toUtf8()))
        << lines[1].toStdString();
    const QJsonArray slots =
        QJsonDocument::fromJson(veltrane({u"list"_s, u"--json"_s}).out).array();
    ASSERT_EQ(slots.size(), 3);
    // JSON carries the whole text, with the tab and the second line that the plain list leaves
    // out.
    EXPECT_EQ(slots[0].toObject().value(u"text"_s).toString(), u"second\tentry\nwith two lines"_s);

    // get: byte for byte; put: back on the clipboard, where another program reads it.
    EXPECT_EQ(veltrane({u"get"_s, u"1"_s}).out, "first entry");
    // A file slot is printed as one path per line, so a line break follows the path here, unlike
    // the text above.
    EXPECT_EQ(veltrane({u"get"_s, u"2"_s}).out, file.toUtf8() + '\n');
    EXPECT_TRUE(veltrane({u"put"_s, u"1"_s}).ok());
    EXPECT_TRUE(waitUntil([&] { return clipboardIs("first entry"); }));

    // add: a pipe's text becomes the clipboard's, a slot and a history row.
    const ToolResult add = veltrane({u"add"_s}, "from a pipe: ёлка\n");
    EXPECT_TRUE(add.ok()) << add.describe().toStdString();
    // The final line break of the pipe belongs to the text and must survive on the clipboard and
    // in the slot.
    EXPECT_TRUE(waitUntil([&] { return clipboardIs("from a pipe: ёлка\n"); }));
    EXPECT_TRUE(waitUntil([&] { return newestSlotText() == "from a pipe: ёлка\n"; }));
    EXPECT_TRUE(waitUntil([&] { return historyTexts().contains(u"from a pipe: ёлка"_s); }))
        << historyTexts().join(u'|').toStdString();

    // search and history: rows newest first, and one row read or put back.
    ASSERT_TRUE(waitUntil([&] { return historyIds().size() >= 4; }));
    const qint64 firstId = historyIds().first();
    // The capitals check that the search ignores case, since the copied texts contain "entry" in
    // small letters.
    const ToolResult found = veltrane({u"search"_s, u"ENTRY"_s});
    ASSERT_TRUE(found.ok()) << found.describe().toStdString();
    const QList<QByteArray> rows = found.out.split('\n');
    ASSERT_GE(rows.size(), 3) << found.out.toStdString();
    EXPECT_TRUE(rows[0].endsWith("\ttext\tsecond entry")) << rows[0].toStdString();
    // The last piece is empty, so the oldest match is at `size() - 2`; it must be the very first
    // row.
    EXPECT_TRUE(rows[rows.size() - 2].startsWith(QByteArray::number(firstId) + '\t'))
        << found.out.toStdString();
    const QJsonArray limited =
        QJsonDocument::fromJson(
            veltrane({u"search"_s, u"entry"_s, u"--limit"_s, u"1"_s, u"--json"_s}).out)
            .array();
    ASSERT_EQ(limited.size(), 1);
    // With a limit of 1 only the newest match is left, and JSON again gives its full text.
    EXPECT_EQ(limited[0].toObject().value(u"text"_s).toString(),
              u"second\tentry\nwith two lines"_s);

    const QString id = QString::number(firstId);
    EXPECT_EQ(veltrane({u"history"_s, u"get"_s, id}).out, "first entry");
    ASSERT_TRUE(veltrane({u"history"_s, u"put"_s, id}).ok());
    // Slot 1 was put back earlier, but `add` has replaced the clipboard since, so this match can
    // only come from the history command.
    EXPECT_TRUE(waitUntil([&] { return clipboardIs("first entry"); }));
    EXPECT_TRUE(m_instance->isRunning());
}

TEST_F(CommandLineTest, WrongCallsAndMissingEntriesEndWithTheirCodes)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(copyText("only entry"));
    // Each case lists the arguments, the exit code and the exact standard error. There is one
    // slot, so slot 2 is well formed but missing and gives 3, while "first" is no number and gives
    // 2.
    const struct {
        QStringList arguments;
        int exitCode;
        QByteArray err;
    } cases[] = {
        {{u"get"_s, u"2"_s}, 3, "veltrane: there is no slot 2\n"},
        {{u"history"_s, u"get"_s, u"999999"_s}, 3, "veltrane: there is no history row 999999\n"},
        {{u"get"_s, u"first"_s}, 2, "usage: veltrane get N\n"},
        {{u"search"_s}, 2, "usage: veltrane search TEXT [--limit K] [--json]\n"},
        {{u"list"_s, u"--all"_s}, 2, "usage: veltrane list [--json]\n"},
    };
    for (const auto& c : cases) {
        const ToolResult run = veltrane(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.describe().toStdString();
        EXPECT_EQ(run.err, c.err) << run.describe().toStdString();
        // Errors must leave standard output empty, so that a script reading it never takes a
        // message for content.
        EXPECT_TRUE(run.out.isEmpty()) << run.describe().toStdString();
    }
    const ToolResult empty = veltrane({u"add"_s});
    EXPECT_EQ(empty.exitCode, 2) << empty.describe().toStdString();
    // An empty `add` is refused and must not clear or replace what is on the clipboard.
    EXPECT_TRUE(clipboardIs("only entry"));
}

TEST_F(CommandLineTest, AReaderThatStopsEarlyCostsTheInstanceNothing)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    // 16 bytes repeated 524288 times give 8388608 bytes, far more than a pipe holds by default, so
    // the writer is still busy when the reader leaves.
    const QByteArray large = QByteArray("0123456789abcdef").repeated(512 * 1024);
    ASSERT_TRUE(veltrane({u"add"_s}, large).ok());
    ASSERT_TRUE(waitUntil([&] { return newestSlotText().size() == large.size(); }));

    // head takes ten bytes of eight megabytes and goes; the instance answers the next at once.
    const ToolResult head =
        tools().run(u"sh"_s, {u"-c"_s, u"\"$0\" get 1 | head -c 10"_s, program()});
    EXPECT_EQ(head.out, "0123456789") << head.describe().toStdString();
    // A second command checks that the instance still answers and still has its slot after the
    // broken-off read.
    const ToolResult list = veltrane({u"list"_s});
    EXPECT_TRUE(list.out.startsWith("1\ttext\t")) << list.describe().toStdString();
    EXPECT_TRUE(m_instance->isRunning());
}

TEST_F(CommandLineTest, WithoutAnInstanceTheCommandsSaySoAndHelpStillAnswers)
{
    const ToolResult list = veltrane({u"list"_s});
    EXPECT_EQ(list.exitCode, 1) << list.describe().toStdString();
    EXPECT_EQ(list.err, "veltrane: Veltrane is not running\n");
    EXPECT_TRUE(instances().isEmpty());

    const ToolResult help = veltrane({u"help"_s});
    EXPECT_TRUE(help.ok()) << help.describe().toStdString();
    for (const char* command :
         {"list", "get N", "put N", "add", "search TEXT", "history get ID", "action NAME"})
        EXPECT_TRUE(help.out.contains(command)) << command;
    // The version is written out here, so this line has to change along with the program's
    // version.
    EXPECT_EQ(veltrane({u"--version"_s}).out, "Veltrane 1.8\n");
    EXPECT_TRUE(instances().isEmpty());
}

} // namespace
} // namespace veltrane::e2e
