/*
 * Runs the real editor window over SessionWorld's fakes and checks what it shows and what it hands
 * to the clipboard, slots, launcher, dialogs and disk. A test usually copies something as another
 * program would, which fills a slot, opens that slot, edits the text or calls a command, and then
 * reads the fakes. Commands that work on files read their paths from the lines of the edit box and
 * leave out those that name nothing existing. Real files lie in the world's temporary folder.
 */
#include "ui/editor/EditorWindow.h"

#include "../common/Languages.h"
#include "../common/MouseEvents.h"
#include "../common/SessionWorld.h"
#include "../common/TextFit.h"
#include "app/Session.h"
#include "capture/CapturePipeline.h"
#include "capture/SlotTable.h"
#include "files/HandOverList.h"
#include "platform/ClipboardEncoding.h"
#include "platform/fake/FakePlatform.h"
#include "ui/common/DragState.h"
#include "ui/common/FocusGroup.h"
#include "ui/common/PictureButton.h"
#include "ui/editor/EditorDialogs.h"
#include "ui/properties/PropertiesWindow.h"
#include "ui/transfer/TransferDialog.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace veltrane;
using ui::editor::EditorWindow;
using Command = EditorWindow::Command;
using Page = EditorWindow::Page;

namespace {

// Answers the editor's questions as the test scripts them.
class ScriptedDialogs final : public ui::editor::EditorDialogs {
public:
    // Runs duringSave before answering, so a test can look at the editor, or act on it, while it
    // is waiting for the file name.
    std::optional<SaveChoice> askSaveFile(QWidget*, const QString&, const QString&) override
    {
        if (duringSave)
            duringSave();
        return saveAnswer;
    }
    bool confirmReplace(QWidget*, const QString&) override
    {
        ++replaceQuestions;
        return replace;
    }
    void showError(QWidget*, const QString& message) override { errors.append(message); }

    // Empty stands for a cancelled question.
    std::optional<SaveChoice> saveAnswer;
    std::function<void()> duringSave;
    // Refuses by default, so an existing file is kept unless a test sets this.
    bool replace = false;
    int replaceQuestions = 0;
    QStringList errors;
};

// The SessionWorld base is complete before the members are built, and `editor` comes last because
// it is constructed with the picker and the dialogs. On the way out the editor goes first, while
// what it was given still exists.
class EditorWindowTest : public ::testing::Test, protected test::SessionWorld {
protected:
    // Made here because makeFile() opens files in this folder and opening does not create it.
    EditorWindowTest() { QDir().mkpath(root.filePath(u"files"_s)); }

    void copyFileList(const QStringList& paths)
    {
        fake.clipboard.setContentFromOtherProgram(
            {{platform::format::FileList, platform::encodeFileList(paths)}});
        pipeline.captureNow();
    }

