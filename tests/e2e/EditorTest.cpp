#include "ProgramWindowsTest.h"

#include <QDir>
#include <QThread>
#include <QUrl>

namespace veltrane::e2e {
namespace {

using namespace Qt::StringLiterals;

const QString EditorTitle = u"^Veltrane editor$"_s;
const QString TransferTitle = u"^Veltrane files$"_s;
const QString FolderPickerTitle = u"^(Choose a folder|Выберите папку)$"_s;

// The command buttons of the editor's pages, from the window's top left corner.
const QPoint AcceptButton{28, 27};
const QPoint CutFilesButton{94, 27};
const QPoint MoveFilesButton{116, 27};

// The slot editor on the test desktop: opened with a right click on a slot, edited with the keys,
// its commands clicked, while xclip reads what it puts on the clipboard.
class EditorTest : public ProgramWindowsTest {
protected:
    void SetUp() override
    {
        ProgramWindowsTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(startProgram());
    }

    void openSlotInEditor(int n)
    {
        ASSERT_NO_FATAL_FAILURE(showFromTray());
        ASSERT_NO_FATAL_FAILURE(clickSlot(n, 3));
        ASSERT_TRUE(waitUntil([&] { return tools().windowGeometry(EditorTitle).has_value(); }));
        m_editor = *tools().windowGeometry(EditorTitle);
    }

    void clickEditor(QPoint place)
    {
        ASSERT_TRUE(tools().clickInWindow(EditorTitle, m_editor.topLeft() + place));
    }

    QString makeFile(const QString& relative, const QByteArray& content)
    {
        const QString path = sandbox().path(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(writeFile(path, content));
        return path;
    }

    QStringList listFilesLeft() const
    {
        return QDir(defaultDataFolder()).entryList({u"cp.tmp.*"_s}, QDir::Files);
    }

    QRect m_editor;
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
    QByteArray uris;
    for (const QString& file : files)
        uris += QUrl::fromLocalFile(file).toEncoded() + "\r\n";
    ASSERT_TRUE(tools().setClipboard(uris, u"text/uri-list"_s).ok());
    ASSERT_TRUE(waitUntil([&] { return slotRecord(1).startsWith("CF_HDROP"); }));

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
    ASSERT_NO_FATAL_FAILURE(clickEditor(MoveFilesButton));
    ASSERT_TRUE(waitUntil([&] { return tools().visibleWindow(FolderPickerTitle).has_value(); }));
    ASSERT_TRUE(tools().key(u"ctrl+a"_s).ok());
    ASSERT_TRUE(tools().xdotool({u"type"_s, u"--delay"_s, u"10"_s, picked}).ok());
    ASSERT_TRUE(tools().key(u"Return"_s).ok());
    ASSERT_TRUE(waitUntil([&] { return tools().windowGeometry(TransferTitle).has_value(); }));
    const QRect dialog = *tools().windowGeometry(TransferTitle);
    ASSERT_TRUE(tools().clickInWindow(TransferTitle, dialog.topLeft() + QPoint(200, 223)));
    ASSERT_TRUE(tools().key(u"End"_s).ok());
    ASSERT_TRUE(tools().xdotool({u"type"_s, u"--delay"_s, u"10"_s, u"/new folder"_s}).ok());
    ASSERT_TRUE(tools().clickInWindow(TransferTitle, dialog.topLeft() + QPoint(208, 24)));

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
