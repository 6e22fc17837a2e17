#include "WaylandProgramTest.h"
#include "harness/Files.h"
#include "harness/Wait.h"

#include <QDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace veltrane::e2e {
namespace {

using namespace Qt::StringLiterals;

// The real program on a Wayland compositor that offers data control, with foot, a native Wayland
// program, holding the focus: what the user's other programs copy is captured and kept, and a key
// bound in the compositor reaches the program.
class WaylandClipboardTest : public WaylandProgramTest {};

TEST_F(WaylandClipboardTest, TextsAndAFileListCopiedWhileAWaylandProgramHasTheFocusAreCaptured)
{
    for (const QString& text : {u"first copy in foot"_s, u"второй текст"_s}) {
        ASSERT_TRUE(run(u"wl-copy"_s, {text}).ok());
        ASSERT_TRUE(waitUntil([&] { return historyEndsWith(text, u"CF_TEXT"_s); }))
            << "rows: " << history().size();
    }
    const QString file = m_sandbox->path(u"home/report.txt"_s);
    ASSERT_TRUE(writeFile(file, "report"));
    ASSERT_TRUE(run(u"wl-copy"_s, {u"--type"_s, u"text/uri-list"_s},
                    QUrl::fromLocalFile(file).toEncoded() + "\r\n")
                    .ok());
    EXPECT_TRUE(waitUntil([&] { return historyEndsWith(file + u"\r\n"_s, u"CF_HDROP"_s); }));
    EXPECT_TRUE(m_session->footHasFocus());
}

TEST_F(WaylandClipboardTest, AnEntryOfSeveralTypesComesBackWithEveryTypeWhenItsOwnerIsKilled)
{
    const QList<std::pair<QString, QByteArray>> content = {
        {u"text/plain;charset=utf-8"_s, "several types"},
        {u"text/html"_s, "<b>several</b> types"},
        {u"application/x-veltrane-test"_s, QByteArray("\x00\x01\xff binary", 10)},
    };
    ASSERT_NO_FATAL_FAILURE(copyEntry(content));
    ASSERT_TRUE(waitUntil([&] { return historyEndsWith(u"several types"_s, u"CF_TEXT"_s); }));

    m_owner->kill();
    ASSERT_TRUE(m_owner->waitForExit());
    // The program puts the entry back as soon as the clipboard has gone empty.
    ASSERT_TRUE(waitUntil([&] { return offeredTypes().contains(u"text/html"_s); }))
        << "types: " << offeredTypes().join(u' ').toStdString();
    for (const auto& [type, bytes] : content)
        EXPECT_EQ(paste(type), bytes) << type.toStdString();
    EXPECT_EQ(history().size(), 1) << "the entry put back was recorded again";
}

// The user picks an older slot in the main window (on XWayland) with the keys: it goes back on the
// Wayland clipboard for other programs, and putting it there records nothing new.
TEST_F(WaylandClipboardTest, ASlotPutBackFromTheMainWindowIsPastedAndNotRecordedAgain)
{
    const QStringList texts = {u"slot one"_s, u"slot two"_s, u"slot three"_s};
    for (const QString& text : texts) {
        ASSERT_TRUE(run(u"wl-copy"_s, {text}).ok());
        ASSERT_TRUE(waitUntil([&] { return historyEndsWith(text, u"CF_TEXT"_s); }));
    }
    ASSERT_TRUE(m_session->focus(u"Veltrane v1.8"_s));
    // Space shows the cursor on the newest slot, Left moves it to slot 2, Enter puts it back.
    // The window is an X11 one, so the keys go in through XWayland.
    ASSERT_TRUE(run(u"xdotool"_s, {u"key"_s, u"space"_s, u"Left"_s, u"Return"_s}).ok());
    ASSERT_TRUE(waitUntil([&] { return paste(u"text/plain;charset=utf-8"_s) == "slot two"; }))
        << "clipboard: " << paste(u"text/plain;charset=utf-8"_s).toStdString() << "; "
        << describeHistory();
    EXPECT_FALSE(waitUntil([&] { return history().size() != texts.size(); }, 1500))
        << describeHistory();
}

// A program that copies and quits at once: what it wrote before it went is captured, and put back
// as the newest entry, not the one before it.
TEST_F(WaylandClipboardTest, AnEntryWhoseOwnerQuitsRightAfterAnsweringIsCapturedAndPutBack)
{
    ASSERT_TRUE(run(u"wl-copy"_s, {u"the entry before"_s}).ok());
    ASSERT_TRUE(waitUntil([&] { return historyEndsWith(u"the entry before"_s, u"CF_TEXT"_s); }));
    ASSERT_NO_FATAL_FAILURE(copyEntry({{u"text/plain;charset=utf-8"_s, "written, then gone"},
                                       {u"text/html"_s, "<i>never asked for</i>"}},
                                      {}, true));
    EXPECT_TRUE(waitUntil([&] { return historyEndsWith(u"written, then gone"_s, u"CF_TEXT"_s); }))
        << describeHistory();
    EXPECT_TRUE(
        waitUntil([&] { return paste(u"text/plain;charset=utf-8"_s) == "written, then gone"; }));
}

// A type whose owner never writes it costs the read its deadline, not the capture.
TEST_F(WaylandClipboardTest, ATypeThatNeverArrivesIsLeftOutAndTheRestCaptured)
{
    ASSERT_NO_FATAL_FAILURE(
        copyEntry({{u"text/plain;charset=utf-8"_s, "arrives"}}, {u"application/x-never"_s}));
    ASSERT_TRUE(waitUntil([&] { return historyEndsWith(u"arrives"_s, u"CF_TEXT"_s); }));
    ASSERT_TRUE(run(u"wl-copy"_s, {u"next copy"_s}).ok());
    EXPECT_TRUE(waitUntil([&] { return historyEndsWith(u"next copy"_s, u"CF_TEXT"_s); }))
        << describeHistory();
}

TEST_F(WaylandClipboardTest, ASecretIsNeverStored)
{
    ASSERT_NO_FATAL_FAILURE(copyEntry(
        {{u"text/plain;charset=utf-8"_s, "hunter2"}, {u"x-kde-passwordManagerHint"_s, "secret"}}));
    ASSERT_TRUE(run(u"wl-copy"_s, {u"after the password"_s}).ok());
    ASSERT_TRUE(waitUntil([&] { return historyEndsWith(u"after the password"_s, u"CF_TEXT"_s); }));
    for (const auto& row : history())
        EXPECT_NE(row.first, u"hunter2"_s);
    const QDir data(m_sandbox->dataHome() + u"/Quorrin Programs/Veltrane"_s);
    for (const QString& name : data.entryList(QDir::Files))
        EXPECT_FALSE(readFile(data.filePath(name)).value_or(QByteArray()).contains("hunter2"))
            << name.toStdString();
}

TEST_F(WaylandClipboardTest, AKeyBoundInTheCompositorClearsTheClipboardWhileFootHasTheFocus)
{
    ASSERT_TRUE(run(u"wl-copy"_s, {u"to be cleared"_s}).ok());
    ASSERT_TRUE(waitUntil([&] { return historyEndsWith(u"to be cleared"_s, u"CF_TEXT"_s); }));
    ASSERT_TRUE(m_session->footHasFocus());

    ASSERT_TRUE(run(u"wtype"_s, {u"-M"_s, u"ctrl"_s, u"-M"_s, u"shift"_s, u"-k"_s, u"F9"_s, u"-m"_s,
                                 u"shift"_s, u"-m"_s, u"ctrl"_s})
                    .ok());
    ASSERT_TRUE(waitUntil([&] { return offeredTypes().isEmpty(); }));
    // Emptied on purpose: the newest entry is not put back.
    EXPECT_FALSE(waitUntil([&] { return !offeredTypes().isEmpty(); }, 1500));
}

// The command line on Wayland: a pipe's text goes on the Wayland clipboard for other programs and
// into a slot and the history, and an older slot comes back for them.
TEST_F(WaylandClipboardTest, TheCommandLineAddsAndPutsBackWhileFootHasTheFocus)
{
    ASSERT_TRUE(run(u"wl-copy"_s, {u"copied in foot"_s}).ok());
    ASSERT_TRUE(waitUntil([&] { return historyEndsWith(u"copied in foot"_s, u"CF_TEXT"_s); }));

    const ToolResult add = run(m_sandbox->program(), {u"add"_s}, "from a pipe\n");
    ASSERT_TRUE(add.ok()) << add.describe().toStdString();
    EXPECT_TRUE(waitUntil([&] { return paste(u"text/plain;charset=utf-8"_s) == "from a pipe\n"; }));
    EXPECT_TRUE(waitUntil([&] { return historyEndsWith(u"from a pipe\n"_s, u"CF_TEXT"_s); }))
        << describeHistory();
    const ToolResult list = run(m_sandbox->program(), {u"list"_s});
    EXPECT_TRUE(list.out.startsWith("2\ttext\t")) << list.describe().toStdString();
    EXPECT_TRUE(list.out.contains("\tfrom a pipe\n1\ttext\t")) << list.describe().toStdString();

    ASSERT_TRUE(run(m_sandbox->program(), {u"put"_s, u"1"_s}).ok());
    EXPECT_TRUE(
        waitUntil([&] { return paste(u"text/plain;charset=utf-8"_s) == "copied in foot"; }));
    EXPECT_TRUE(m_session->footHasFocus());
}

} // namespace
} // namespace veltrane::e2e