    // Creates an empty file and returns its full path; the file is closed when the function ends.
    QString makeFile(const QString& name)
    {
        const QString path = root.filePath(u"files/"_s + name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    // A clipboard that gives no view counts as one without files.
    QStringList clipboardFiles()
    {
        auto view = fake.clipboard.readNow();
        return view ? view->fileList() : QStringList();
    }

    // textCursor() returns a copy, so the selection takes effect only once the cursor is set back.
    // The first position is the anchor and the second extends from it.
    void select(int start, int length)
    {
        QTextCursor cursor = editor.editBox().textCursor();
        cursor.setPosition(start);
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        editor.editBox().setTextCursor(cursor);
    }

    // Asks about the button relative to the editor, so the answer does not depend on the editor
    // itself being on screen.
    bool visible(Command command) { return editor.button(command).isVisibleTo(&editor); }

    platform::fake::FakeFolderPicker picker;
    ScriptedDialogs dialogs;
    EditorWindow editor{
        {session.state(), slots, edited, fake.platform, picker, drag, focus, dialogs}};
};

TEST_F(EditorWindowTest, OpensATextSlotOnTheTextPageWithItsNumberAndCounter)
{
    // Copies fill the slots in order, so the second text is in slot 2.
    copyText(u"first"_s);
    copyText(u"abc\ndef"_s);

    editor.openSlot(2);

    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.editBox().toPlainText(), u"abc\ndef"_s);
    EXPECT_EQ(editor.currentPage(), Page::Text);
    EXPECT_EQ(editor.editedKind(), capture::EditedKind::Text);
    EXPECT_EQ(edited.edited(), capture::EditedSlot::slot(2));
    EXPECT_EQ(editor.slotLabelText(), u"2"_s);
    EXPECT_TRUE(visible(Command::AcceptText));
    EXPECT_TRUE(visible(Command::Layout));
    // After an edit a line break counts as a symbol; the empty last row is no line.
    EXPECT_EQ(editor.counterText(), u"Lines: 2; Characters: 7"_s);
    // The text has six letters and one break, 7 in all; the empty row adds a second break and
    // makes 8.
    editor.editBox().appendPlainText(QString());
    EXPECT_EQ(editor.counterText(), u"Lines: 2; Characters: 8"_s);

    // Applying the language leaves line breaks out of the count.
    test::showInLanguage(session.state(), app::Language::Russian);
    editor.setLanguage();
    // The same text as above, now without its two breaks: 3 + 3 = 6.
    EXPECT_EQ(editor.counterText(), u"Строк: 2; Символов: 6"_s);
    EXPECT_EQ(editor.button(Command::Layout).toolTip(), u"Исправление раскладки (Ru <--> En)"_s);
    session.state().settings.setValue(app::Option::ShowHints, 0);
    // Called again so that the editor takes up the changed option; with hints off the tool tip is
    // empty.
    editor.setLanguage();
    EXPECT_TRUE(editor.button(Command::Layout).toolTip().isEmpty());
}

TEST_F(EditorWindowTest, OpensAFileListOnTheFilesPageAndTheClipboardWithoutASlot)
{
    const QStringList paths{u"/a/one"_s, u"/b/two two"_s};
    copyFileList(paths);
    editor.openSlot(1);
    EXPECT_EQ(editor.editBox().toPlainText(), u"/a/one\n/b/two two"_s);
    EXPECT_EQ(editor.currentPage(), Page::Files);
    EXPECT_EQ(editor.editedKind(), capture::EditedKind::FileList);
    EXPECT_TRUE(visible(Command::AcceptFiles));

    // The same list read from the clipboard belongs to no slot, so there is no number to show and
    // nowhere to accept an edit into.
    editor.openClipboard();
    EXPECT_EQ(editor.editBox().toPlainText(), u"/a/one\n/b/two two"_s);
    EXPECT_EQ(edited.edited(), capture::EditedSlot());
    EXPECT_EQ(editor.slotLabelText(), QString());
    EXPECT_FALSE(visible(Command::AcceptFiles));

    // The next opening takes the page from the new content: a text leads back from the files page.
    copyText(u"plain"_s);
    editor.openClipboard();
    EXPECT_EQ(editor.editBox().toPlainText(), u"plain"_s);
    EXPECT_EQ(editor.currentPage(), Page::Text);
    EXPECT_FALSE(visible(Command::AcceptText));
}

TEST_F(EditorWindowTest, EmptyTextCountsNothingAndHidesTheCommands)
{
    copyText(u"x"_s);
    editor.openSlot(1);
    editor.editBox().clear();
    EXPECT_EQ(editor.counterText(), u"Lines: 0; Characters: 0"_s);
    for (const Command command :
         {Command::Layout, Command::CopyText, Command::Run, Command::Rename, Command::AcceptText})
        EXPECT_FALSE(visible(command)) << static_cast<int>(command);
    // Saving stays on offer for an empty text, unlike the commands above.
    EXPECT_TRUE(visible(Command::SaveText));
}

TEST_F(EditorWindowTest, TheScrollBarShowsFromTwentySixRows)
{
    copyText(u"x"_s);
    editor.openSlot(1);
    // Each text ends in a break, and the empty row after it does not count: 25 rows stay without
    // the bar and 26 bring it.
    editor.editBox().setPlainText(QString(u"row\n"_s).repeated(25));
    EXPECT_EQ(editor.editBox().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    editor.editBox().setPlainText(QString(u"row\n"_s).repeated(26));
    EXPECT_EQ(editor.editBox().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST_F(EditorWindowTest, AcceptPutsTheEditIntoTheSlotAndOnTheClipboard)
{
    copyText(u"old"_s);
    editor.openSlot(1);
    editor.editBox().setPlainText(u"new text"_s);

    // Emits the button's signal directly, which runs the same handler as a click with the mouse.
    editor.button(Command::AcceptText).clicked();

    EXPECT_EQ(slots.slot(1).text, u"new text"_s);
    EXPECT_EQ(clipboardText(), u"new text"_s);
    // The edit replaced the entry in place. Putting it on the clipboard did not add a second entry
    // for the same text.
    EXPECT_EQ(slots.usedCount(), 1);
    // Once the edit is accepted, neither accept button is left on offer.
    EXPECT_FALSE(visible(Command::AcceptText));
    EXPECT_FALSE(visible(Command::AcceptFiles));
}

TEST_F(EditorWindowTest, TextCommandsWorkOnTheSelectionAndKeepIt)
{
    copyText(u"x"_s);
    editor.openSlot(1);
    editor.editBox().setPlainText(u"say ghbdtn now"_s);
    // Characters 4 to 9, the six letters of the middle word. They are the Latin letters on the
    // keys that type the Russian word.
    select(4, 6);
    editor.correctLayout();
    EXPECT_EQ(editor.editBox().toPlainText(), u"say привет now"_s);
    // The replaced text is still selected, which is why the case change that follows touches this
    // word alone.
    EXPECT_EQ(editor.editBox().textCursor().selectionStart(), 4);
    EXPECT_EQ(editor.editBox().textCursor().selectedText(), u"привет"_s);

    editor.changeCase(true);
    EXPECT_EQ(editor.editBox().toPlainText(), u"say ПРИВЕТ now"_s);
    // With an empty selection the command works on the whole text.
    select(0, 0);
    editor.changeCase(true);
    EXPECT_EQ(editor.editBox().toPlainText(), u"SAY ПРИВЕТ NOW"_s);
    editor.changeCase(false);
    EXPECT_EQ(editor.editBox().toPlainText(), u"say привет now"_s);

    select(4, 6);
    // Set up before the cut, as a spy records only signals sent after it was made.
    QSignalSpy announced(&fake.clipboard, &platform::Clipboard::changed);
    // True cuts: the selection goes to the clipboard and leaves the text, with the spaces on both
    // sides of it kept.
    editor.copyText(true);
    EXPECT_EQ(clipboardText(), u"привет"_s);
    EXPECT_EQ(editor.editBox().toPlainText(), u"say  now"_s);
    // The listener stayed on: the cut text reaches the capture like any change.
    EXPECT_FALSE(announced.isEmpty());
}

TEST_F(EditorWindowTest, SaveWritesCrLfLinesAndAsksBeforeReplacing)
{
    copyText(u"one\ntwo"_s);
    editor.openSlot(1);
    // Has no extension; the text filter adds ".txt" to it, as the file read back below shows.
    const QString typed = root.filePath(u"notes"_s);
    dialogs.saveAnswer = {{typed, ui::editor::SaveFilter::TextFiles}};
    bool hiddenWhileSaving = false;
    // The state is recorded here because the editor is visible again when saveToFile() returns.
    dialogs.duringSave = [&] {
        hiddenWhileSaving = !editor.isVisible() && editor.isSaving();
        // A slot opened meanwhile is ignored.
        editor.openSlot(1);
    };

    editor.saveToFile();

    EXPECT_TRUE(hiddenWhileSaving);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_FALSE(editor.isSaving());
    QFile saved(typed + u".txt"_s);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The file is opened without text translation, so the comparison sees the bytes on disk: one
    // break became a carriage return and a line feed, with none added at the end.
    EXPECT_EQ(saved.readAll(), "one\r\ntwo");
    saved.close();

    editor.editBox().setPlainText(u"changed"_s);
    // Taken out so the second save does not reopen slot 1 and put its old text over the changed
    // one.
    dialogs.duringSave = {};
    editor.saveToFile();
    // The file from the first save exists, so the question comes once. The answer is no, and the
    // old content has to survive.
    EXPECT_EQ(dialogs.replaceQuestions, 1);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "one\r\ntwo");

    // A folder that does not exist makes the write fail. The user gets one message with the path,
    // and the editor must leave its saving state on this way out too.
    dialogs.saveAnswer = {{root.filePath(u"no/such/folder/x"_s), ui::editor::SaveFilter::AllFiles}};
    editor.saveToFile();
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors.first().contains(u"no/such/folder/x"_s));
    EXPECT_FALSE(editor.isSaving());
}

TEST_F(EditorWindowTest, CopyAndCutFilesTakeOnlyExistingPaths)
{
    const QString one = makeFile(u"one"_s);
    const QString two = makeFile(u"два"_s);
    // The path in the middle names nothing, so the command has to drop it and keep the order of
    // the other two.
    copyText(one + u"\n/no/such\n"_s + two);
    editor.openSlot(1);

    editor.copyFiles(false);
    EXPECT_EQ(clipboardFiles(), (QStringList{one, two}));
    EXPECT_FALSE(fake.clipboard.lastFileListWasCut());

    // Selects exactly the first path, which limits the command to that line.
    select(0, static_cast<int>(one.size()));
    editor.copyFiles(true);
    EXPECT_EQ(clipboardFiles(), QStringList{one});
    EXPECT_TRUE(fake.clipboard.lastFileListWasCut());

    editor.editBox().setPlainText(u"/no/such"_s);
    editor.copyFiles(false);
    // With no existing path the clipboard is left alone and keeps the list of the previous cut.
    EXPECT_EQ(clipboardFiles(), QStringList{one});
}

TEST_F(EditorWindowTest, MoveAndDeleteFillTheDialogAndThePickerChoosesTheFolder)
{
    const QString one = makeFile(u"one"_s);
    copyText(one + u"\n/no/such"_s);
    editor.openSlot(1);
    ui::transfer::TransferDialog& dialog = editor.transferDialog();

    // No answer is scripted yet, so the picker counts as cancelled: it was asked once, but the
    // dialog stays closed.
    editor.transferInto(ui::transfer::Operation::Move);
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(picker.askedWith().size(), 1);

    const QString target = root.filePath(u"target"_s);
    picker.addAnswer(target);
    editor.transferInto(ui::transfer::Operation::Move);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.mode(), ui::transfer::Operation::Move);
    // The dialog gets the existing file and not the line that names nothing.
    EXPECT_EQ(dialog.fileList().toPlainText(), one);
    EXPECT_EQ(session.state().destinationFolder, target);
    EXPECT_EQ(dialog.folderField().text(), target);
    // This is the cancelled call: before a destination was chosen, the picker started at the
    // current folder.
    EXPECT_EQ(picker.askedWith().first(), QDir::currentPath());

    editor.deleteFiles();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.mode(), ui::transfer::Operation::Delete);
    // Deleting has no destination, so the folder field is hidden.
    EXPECT_FALSE(dialog.folderField().isVisibleTo(&dialog));

