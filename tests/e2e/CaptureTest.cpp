/*
 * Drives the real program through clipboard changes and checks what it leaves on disk: numbered
 * slot files, a count of used slots and a SQLite history. Each test starts with one running
 * instance from `SetUp`; tests that restart the program point `m_instance` at the new process.
 * Recording happens in another process, so results that may come late are polled with `waitUntil`
 * before they are compared.
 */
#include "harness/DesktopSession.h"
#include "harness/E2eTest.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <csignal>

namespace veltrane::e2e {
namespace {

using namespace Qt::StringLiterals;

// One row of the History table with its columns as text. `length` holds the word NULL where the
// column is null, which sets it apart from an empty string.
struct HistoryRow {
    QString date;
    QString storedText;
    QString kind;
    QString length;
    QString lowerText;
};

// The program records the clipboard of a real X desktop, changed by other programs.
class CaptureTest : public E2eTest {
protected:
    void SetUp() override
    {
        E2eTest::SetUp();
        ProgramProcess& instance = start();
        // A fatal failure here leaves `SetUp` early, with `m_instance` still null; GoogleTest then
        // skips the test body.
        ASSERT_NO_FATAL_FAILURE(waitUntilUp(instance));
        m_instance = &instance;
    }

    QByteArray stateFile(const QString& name) const { return dataFileContent(name); }
    QByteArray usedCount() const { return stateFile(u"id"_s); }
    // Slots are numbered from 1, the oldest, up to the count in the `id` file.
    QByteArray slotRecord(int n) const { return stateFile(u"cp.r."_s + QString::number(n)); }

    // The rows of the history database, oldest first, read with the sqlite3 tool.
    QList<HistoryRow> history() const
    {
        // If the tool fails, its output parses to an empty array and the result is an empty list,
        // so a polling caller simply tries again.
        const ToolResult result = tools().run(
            u"sqlite3"_s, {u"-json"_s, u"-readonly"_s, dataFile(u"history"_s),
                           u"SELECT Date, Bufer, TypeBufer, Length, LowerText FROM History "
                           u"ORDER BY id"_s});
        QList<HistoryRow> rows;
        for (const QJsonValue& value : QJsonDocument::fromJson(result.out).array()) {
            const QJsonObject row = value.toObject();
            // `toString` gives an empty string for a JSON number, so the comparisons with "8" and
            // "20" hold only while Length is stored as text.
            rows.append({row[u"Date"].toString(), row[u"Bufer"].toString(),
                         row[u"TypeBufer"].toString(),
                         row[u"Length"].isNull() ? u"NULL"_s : row[u"Length"].toString(),
                         row[u"LowerText"].toString()});
        }
        return rows;
    }

    // Tests for the exact number of rows, so one row too many fails a wait just as a missing one
    // does.
    bool historyHas(qsizetype rows) const { return history().size() == rows; }

    ProgramProcess* m_instance = nullptr;
};

const QRegularExpression TimeLabel(u"^\\(\\d\\d:\\d\\d\\) $"_s);
const QRegularExpression HistoryDate(u"^\\d\\d\\.\\d\\d\\.\\d{4}( \\d\\d:\\d\\d:\\d\\d)?$"_s);

TEST_F(CaptureTest, TextsBecomeSlotsAndHistoryRows)
{
    ASSERT_NO_FATAL_FAILURE(copyText("say \"hi\""));
    ASSERT_NO_FATAL_FAILURE(copyText("Строка один\nline two"));

    EXPECT_EQ(usedCount(), "2\r\n");
    // Splitting at LF leaves the CR at the end of each line: the kind, the time label, then the
    // text itself.
    const QList<QByteArray> lines = slotRecord(1).split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], "CF_TEXT\r");
    EXPECT_TRUE(TimeLabel.match(QString::fromUtf8(lines[1].chopped(1))).hasMatch())
        << lines[1].toStdString();
    // The 2 stands for the two LF characters that `split` removed. What remains is the copied text
    // with one CR LF added.
    EXPECT_EQ(slotRecord(1).mid(lines[0].size() + lines[1].size() + 2), "say \"hi\"\r\n");
    EXPECT_FALSE(QFile::exists(dataFile(u"cp.sl.1"_s)));
    EXPECT_TRUE(QFile::exists(dataFile(u"cp.1"_s)));
    EXPECT_EQ(fileMode(defaultDataFolder()), 0700u);
    EXPECT_EQ(fileMode(dataFile(u"cp.r.1"_s)), 0600u);

