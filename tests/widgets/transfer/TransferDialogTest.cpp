/*
 * Drives the transfer dialog with simulated mouse and key events and checks what comes out on its
 * widgets, in the shared state, in its signals and at the fake picker and launcher. The fixture
 * owns all of these, and the dialog holds on to them, so a test changes the state first and then
 * makes the dialog read it by showing it or by calling setLabels. Text typed into the folder field
 * flows the other way, into the state. Execute writes the list to a file in the data folder and
 * passes its path to the launcher. Tests that must look at the dialog in the middle of a call
 * build their own dialog over a watched picker or launcher.
 */
#include "ui/transfer/TransferDialog.h"

#include "../common/Languages.h"
#include "../common/TextFit.h"
#include "MouseEvents.h"
#include "app/AppState.h"
#include "files/HandOverList.h"
#include "platform/fake/FakePlatform.h"
#include "ui/common/DragState.h"
#include "ui/common/PictureButton.h"
#include "ui/transfer/FaceGlowButton.h"
#include "ui/transfer/TransferTexts.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

using namespace Qt::StringLiterals;
using namespace veltrane;
using ui::transfer::Operation;
using ui::transfer::TransferDialog;
using ui::transfer::TransferLabels;
using ui::transfer::transferLabels;

namespace {

using enum app::Language;

// A picker that runs a check while it is open and then answers like the user would.
class WatchedPicker final : public platform::FolderPicker {
public:
    // The hook runs before the answer is read, at the point where a real picker would block. It
    // may be left unset, since calling an empty std::function would throw.
    QString pick(const QString& initialFolder) override
    {
        if (whileOpen)
            whileOpen();
        asked.append(initialFolder);
        return answer;
    }

    // Set this after the dialog under test exists: the hook looks at that dialog by reference, so
    // both must live until the pick returns.
    std::function<void()> whileOpen;
    QString answer;
    QStringList asked;
};

// A launcher that runs a check at the moment the helper would start.
class WatchedLauncher final : public platform::ProgramLauncher {
public:
    // The arguments are stored before the hook runs, so a hook could already look at them. The
    // result is true, so the dialog takes the path of a successful start.
    bool startDetached(const QString&, const QStringList& arguments, const QString&) override
    {
        starts.append(arguments);
        if (onStart)
            onStart();
        return true;
    }
    bool open(const QString&) override { return true; }

    std::function<void()> onStart;
    QList<QStringList> starts;
};

// A dialog over fakes: the program lives in "prog", the state in "data" of a temporary folder, the
// desktop is 1920 × 1040 without a task bar, and the interface speaks English.
class TransferDialogTest : public ::testing::Test {
protected:
    // The members, the dialog among them, are built before this body runs. The dialog therefore
    // first sees a state without paths, and these tests rely on it looking up the folders when it
    // needs them, not at construction.
    TransferDialogTest()
    {
        state.program = app::ProgramPaths::of(root.filePath(u"prog/veltrane"_s));
        state.data.folder = root.filePath(u"data"_s);
        // Only the data folder is created, because list files are written there. The program path
        // is just compared, never run.
        QDir().mkpath(state.data.folder);
        test::showInLanguage(state, English);
    }