    // With no existing file the command stops before the picker, whose count stays at 2, and the
    // dialog left open by the deletion is closed.
    editor.editBox().setPlainText(u"/no/such"_s);
    editor.transferInto(ui::transfer::Operation::Copy);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(picker.askedWith().size(), 2);
}

TEST_F(EditorWindowTest, RenameHandsTheExistingPathsToANewRenamer)
{
    const QString one = makeFile(u"one"_s);
    // Quotes and a space in the name show that the path arrives unchanged, whatever characters it
    // holds.
    const QString two = makeFile(u"two \"quoted\""_s);
    copyText(one + u'\n' + two + u"\n/no/such"_s);
    editor.openSlot(1);

    editor.renameFiles();

    ASSERT_EQ(fake.launcher.starts().size(), 1);
    const auto& start = fake.launcher.starts().first();
    EXPECT_EQ(start.program, session.state().program.file);
    ASSERT_EQ(start.arguments.size(), 2);
    EXPECT_EQ(start.arguments[0], u"rename"_s);
    // The second argument is the path of a file that holds the list, not the list itself.
    const QString list = start.arguments[1];
    EXPECT_EQ(QFileInfo(list).absolutePath(),
              fake.userFolders.appDataFolder() + u"/Quorrin Programs/Veltrane"_s);
    QString error;
    EXPECT_EQ(files::readHandOverList(list, &error), (QStringList{one, two}));

    // A folder that cannot hold the list: a clear message, and no renamer starts.
    const QString programs = fake.userFolders.appDataFolder() + u"/Quorrin Programs"_s;
    ASSERT_TRUE(QDir(programs).removeRecursively());
    // A plain file takes the place of the folder, so the folder for the list cannot be made again.
    QFile blocker(programs);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    editor.renameFiles();
    // The one start is that of the first call.
    EXPECT_EQ(fake.launcher.starts().size(), 1);
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors.first().startsWith(
        u"The list of files for renaming could not be written:"_s));
}