    // The slot files are checked first, while the history rows get their own wait because they may
    // be written later.
    ASSERT_TRUE(waitUntil([&] { return historyHas(2); }));
    const QList<HistoryRow> rows = history();
    // Each double quote is stored as a marker in the history, whereas the slot file above keeps
    // the quote itself. The length of 8 counts the copied text, not the longer stored form.
    EXPECT_EQ(rows[0].storedText, u"say <<!<tiravele>>!>hi<<!<tiravele>>!>"_s);
    EXPECT_EQ(rows[0].kind, u"CF_TEXT"_s);
    EXPECT_EQ(rows[0].length, u"8"_s);
    EXPECT_TRUE(HistoryDate.match(rows[0].date).hasMatch()) << rows[0].date.toStdString();
    EXPECT_EQ(rows[1].storedText, u"Строка один\nline two"_s);
    EXPECT_EQ(rows[1].lowerText, u"строка один\nline two"_s);
    // Characters are counted, not UTF-8 bytes: 11 for the first line, 1 for the line break and 8
    // for the second make 20. The ten Cyrillic letters would bring the bytes to 30.
    EXPECT_EQ(rows[1].length, u"20"_s);
    EXPECT_EQ(fileMode(dataFile(u"history"_s)), 0600u);
}

TEST_F(CaptureTest, FileListsBecomeFileSlots)
{
    ClipboardOwner& owner = offerClipboard(
        {{u"text/uri-list"_s, "file:///home/u/a%20b.txt\r\nfile:///home/u/%D1%84.pdf\r\n"}});
    ASSERT_TRUE(owner.isReady());
    ASSERT_TRUE(waitUntil([&] { return usedCount() == "1\r\n"; }));
    EXPECT_TRUE(slotRecord(1).startsWith("CF_HDROP\r\n"));
    // The URIs are decoded to plain paths: %20 becomes a blank, and the two bytes %D1%84 become
    // the single letter ф. Each path ends with CR LF.
    EXPECT_EQ(stateFile(u"cp.sl.1"_s), "/home/u/a b.txt\r\n/home/u/ф.pdf\r\n");
    ASSERT_TRUE(waitUntil([&] { return historyHas(1); }));
    EXPECT_EQ(history()[0].storedText, u"/home/u/a b.txt\r\n/home/u/ф.pdf\r\n"_s);
    EXPECT_EQ(history()[0].kind, u"CF_HDROP"_s);
    EXPECT_EQ(history()[0].length, u"NULL"_s);
}

TEST_F(CaptureTest, ImagesAndSecretsAreNeverRecorded)
{
    // Waiting for the owner to be ready makes sure that the image was really on the clipboard
    // before the next content replaces it.
    ASSERT_TRUE(offerClipboard({{u"image/png"_s, QByteArray("\x89PNG\r\n\x1a\n", 8)}}).isReady());
    ASSERT_TRUE(offerClipboard({{u"text/plain"_s, "hunter2-secret"},
                                {u"x-kde-passwordManagerHint"_s, "secret"}})
                    .isReady());
    // What comes next is recorded, so everything before it has been handled.
    ASSERT_NO_FATAL_FAILURE(copyText("after the secret"));
    ASSERT_TRUE(waitUntil([&] { return historyHas(1); }));
    // One slot and one row, both for the last text, mean that neither the image nor the marked
    // text was taken.
    EXPECT_EQ(usedCount(), "1\r\n");
    EXPECT_EQ(history()[0].storedText, u"after the secret"_s);

    // The marked text must not turn up in any file directly in the data folder, whatever the file
    // is for, nor in the program's output.
    QDirIterator files(defaultDataFolder(), QDir::Files);
    while (files.hasNext()) {
        const QString file = files.next();
        EXPECT_FALSE(readFile(file).value_or(QByteArray()).contains("hunter2"))
            << file.toStdString();
    }
    EXPECT_FALSE(m_instance->output().contains(u"hunter2"_s));
}

TEST_F(CaptureTest, TwelveSlotsRotateAndADuplicateAddsNothing)
{
    // Thirteen texts go into twelve slots, so "entry 1" drops out and the rest move down by one:
    // "entry 2" is in slot 1 and "entry 13" in slot 12.
    for (int i = 1; i <= 13; ++i)
        ASSERT_NO_FATAL_FAILURE(copyText("entry " + QByteArray::number(i)));
    EXPECT_EQ(usedCount(), "12\r\n");
    EXPECT_TRUE(slotRecord(1).endsWith("\r\nentry 2\r\n"));
    EXPECT_TRUE(slotRecord(12).endsWith("\r\nentry 13\r\n"));
    EXPECT_FALSE(QFile::exists(dataFile(u"cp.13"_s)));

    // Copying slot 5's text again changes no slot, but the history gets the row.
    ASSERT_TRUE(tools().setClipboard("entry 6").ok());
    // The 14th row shows that the repeated text has been handled, so the unchanged slots below are
    // a result and not just a slow program.
    ASSERT_TRUE(waitUntil([&] { return history().size() == 14; }));
    EXPECT_TRUE(slotRecord(5).endsWith("\r\nentry 6\r\n"));
    EXPECT_TRUE(slotRecord(12).endsWith("\r\nentry 13\r\n"));
}

