/*
 * Checks how a history entry is put back on the clipboard: a text goes on unchanged, a path list
 * goes on as files, and another kind or a list without an existing path leaves the clipboard
 * alone. The fixture builds a real temporary folder and a fake clipboard that already holds a
 * text. Each test calls putHistoryEntry, then compares both the returned outcome and what a fresh
 * view of the clipboard reads.
 */
#include "capture/PutOnClipboard.h"

#include "platform/fake/FakeClipboard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using veltrane::capture::PathCheck;
using veltrane::capture::putHistoryEntry;
using veltrane::capture::PutOutcome;
using veltrane::platform::fake::FakeClipboard;

namespace {

// A folder with a file and a folder in it, and a clipboard that holds a text.
class PutHistoryEntry : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QFile file(dir.filePath(u"file"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(QDir(dir.path()).mkdir(u"folder"_s));
        // The last test looks for this text, so a put that clears or replaces the clipboard
        // without need is noticed.
        clipboard.setText(u"before"_s);
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    QString clipboardText() const { return clipboard.readNow()->text(); }
    QStringList clipboardFiles() const { return clipboard.readNow()->fileList(); }

    QTemporaryDir dir;
    mutable FakeClipboard clipboard;
    const PathCheck exists = [](const QString& p) { return QFileInfo::exists(p); };
};

TEST_F(PutHistoryEntry, ATextGoesOnTheClipboardAsItIs)
{
    // The cut flag has no meaning for a text, so both values must give the same result.
    for (const bool cut : {false, true}) {
        EXPECT_EQ(putHistoryEntry(clipboard, u"CF_TEXT", u"say \"hi\"\n"_s, cut, exists),
                  PutOutcome::Text);
        EXPECT_EQ(clipboardText(), u"say \"hi\"\n"_s);
        EXPECT_FALSE(clipboard.readNow()->hasFileList());
    }
}

TEST_F(PutHistoryEntry, TheExistingPathsOfAFileListGoAsFilesToCopyOrMove)
{
    // Four lines, of which one is blank and one names a missing path, so two files are left, in
    // their old order.
    const QString lines = path(u"file"_s) + u"\r\n\r\n"_s + path(u"gone"_s) + u"\r\n"_s +
                          path(u"folder"_s) + u"\r\n"_s;
    for (const bool cut : {false, true}) {
        EXPECT_EQ(putHistoryEntry(clipboard, u"CF_HDROP", lines, cut, exists),
                  PutOutcome::FileList);
        EXPECT_EQ(clipboardFiles(), (QStringList{path(u"file"_s), path(u"folder"_s)}));
        EXPECT_EQ(clipboard.lastFileListWasCut(), cut);
        EXPECT_FALSE(clipboard.readNow()->hasText());
    }
}

TEST_F(PutHistoryEntry, NothingChangesWithoutAnExistingPathOrForAnotherKind)
{
    const QString gone = path(u"gone"_s) + u"\r\n"_s + path(u"also gone"_s) + u"\r\n"_s;
    EXPECT_EQ(putHistoryEntry(clipboard, u"CF_HDROP", gone, false, exists), PutOutcome::Nothing);
    // A null string has no line and therefore no path, the same outcome as paths that are gone.
    EXPECT_EQ(putHistoryEntry(clipboard, u"CF_HDROP", QString(), true, exists),
              PutOutcome::Nothing);
    EXPECT_EQ(putHistoryEntry(clipboard, u"CF_OTHER", u"text"_s, false, exists),
              PutOutcome::Nothing);
    EXPECT_EQ(clipboardText(), u"before"_s);
}

} // namespace