TEST_F(EditorWindowTest, RunStartsOrOpensAndPropertiesGoToTheDesktop)
{
    const QString document = makeFile(u"notes.txt"_s);
    copyText(document);
    editor.openSlot(1);

    editor.run();
    // A document goes to the launcher's open call, not to its starts.
    EXPECT_EQ(fake.launcher.opened(), QStringList{document});
    editor.showProperties();
    ASSERT_EQ(fake.fileProperties.shown().size(), 1);
    EXPECT_EQ(fake.fileProperties.shown().first(), QStringList{document});

    // Our own window is not made as long as the desktop shows the properties.
    EXPECT_EQ(editor.propertiesWindow(), nullptr);

    // Without the desktop's window, or when it fails later, our own shows the files.
    fake.fileProperties.setTaken(false);
    editor.showProperties();
    ASSERT_NE(editor.propertiesWindow(), nullptr);
    EXPECT_TRUE(editor.propertiesWindow()->isVisible());
    ASSERT_EQ(editor.propertiesWindow()->sheet().items().size(), 1);
    EXPECT_EQ(editor.propertiesWindow()->sheet().items().first().path, document);
    editor.propertiesWindow()->hide();
    // The failure arrives after the request was taken, so it carries the paths, and the hidden
    // window comes back for them.
    fake.fileProperties.failLater({document});
    EXPECT_TRUE(editor.propertiesWindow()->isVisible());

    // The line names no file, so both commands do nothing. The counts are those from before: one
    // opening and two requests for properties, the refused one included.
    editor.editBox().setPlainText(u"nothing to run"_s);
    editor.run();
    editor.showProperties();
    EXPECT_EQ(fake.launcher.opened().size(), 1);
    EXPECT_EQ(fake.fileProperties.shown().size(), 2);
}