TEST_F(CaptureTest, SlotsSurviveARestart)
{
    ASSERT_NO_FATAL_FAILURE(copyText("kept across restarts"));
    ASSERT_NO_FATAL_FAILURE(stop(*m_instance));
    ProgramProcess& again = start();
    ASSERT_NO_FATAL_FAILURE(waitUntilUp(again));
    m_instance = &again;
    // The first capture after the start finds the same text: no new slot.
    ASSERT_NO_FATAL_FAILURE(copyText("next"));
    // The kept text is slot 1 and "next" is slot 2. Had the restart recorded the old text again,
    // the count would be 3.
    EXPECT_EQ(usedCount(), "2\r\n");
    EXPECT_TRUE(slotRecord(1).endsWith("\r\nkept across restarts\r\n"));
}

TEST_F(CaptureTest, ContentWhoseOwnerExitsComesBack)
{
    // A program that exits hands its clipboard over.
    ClipboardOwner& leaving =
        offerClipboard({{u"text/plain"_s, "handed over"}, {u"text/html"_s, "<b>handed</b>"}}, 1500);
    ASSERT_TRUE(leaving.isReady());
    // The owner must be gone first; while it runs, it could still serve the text/html content
    // itself.
    ASSERT_TRUE(waitUntil([&] { return !leaving.isRunning(); }));
    ASSERT_TRUE(
        waitUntil([&] { return tools().clipboard(u"text/html"_s).out == "<b>handed</b>"; }));
    EXPECT_EQ(tools().clipboard().out, "handed over");

    // One that vanishes without handing over: the newest slot comes back.
    ASSERT_NO_FATAL_FAILURE(copyText("owned by xclip"));
    // Only the xclip owner goes; the desktop and the program stay.
    killDescendants(DesktopSession::instance()->pids() + QList<pid_t>{m_instance->pid()});
    // The killed owner cannot answer any more, so this text has to come from another process.
    ASSERT_TRUE(waitUntil([&] { return tools().clipboard().out == "owned by xclip"; }));
    // Neither came back as a new entry.
    ASSERT_TRUE(waitUntil([&] { return historyHas(2); }));
    // The two entries are "handed over" and "owned by xclip"; a restored text taken as a new copy
    // would raise the count.
    EXPECT_EQ(usedCount(), "2\r\n");
}

TEST_F(CaptureTest, AKillDuringABurstNeverLeavesABrokenSlot)
{
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(tools().setClipboard("burst " + QByteArray::number(i)).ok());
        // The index starts at 0, so the kill follows the 26th copy; the other 14 go by with no
        // instance running.
        if (i == 25) {
            ASSERT_EQ(::kill(m_instance->pid(), SIGKILL), 0);
        }
    }
    ASSERT_TRUE(m_instance->waitForExit());

    ProgramProcess& again = start();
    ASSERT_NO_FATAL_FAILURE(waitUntilUp(again));
    m_instance = &again;
    ASSERT_NO_FATAL_FAILURE(copyText("after the crash"));
    // `trimmed` removes the CR LF. A missing or damaged count converts to 0 and stops the test at
    // the next line.
    const int used = usedCount().trimmed().toInt();
    ASSERT_GE(used, 1);
    // How many slots survive depends on where the kill fell, so the loop goes by the recorded
    // count and asks only that each counted slot be whole.
    for (int n = 1; n <= used; ++n) {
        EXPECT_TRUE(slotRecord(n).startsWith("CF_TEXT\r\n")) << n;
        EXPECT_TRUE(QFile::exists(dataFile(u"cp."_s + QString::number(n)))) << n;
    }
    // Files named like unfinished writes must be gone once the new instance has started and
    // recorded a text.
    QDirIterator leftovers(defaultDataFolder(), QDir::Files);
    while (leftovers.hasNext()) {
        const QString name = QFileInfo(leftovers.next()).fileName();
        EXPECT_FALSE(name.contains(u".XXXXXX"_s) || name.endsWith(u".new"_s)) << name.toStdString();
    }
}

} // namespace
} // namespace veltrane::e2e
