#include "ProgramWindowsTest.h"

#include <QDir>
#include <QThread>
#include <QUrl>

namespace veltrane::e2e {
namespace {

using namespace Qt::StringLiterals;

// The slot editor on the test desktop: opened with a right click on a slot, edited with the keys,
// its commands clicked, while xclip reads what it puts on the clipboard.
class EditorTest : public ProgramWindowsTest {
protected:
    void SetUp() override
    {
        ProgramWindowsTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(startProgram());
    }

    QStringList listFilesLeft() const
    {
        return QDir(defaultDataFolder()).entryList({u"cp.tmp.*"_s}, QDir::Files);
    }
};

TEST_F(EditorTest, AnEditedTextGoesBackOnTheClipboardAndIntoTheSlotFiles)
{
    ASSERT_NO_FATAL_FAILURE(copyText("a draft"));
    ASSERT_NO_FATAL_FAILURE(openSlotInEditor(1));
    ASSERT_TRUE(tools().key(u"ctrl+a"_s).ok());
    ASSERT_TRUE(tools().xdotool({u"type"_s, u"--delay"_s, u"20"_s, u"the final text"_s}).ok());
    ASSERT_NO_FATAL_FAILURE(clickEditor(AcceptButton));

    ASSERT_TRUE(waitUntil([&] { return clipboardIs("the final text"); }));
    EXPECT_TRUE(slotRecord(1).endsWith("the final text\r\n"));
    const QByteArray utf16(reinterpret_cast<const char*>(u"the final text"), 28);
    EXPECT_TRUE(dataFileContent(u"cp.1"_s).contains(utf16));
    // Our own write is not captured as another slot.
    QThread::msleep(1500);
    EXPECT_FALSE(QFile::exists(dataFile(u"cp.r.2"_s)));
}

TEST_F(EditorTest, CopiedFilesAreCutForAFileManagerAndMovedIntoANewFolder)
{
    const QStringList files{makeFile(u"work/one.txt"_s, "1"),
                            makeFile(u"work/два файла.txt"_s, "2")};
    ASSERT_NO_FATAL_FAILURE(copyFiles(files));

    ASSERT_NO_FATAL_FAILURE(openSlotInEditor(1));
    ASSERT_NO_FATAL_FAILURE(clickEditor(CutFilesButton));
    ASSERT_TRUE(waitUntil([&] {
        return tools().clipboard(u"x-special/gnome-copied-files"_s).out.startsWith("cut\n");
    }));
    const QByteArray copied = tools().clipboard(u"x-special/gnome-copied-files"_s).out;
    for (const QString& file : files)
        EXPECT_TRUE(copied.contains(QUrl::fromLocalFile(file).toEncoded())) << copied.data();
    EXPECT_TRUE(tools().clipboardTargets().contains(u"application/x-kde-cutselection"_s));

    // Move into: the folder picker, then the dialog with a new folder below the one picked.
    const QString picked = sandbox().path(u"target"_s);
    QDir().mkpath(picked);
    ASSERT_NO_FATAL_FAILURE(moveFilesInto(picked, u"new folder"_s));

    const QString target = picked + u"/new folder"_s;
    ASSERT_TRUE(waitUntil([&] {
        return QFile::exists(target + u"/one.txt"_s) && QFile::exists(target + u"/два файла.txt"_s);
    }));
    for (const QString& file : files)
        EXPECT_FALSE(QFile::exists(file));
    ASSERT_TRUE(waitUntil([&] { return listFilesLeft().isEmpty(); }));
}

} // namespace
} // namespace veltrane::e2e