// Relative lines are taken from the home folder, whatever folder the program runs in, and
// become the paths that are checked, shown in the dialog and put on the clipboard.
TEST_F(EditorWindowTest, RelativeLinesAreCheckedShownAndHandedOverAsPathsFromTheHomeFolder)
{
    const QString one = makeFile(u"one"_s);
    // Kept to be put back at the end, since the variable belongs to the whole process and later
    // tests would otherwise run with this test's folder as home.
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(root.filePath(u"files"_s)));
    // "missing/.." names nothing, though its text would clean to an existing file.
    copyText(u"one\n../files/one\nmissing/../one\n"_s + one);
    editor.openSlot(1);
    // The home folder is put before a relative line as it stands: "../files/one" keeps its dots.
    // The last line is absolute and stays unchanged, and although three lines lead to the same
    // file, none is dropped as a repeat.
    const QStringList expected{one, root.filePath(u"files/../files/one"_s), one};

    picker.addAnswer(root.filePath(u"target"_s));
    editor.transferInto(ui::transfer::Operation::Copy);
    EXPECT_EQ(editor.transferDialog().fileList().toPlainText(), expected.join(u'\n'));
    editor.copyFiles(false);
    EXPECT_EQ(clipboardFiles(), expected);

    qputenv("HOME", home);
}