    ~TransferDialogTest() override
    {
        // Override cursors form a stack that belongs to the whole application. One left behind by
        // a failed test would show up in the next, so the stack is emptied, not just popped once.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    void showAt(const QPoint& position)
    {
        dialog.move(position);
        dialog.show();
    }

    // A press and release on the folder heading at the same screen point.
    void clickHeading()
    {
        QLabel& heading = dialog.folderHeading();
        // The screen point is worked out once, before the press. With no distance between press
        // and release the gesture counts as a click and not as a drag.
        const QPoint global = heading.mapToGlobal(QPoint(4, 4));
        test::press(&heading, QPointF(4, 4), global);
        test::release(&heading, QPointF(4, 4), global);
    }

    // The list files in the data folder.
    QStringList listFiles() const
    {
        // Hidden and system entries are included so that no stray file in the folder can escape a
        // check on the number of lists.
        return QDir(state.data.folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    QStringList labels() const
    {
        return {dialog.listHeading().text(), dialog.folderHeading().text(),
                dialog.executeButton().text()};
    }

    // The order of these members matters. The fakes need the folder's path and the dialog needs
    // everything above it, and as destruction runs backwards, the dialog goes first and the
    // temporary folder is removed last.
    QTemporaryDir root;
    platform::fake::FakePlatform fake{root.path()};
    app::AppState state;
    ui::DragState drag;
    platform::fake::FakeFolderPicker picker;
    TransferDialog dialog{state, drag, fake.launcher, picker, fake.desktop};
};

QColor headingColour(const QLabel& heading)
{
    return heading.palette().color(QPalette::WindowText);
}

} // namespace

TEST_F(TransferDialogTest, StartsInMoveModeWithItsTexts)
{
    EXPECT_EQ(dialog.mode(), Operation::Move);
    EXPECT_EQ(labels(), (QStringList{u"The following files will be moved:"_s,
                                     u"They will be moved to the folder:"_s, u"Move"_s}));
    EXPECT_EQ(dialog.size(), QSize(431, 240));
    EXPECT_TRUE(dialog.staysOnTop());
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(dialog.executeButton().font().family(), u"Times New Roman"_s);
    EXPECT_EQ(dialog.executeButton().font().pixelSize(), 13);
    EXPECT_TRUE(dialog.executeButton().font().bold());
    EXPECT_FALSE(dialog.menuButton().picture().isNull());
    // The button ends at 406 + 17 = 423, which leaves 8 pixels to the right edge of the 431 wide
    // dialog.
    EXPECT_EQ(dialog.closeButton().geometry(), QRect(406, 0, 17, 16));
    EXPECT_FALSE(dialog.isVisible());
}

// The texts themselves are checked with the table; here the dialog shows what it gives.
TEST_F(TransferDialogTest, SetLabelsFollowsTheModeAndTheLanguage)
{
    const struct {
        Operation mode;
        app::Language language;
    } cases[] = {
        {Operation::Move, English}, {Operation::Move, Russian},   {Operation::Copy, English},
        {Operation::Copy, Russian}, {Operation::Delete, English}, {Operation::Delete, Russian},
    };
    for (const auto& c : cases) {
        // The dialog is built before language, folder and mode are set, so setLabels has to read
        // the present values and cannot get by with what it found at construction.
        TransferDialog fresh(state, drag, fake.launcher, picker, fake.desktop);
        test::showInLanguage(state, c.language);
        // Each mode gets a folder of its own, for Copy "/target/2", so a path left in the state by
        // another mode would not pass.
        state.destinationFolder = u"/target/"_s + QString::number(static_cast<int>(c.mode));
        fresh.setMode(c.mode);
        fresh.setLabels();
        const QStringList shown{fresh.listHeading().text(), fresh.folderHeading().text(),
                                fresh.executeButton().text()};
        const TransferLabels labels = transferLabels(c.mode);
        const QStringList expected{labels.listHeading, labels.folderHeading, labels.executeCaption};
        EXPECT_EQ(shown, expected)
            << static_cast<int>(c.mode) << ' ' << app::storedNumber(c.language);
        EXPECT_EQ(fresh.folderField().text(), state.destinationFolder)
            << static_cast<int>(c.mode) << ' ' << app::storedNumber(c.language);
        EXPECT_EQ(fresh.mode(), c.mode);
    }
}

TEST_F(TransferDialogTest, TheModeMenuSwitchesTextsAndKeepsListAndFolder)
{
    const QStringList files{u"/home/u/a.txt"_s, u"/home/u/b"_s};
    dialog.setFiles(files);
    state.destinationFolder = u"/home/u/Target"_s;
    dialog.setLabels();

    QStringList items;
    // A separator has no caption, so it is written as "-" to have its place in the order checked
    // too.
    for (const QAction* action : dialog.modeMenu().actions())
        items.append(action->isSeparator() ? u"-"_s : action->text());
    EXPECT_EQ(items, QStringList({u"Переместить"_s, u"Скопировать"_s, u"Удалить"_s, u"-"_s,
                                  u"Спрятать меню"_s}));

    // Triggering an action works without opening the menu. A caption that matches nothing does
    // nothing here, so it is the mode checks after each call that would notice a renamed item.
    const auto choose = [this](const QString& text) {
        for (QAction* action : dialog.modeMenu().actions()) {
            if (action->text() == text)
                action->trigger();
        }
    };
    choose(u"Удалить"_s);
    EXPECT_EQ(dialog.mode(), Operation::Delete);
    // Deleting has no target, so the folder heading becomes empty, yet the path stays in the field
    // and is there again when the user switches back to moving or copying.
    EXPECT_EQ(labels(),
              QStringList({u"The following files will be deleted:"_s, QString(), u"Delete"_s}));
    EXPECT_EQ(dialog.fileList().toPlainText(), files.join(u'\n'));
    EXPECT_EQ(dialog.folderField().text(), u"/home/u/Target"_s);

    // The menu is Russian in English too, and its items set the mode.
    choose(u"Переместить"_s);
    EXPECT_EQ(dialog.mode(), Operation::Move);
    EXPECT_EQ(dialog.executeButton().text(), u"Move"_s);
    choose(u"Скопировать"_s);
    EXPECT_EQ(dialog.mode(), Operation::Copy);
    EXPECT_EQ(dialog.executeButton().text(), u"Copy"_s);
    // The last item is not a mode: Copy, chosen just before, has to survive it.
    choose(u"Спрятать меню"_s);
    EXPECT_EQ(dialog.mode(), Operation::Copy);
    EXPECT_EQ(dialog.fileList().toPlainText(), files.join(u'\n'));
}

TEST_F(TransferDialogTest, TheMenuButtonOpensTheMenuAtItsTopLeftCorner)
{
    showAt(QPoint(100, 120));
    // The click returns while the menu is still open, so the test can look at it. Code that waited
    // for a choice here would hang the test.
    QTest::mouseClick(&dialog.menuButton(), Qt::LeftButton);
    ASSERT_TRUE(dialog.modeMenu().isVisible());
    // The button's corner lies at (312, 8) in the dialog. The dialog has no frame, so its position
    // is also the origin of its contents and the menu is expected at (412, 128).
    EXPECT_EQ(dialog.modeMenu().pos(), QPoint(100 + 312, 120 + 8));
    dialog.modeMenu().hide();
}

TEST_F(TransferDialogTest, AClickOnTheFolderHeadingPicksTheFolder)
{
    dialog.setMode(Operation::Move);
    state.destinationFolder = u"/before"_s;
    showAt(QPoint(300, 300));
    dialog.setLabels();

    // Answers are used up one per pick. Three clicks follow but only two answers are queued, so
    // the third pick comes back as a cancel.
    picker.addAnswer(u"/home/u/First"_s);
    clickHeading();
    EXPECT_EQ(dialog.folderField().text(), u"/home/u/First"_s);
    EXPECT_EQ(state.destinationFolder, u"/home/u/First"_s);

    // The picker opens where it was last left; a cancel keeps the folder.
    picker.addAnswer(u"/home/u/Second"_s);
    clickHeading();
    clickHeading();
    EXPECT_EQ(dialog.folderField().text(), u"/home/u/Second"_s);
    EXPECT_EQ(state.destinationFolder, u"/home/u/Second"_s);
    // The first pick starts in the current directory although the destination was "/before": the
    // starting folder follows earlier picks and not the field. The third pick, which is cancelled,
    // was still asked with "/home/u/Second".
    EXPECT_EQ(picker.askedWith(),
              QStringList({QDir::currentPath(), u"/home/u/First"_s, u"/home/u/Second"_s}));
    // A press on the heading could also begin a drag, so a plain click must leave the dialog in
    // place, the button released and no override cursor behind.
    EXPECT_EQ(dialog.pos(), QPoint(300, 300));
    EXPECT_FALSE(drag.mouseHeld());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(TransferDialogTest, WhileTheHeadingsPickerRunsNeitherWindowStaysOnTop)
{
    WatchedPicker watched;
    // Declared after the picker it refers to, so that it is destroyed before it.
    TransferDialog own(state, drag, fake.launcher, watched, fake.desktop);
    QList<bool> running;
    QObject::connect(&own, &TransferDialog::pickerRunning,
                     [&running](bool on) { running.append(on); });
    // Starts with the value that fails, so the test cannot pass if the picker is never opened.
    bool onTopWhilePicking = true;
    QList<bool> runningWhilePicking;
    watched.whileOpen = [&] {
        onTopWhilePicking = own.staysOnTop();
        // A copy is taken because the signal fires again with false once the picker closes.
        // Looking at the list afterwards could not tell whether true came before the picker
        // opened.
        runningWhilePicking = running;
    };
    watched.answer = u"/chosen"_s;
    own.move(400, 300);
    own.show();

    QLabel& heading = own.folderHeading();
    const QPoint global = heading.mapToGlobal(QPoint(2, 2));
    test::press(&heading, QPointF(2, 2), global);
    test::release(&heading, QPointF(2, 2), global);

    EXPECT_FALSE(onTopWhilePicking);
    EXPECT_EQ(runningWhilePicking, QList<bool>({true}));
    EXPECT_EQ(running, QList<bool>({true, false}));
    EXPECT_TRUE(own.staysOnTop());
    EXPECT_TRUE(own.isVisible());
    EXPECT_EQ(state.destinationFolder, u"/chosen"_s);
}

TEST_F(TransferDialogTest, DraggingByTheFolderHeadingMovesTheDialogWithoutAPicker)
{
    showAt(QPoint(600, 400));
    QSignalSpy running(&dialog, &TransferDialog::pickerRunning);
    // Should the drag open the picker by mistake, this answer would replace "/kept" in the field.
    picker.addAnswer(u"/never"_s);
    state.destinationFolder = u"/kept"_s;
    dialog.setLabels();

    QLabel& heading = dialog.folderHeading();
    const QPoint start = heading.mapToGlobal(QPoint(5, 5));
    const QPoint end = start + QPoint(40, 30);
    test::press(&heading, QPointF(5, 5), start);
    EXPECT_TRUE(drag.mouseHeld());
    // The pointer moves by (40, 30) in both local and screen coordinates, so the dialog goes from
    // (600, 400) to (640, 430). That distance turns the press into a drag, and the release must
    // not count as a click.
    test::move(&heading, QPointF(45, 35), end);
    test::release(&heading, QPointF(45, 35), end);

    EXPECT_EQ(dialog.pos(), QPoint(640, 430));
    EXPECT_TRUE(picker.askedWith().isEmpty());
    EXPECT_EQ(running.count(), 0);
    EXPECT_EQ(dialog.folderField().text(), u"/kept"_s);
    EXPECT_FALSE(drag.mouseHeld());
}

TEST_F(TransferDialogTest, TheFolderHeadingTurnsWhiteWithAHandUnderThePointer)
{
    QLabel& heading = dialog.folderHeading();
    EXPECT_EQ(headingColour(heading), QColor(Qt::black));
    test::enter(&heading);
    EXPECT_EQ(headingColour(heading), QColor(Qt::white));
    EXPECT_EQ(heading.cursor().shape(), Qt::PointingHandCursor);
    test::leave(&heading);
    EXPECT_EQ(headingColour(heading), QColor(Qt::black));
    // Qt clears this attribute when a widget's own cursor is unset. The check therefore asks for
    // the hand to be removed, not merely replaced by an arrow.
    EXPECT_FALSE(heading.testAttribute(Qt::WA_SetCursor));
}

TEST_F(TransferDialogTest, TheFolderFieldIsTheDestinationFolder)
{
    state.destinationFolder = u"/from/editor"_s;
    showAt(QPoint(200, 200));
    EXPECT_EQ(dialog.folderField().text(), u"/from/editor"_s);

    dialog.folderField().clear();
    // A null QString equals an empty one, so this holds for either.
    EXPECT_EQ(state.destinationFolder, QString());
    QTest::keyClicks(&dialog.folderField(), u"/typed \"here\""_s);
    // The state follows each keystroke without a confirming step, and quotes are stored as typed.
    EXPECT_EQ(state.destinationFolder, u"/typed \"here\""_s);

    // Changing the state alone does not reach the field. Hiding and showing again makes the dialog
    // load it, which is how a folder chosen elsewhere arrives.
    dialog.hide();
    state.destinationFolder = u"/picked/in/editor"_s;
    dialog.show();
    EXPECT_EQ(dialog.folderField().text(), u"/picked/in/editor"_s);

    dialog.setFolderFieldVisible(false);
    // A child counts as visible only inside a visible window, so these checks need the dialog to
    // be shown.
    EXPECT_FALSE(dialog.folderField().isVisible());
    dialog.setFolderFieldVisible(true);
    EXPECT_TRUE(dialog.folderField().isVisible());
}

TEST_F(TransferDialogTest, AVerticalScrollBarFromTenDisplayRows)
{
    showAt(QPoint(200, 200));
    const auto policy = [this] { return dialog.fileList().verticalScrollBarPolicy(); };
    const auto paths = [](int count) {
        QStringList list;
        for (int n = 1; n <= count; ++n)
            list.append(u"/f"_s + QString::number(n));
        return list;
    };
    dialog.setFiles(paths(9));
    EXPECT_EQ(policy(), Qt::ScrollBarAlwaysOff);
    dialog.setFiles(paths(10));
    EXPECT_EQ(policy(), Qt::ScrollBarAlwaysOn);
    dialog.setFiles(paths(9));
    EXPECT_EQ(policy(), Qt::ScrollBarAlwaysOff);

    // Typing the tenth line brings the bar; rows are display rows, so one long wrapped line does
    // too.
    QTest::keyClick(&dialog.fileList(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&dialog.fileList(), Qt::Key_Return);
    EXPECT_EQ(policy(), Qt::ScrollBarAlwaysOn);
    // One paragraph of 200 × 4 letters and 199 blanks, 999 characters, which wraps to more than
    // ten rows in this box.
    dialog.setFiles({QStringList(200, u"word"_s).join(u' ')});
    EXPECT_EQ(policy(), Qt::ScrollBarAlwaysOn);
    dialog.clearFiles();
    EXPECT_EQ(policy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(dialog.fileList().toPlainText().isEmpty());
}

// The rows the bar depends on are the rows the box lays out without a bar: a twin box of the same
// size and font counts them.
TEST_F(TransferDialogTest, TheBarComesWithTheTenthRowTheBoxLaysOut)
{
    showAt(QPoint(200, 200));
    QPlainTextEdit& box = dialog.fileList();
    QPlainTextEdit twin;
    twin.setFont(box.font());
    twin.setFixedSize(box.size());
    // A bar would narrow the text area and cause more wrapping, so the count would depend on its
    // own result. The twin never has one.
    twin.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    twin.show();
    const auto laidOutRows = [&twin] {
        int rows = 0;
        for (QTextBlock block = twin.document()->begin(); block.isValid(); block = block.next()) {
            // The plain text layout works lazily, and asking for the rectangle makes it lay out
            // the block. Without this call lineCount could still be 0.
            twin.document()->documentLayout()->blockBoundingRect(block);
            rows += block.layout()->lineCount();
        }
        return rows;
    };

    QStringList words;
    int rows = 0;
    while (rows < 10) {
        // Word lengths run through 1, 8, 2, 9, 3, 10 and so on, up to 13 letters, so lines break
        // at varied places and a row count that merely estimates would soon differ from the
        // twin's.
        words.append(QString(u"w"_s).repeated(1 + (words.size() * 7) % 13));
        const QString text = words.join(u' ');
        twin.setPlainText(text);
        rows = laidOutRows();
        dialog.setFiles({text});
        // Checked after each added word, so the step from nine to ten rows is hit exactly. The
        // loop ends with the first text that needs the bar.
        EXPECT_EQ(box.verticalScrollBarPolicy(),
                  rows >= 10 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff)
            << words.size() << " words, " << rows << " rows";
    }
}

TEST_F(TransferDialogTest, ExecuteHandsTheListAsTypedToTheCopyHelper)
{
    const QString existing = root.filePath(u"a.txt"_s);
    // The temporary QFile closes at the end of the statement and leaves an empty file behind. One
    // listed path thus exists and the other does not, and both must be handed over.
    QFile(existing).open(QIODevice::WriteOnly);
    state.destinationFolder = u"/home/u/Target"_s;
    dialog.setMode(Operation::Copy);
    dialog.showCentredOn(QRect(100, 100, 440, 400));
    dialog.setFiles({existing, u"/no/such/file"_s});
    // The user adds lines by hand, one with blanks around it.
    QTest::keyClick(&dialog.fileList(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&dialog.fileList(), Qt::Key_Return);
    QTest::keyClicks(&dialog.fileList(), u" /typed/by hand "_s);
    // This last Return leaves an empty line at the end of the box. It must not become a fourth
    // entry in the list.
    QTest::keyClick(&dialog.fileList(), Qt::Key_Return);

    QTest::mouseClick(&dialog.executeButton(), Qt::LeftButton);

    const QStringList lists = listFiles();
    ASSERT_EQ(lists.size(), 1);
    const QRegularExpression name(u"^cp\\.tmp\\.(\\d+)$"_s);
    const QRegularExpressionMatch match = name.match(lists.first());
    ASSERT_TRUE(match.hasMatch()) << lists.first().toStdString();
    EXPECT_LE(match.captured(1).toULongLong(), 9999998u);
    const QString listPath = QDir(state.data.folder).filePath(lists.first());
    QString error;
    EXPECT_EQ(files::readHandOverList(listPath, &error),
              QStringList({existing, u"/no/such/file"_s, u" /typed/by hand "_s}));

    ASSERT_EQ(fake.launcher.starts().size(), 1);
    const auto& start = fake.launcher.starts().first();
    EXPECT_EQ(start.program, state.program.file);
    // The third argument is the folder and the fourth the list file. The second is the mode's
    // number, 2 for Copy.
    EXPECT_EQ(start.arguments, QStringList({u"copy"_s, u"2"_s, u"/home/u/Target"_s, listPath}));
    EXPECT_EQ(start.workingFolder, state.program.folder);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.fileList().lineWrapMode(), QPlainTextEdit::WidgetWidth);
}

TEST_F(TransferDialogTest, EachModeStartsItsHelperAnEmptyFolderStillTheThirdArgument)
{
    const struct {
        Operation mode;
        QString folder;
    } cases[] = {
        {Operation::Move, u"/dest"_s},
        {Operation::Copy, QString()},
        {Operation::Move, QString()},
        {Operation::Delete, u"/ignored/by/delete"_s},
    };
    for (const auto& c : cases) {
        WatchedLauncher launcher;
        TransferDialog own(state, drag, launcher, picker, fake.desktop);
        // Starts as WidgetWidth so that a hook that never ran fails the NoWrap check below.
        QPlainTextEdit::LineWrapMode wrapAtStart = QPlainTextEdit::WidgetWidth;
        launcher.onStart = [&] { wrapAtStart = own.fileList().lineWrapMode(); };
        state.destinationFolder = c.folder;
        own.setMode(c.mode);
        own.show();
        own.setFiles({u"/x"_s});
        own.execute();
        ASSERT_EQ(launcher.starts.size(), 1) << static_cast<int>(c.mode);
        const QStringList& arguments = launcher.starts.first();
        // Checked before indexing, and also the point of the empty folders: dropping an empty
        // argument would move the list path into the folder's place.
        ASSERT_EQ(arguments.size(), 4) << static_cast<int>(c.mode);
        EXPECT_EQ(arguments[1], QString::number(static_cast<int>(c.mode)));
        EXPECT_EQ(arguments[2], c.folder);
        // The list must outlive execute, since the helper only gets its path. Files of earlier
        // cases are still in the data folder, so the path is taken from the arguments.
        EXPECT_TRUE(QFile::exists(arguments[3]));
        // Wrapping is off at the moment of the start and back on afterwards, so both moments are
        // checked.
        EXPECT_EQ(wrapAtStart, QPlainTextEdit::NoWrap);
        EXPECT_EQ(own.fileList().lineWrapMode(), QPlainTextEdit::WidgetWidth);
        EXPECT_FALSE(own.isVisible());
    }
}

TEST_F(TransferDialogTest, AListThatCannotBeWrittenIsReportedAndNothingStarts)
{
    // The data folder's parent is a regular file, which stops even root.
    const QString blocker = root.filePath(u"blocker"_s);
    QFile(blocker).open(QIODevice::WriteOnly);
    // A path that runs through a regular file fails with ENOTDIR whatever the user's rights,
    // whereas a folder without write permission would not stop root.
    state.data.folder = blocker + u"/data"_s;
    dialog.showCentredOn(QRect(0, 0, 800, 600));
    dialog.setFiles({u"/x"_s});

    QTest::mouseClick(&dialog.executeButton(), Qt::LeftButton);

    EXPECT_TRUE(fake.launcher.starts().isEmpty());
    // After a failure the dialog stays open with wrapping restored, so the user keeps the list and
    // can try again.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.fileList().lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // The box is found as a child of the dialog and is still open after the click returned, so it
    // is shown without blocking.
    auto* message = dialog.findChild<QMessageBox*>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), qt_error_string(ENOTDIR));
    EXPECT_TRUE(message->isVisible());
    message->close();
}

TEST_F(TransferDialogTest, ShownCentredOnTheEditor)
{
    dialog.showCentredOn(QRect(101, 51, 441, 301));
    EXPECT_TRUE(dialog.isVisible());
    // Each half is rounded down by itself: 441 / 2 = 220 and 431 / 2 = 215 give x = 106, 301 / 2 =
    // 150 and 240 / 2 = 120 give y = 81.
    EXPECT_EQ(dialog.pos(), QPoint(101 + 220 - 215, 51 + 150 - 120));
}

TEST_F(TransferDialogTest, ActivationAppliesTheLabels)
{
    test::showInLanguage(state, English);
    state.destinationFolder = u"/dest"_s;
    dialog.setMode(Operation::Move);
    dialog.showCentredOn(QRect(100, 100, 440, 400));
    // The window system activates a window some time after it is shown, so the test waits before
    // it reads the texts. It never calls setLabels itself.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(dialog.executeButton().text(), u"Move"_s);
    EXPECT_EQ(dialog.folderHeading().text(), u"They will be moved to the folder:"_s);
}

TEST_F(TransferDialogTest, CloseButtonAndEscapeHandTheFocusToTheEditor)
{
    QSignalSpy focus(&dialog, &TransferDialog::editorFocusRequested);
    dialog.showCentredOn(QRect(100, 100, 440, 400));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // The key goes to the list box, where the user would be typing, so Escape has to work from
    // inside the text box too.
    QTest::keyClick(&dialog.fileList(), Qt::Key_Escape);
    EXPECT_EQ(focus.count(), 1);
    EXPECT_FALSE(dialog.isVisible());

    dialog.showCentredOn(QRect(100, 100, 440, 400));
    ui::CloseButton& close = dialog.closeButton();
    // A point inside the 17 × 16 button. Press and release both land there, which makes it a
    // click.
    const QPoint centre(8, 8);
    test::press(&close, centre, close.mapToGlobal(centre));
    test::release(&close, centre, close.mapToGlobal(centre));
    EXPECT_EQ(focus.count(), 2);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(TransferDialogTest, StayingOnTopIsSwitchedWithoutHidingTheDialog)
{
    showAt(QPoint(200, 200));
    dialog.setStaysOnTop(false);
    EXPECT_FALSE(dialog.staysOnTop());
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_NE(dialog.windowHandle(), nullptr);
    // The native window is checked as well as the dialog's own answer. Changing window flags
    // through QWidget hides a visible window, so the dialog must reach this state another way or
    // show itself again.
    EXPECT_FALSE(dialog.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    dialog.setStaysOnTop(true);
    EXPECT_TRUE(dialog.staysOnTop());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(dialog.pos(), QPoint(200, 200));
}

// The dialog as the editor opens it, with a destination folder.
class TransferTextFitTest : public TransferDialogTest {
protected:
    // Runs after the base constructor, so the folder is in the state before a test first shows the
    // dialog.
    TransferTextFitTest() { state.destinationFolder = u"/home/u/Target"_s; }
};

// Moving, copying and deleting, in both languages.
TEST_F(TransferTextFitTest, EveryTextShowsWholeInBothLanguages)
{
    dialog.setFiles({u"/home/u/a.txt"_s, u"/home/u/b.txt"_s});
    for (const app::Language language : test::EveryLanguage) {
        test::showInLanguage(state, language);
        for (const Operation mode : {Operation::Move, Operation::Copy, Operation::Delete}) {
            // Deleting is measured without the folder field. The same dialog serves all rounds, so
            // the field has to be switched back on when the next language begins with Move.
            dialog.setFolderFieldVisible(mode != Operation::Delete);
            dialog.setMode(mode);
            dialog.setLabels();
            dialog.show();
            // The faults are joined into one string, so a failure prints all of them for this
            // language and mode instead of just a number.
            EXPECT_EQ(test::textFaults(dialog).join(u'\n').toStdString(), "")
                << "language " << app::storedNumber(language) << ", mode "
                << static_cast<int>(mode);
        }
    }
}