TEST_F(EditorWindowTest, LosingTheFocusHidesAndEmptiesUnlessPinned)
{
    copyText(u"x"_s);
    editor.openSlot(1);
    editor.setPinned(true);
    // Stands in for a real change of focus by telling the group directly; no window of the group
    // has to be active.
    focus.focusChanged();
    EXPECT_TRUE(editor.isVisible());

    editor.setPinned(false);
    focus.focusChanged();
    EXPECT_FALSE(editor.isVisible());
    // The text is dropped along with the window, so the slot has to be opened again below.
    EXPECT_TRUE(editor.editBox().toPlainText().isEmpty());

    editor.openSlot(1);
    editor.setPinned(true);
    // Closing by command works on a pinned window, takes the pin off and keeps the text, unlike
    // losing the focus.
    editor.closeEditor();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_FALSE(editor.isPinned());
    EXPECT_EQ(editor.editBox().toPlainText(), u"x"_s);
}

TEST_F(EditorWindowTest, TheSlotNumberFollowsTheEntryThroughTheTable)
{
    for (const QString& text : {u"a"_s, u"b"_s, u"c"_s})
        copyText(text);
    editor.openSlot(3);
    // The edited entry is the third. Removing the first moves it up to 2, and the label follows.
    slots.remove(1);
    EXPECT_EQ(editor.slotLabelText(), u"2"_s);
    // Now the edited entry itself is removed: the editor is tied to no slot and shows no number.
    slots.remove(2);
    EXPECT_EQ(edited.edited(), capture::EditedSlot::leftTable());
    EXPECT_EQ(editor.slotLabelText(), QString());
}

TEST_F(EditorWindowTest, TheGripResizesWithinTheDesignSizeAndTheWorkArea)
{
    copyText(u"x"_s);
    editor.openSlot(1);
    editor.move(100, 100);
    // The grip is found by its place, 6 px from the right and 5 px from the bottom, so moving it
    // in the layout means changing this point.
    auto* grip = editor.childAt(editor.width() - 6, editor.height() - 5);
    ASSERT_NE(grip, nullptr);
    const QPoint corner = editor.geometry().bottomRight();
    // The local point stays at (5, 5) through the drag, as under a grip that follows the pointer;
    // the screen position carries the movement. From 5 px inside the corner to 195 and 95 px
    // beyond it is 200 px across and 100 px down.
    test::press(grip, {5, 5}, QPointF(corner) + QPointF(-5, -5));
    test::move(grip, {5, 5}, QPointF(corner) + QPointF(195, 95));
    // The grip keeps the pointer's distance from the corner it was pressed at.
    EXPECT_EQ(editor.size(), QSize(645, 514));
    EXPECT_EQ(editor.editBox().width(), 629);
    // The pointer is now left of and above the window's own corner, and the size stops at its
    // minimum of 440 × 409.
    test::move(grip, {5, 5}, {0, 0});
    EXPECT_EQ(editor.size(), QSize(440, 409));
    test::move(grip, {5, 5}, {9000, 9000});
    // The limit is the size of the work area, although the window was moved to (100, 100) first.
    EXPECT_EQ(editor.size(), QSize(1920, 1040));
    test::release(grip, {5, 5}, {9000, 9000});
    // The size reached by the drag is in the saved placement once the grip is released.
    EXPECT_EQ(session.state().placement.editor.size(), QSize(1920, 1040));
}

class EditorTextFitTest : public EditorWindowTest {};

// The text page and the files page, with hints on, in both languages.
TEST_F(EditorTextFitTest, EveryTextShowsWholeInBothLanguages)
{
    copyText(u"first line\nsecond line"_s);
    // Captured after the text, so the file list is in slot 2 and opens the files page.
    fake.clipboard.setContentFromOtherProgram(
        {{platform::format::FileList, platform::encodeFileList({u"/home/u/a.txt"_s})}});
    pipeline.captureNow();
    for (const app::Language language : test::EveryLanguage) {
        // Comes before the slot is opened: the language change has been delivered when this
        // returns, so the measured texts are those of this language.
        test::showInLanguage(session.state(), language);
        for (const int slot : {1, 2}) {
            editor.openSlot(slot);
            // Compared as one string with the empty one, so a failure prints the faults it found
            // together with the language and page.
            EXPECT_EQ(test::textFaults(editor).join(u'\n').toStdString(), "")
                << "language " << app::storedNumber(language) << ", page "
                << static_cast<int>(editor.currentPage());
        }
    }
}

} // namespace
