/*
 * Drives the rename window as a user would, by clicks, keys and drops, and checks its controls,
 * the grid of old and new names and the files on disk. The fixture supplies a temporary folder, a
 * fake clipboard and callbacks that record error messages and opened addresses. The grid is
 * computed at once, so it can be read right after a change, while a rename or undo goes on after
 * the call returns and reports its end with runEnded. Tests therefore look at the running state
 * first and then wait for that signal.
 */
#include "ui/rename/RenameWindow.h"

#include "../common/MouseEvents.h"
#include "platform/fake/FakeClipboard.h"
#include "platform/fake/FakeServices.h"
#include "ui/common/DragState.h"
#include "ui/common/PictureButton.h"
#include "ui/common/Translation.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace veltrane;
using namespace veltrane::rename;
using namespace veltrane::ui::renamer;

namespace {

// Counts the close events a window receives.
class CloseEvents final : public QObject {
public:
    // Passes on the result of QObject, which is false, so the close event still reaches the window
    // and closes it as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            ++count;
        return QObject::eventFilter(watched, event);
    }
    int count = 0;
};

class RenameWindowTest : public testing::Test {
protected:
    // Makes an empty file and returns its full path. The file is closed on return, and a name made
    // twice is just emptied again, so tests may call this in a loop.
    QString make(const QString& name)
    {
        QFile file(m_dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return file.fileName();
    }

    QStringList namesInFolder() const
    {
        return QDir(m_dir.path()).entryList(QDir::Files, QDir::Name);
    }

    // The window is given a pointer to the fixture's clipboard and callbacks that capture the
    // fixture, so it must be gone before the fixture is. Tests ensure this by holding the returned
    // pointer in a local variable. The services are moved into the window, which is why they are
    // built anew for each call.
    std::unique_ptr<RenameWindow> open(const QStringList& paths)
    {
        RenameWindowServices services{
            m_drag,
            m_desktop,
            &m_clipboard,
            [this](const QString& message) { m_errors.append(message); },
            [this](const QUrl& url) {
                // Just notes the address and reports success, so no browser starts during the
                // tests.
                m_opened.append(url);
                return true;
            },
            m_previewDir.path(),
            7,
        };
        auto window = std::make_unique<RenameWindow>(std::move(services), paths);
        window->show();
        return window;
    }

    // Runs a rename or an undo to its end.
    static void finish(RenameWindow& window, void (RenameWindow::*action)())
    {
        // The spy has to exist before the action starts, or an early end would be missed and the
        // wait would time out. The action is a member pointer, so rename and undo share this
        // helper.
        QSignalSpy ended(&window, &RenameWindow::runEnded);
        (window.*action)();
        ASSERT_TRUE(ended.wait(5000));
    }

    // Column 0 holds the old name and column 1 the new one.
    static QString cell(const RenameWindow& window, int row, int column)
    {
        const QAbstractItemModel* model = window.grid()->model();
        return model->data(model->index(row, column)).toString();
    }

    QTemporaryDir m_dir;
    QTemporaryDir m_previewDir;
    ui::DragState m_drag;
    platform::fake::FakeDesktop m_desktop;
    platform::fake::FakeClipboard m_clipboard;
    QStringList m_errors;
    QList<QUrl> m_opened;
};

TEST_F(RenameWindowTest, OpensWithTheListAndItsNewNames)
{
    const QString a = make(u"45bmp.ico"_s);
    const QString b = make(u"b.txt"_s);
    // Four paths go in and two remain: gone.txt does not exist, and the second a repeats the
    // first. The counter runs over the remaining files, so b.txt gets 02 and not 03.
    const auto window = open({a, m_dir.filePath(u"gone.txt"_s), b, a});
    EXPECT_EQ(window->size(), RenameWindow::Size);
    EXPECT_EQ(window->grid()->model()->rowCount(), 2);
    EXPECT_EQ(cell(*window, 0, 0), u"45bmp.ico"_s);
    EXPECT_EQ(cell(*window, 0, 1), u"01-45bmp.ico"_s);
    EXPECT_EQ(cell(*window, 1, 1), u"02-b.txt"_s);
    EXPECT_EQ(window->countLabel()->text(), u"2"_s);
    EXPECT_EQ(window->startPreviewLabel()->text(), u"01"_s);
}

TEST_F(RenameWindowTest, CaptionsFollowTheLanguage)
{
    struct Case {
        veltrane::app::Language language;
        QString title;
        QString rename;
        QString nameCaseItem;
        QString oldColumn;
    };
    const Case cases[] = {
        {veltrane::app::Language::English, u"Rename files by template - Veltrane"_s, u"Rename"_s,
         u"UPPERCASE"_s, u"Old name"_s},
        {veltrane::app::Language::Russian, u"Переименование файлов по шаблону - Veltrane"_s,
         u"Переименовать"_s, u"ВЕРХНИЙ РЕГИСТР"_s, u"Старое имя"_s},
    };
    // An open window takes every change of language.
    const auto window = open({});
    for (const Case& c : cases) {
        veltrane::ui::useLanguage(c.language);
        // Qt posts the language change to the widgets as an event. No event loop runs here, so it
        // is delivered by hand before the texts are read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        EXPECT_EQ(window->windowTitle(), c.title);
        EXPECT_EQ(window->renameButton()->text(), c.rename);
        EXPECT_EQ(window->nameCaseList()->count(), 6);
        EXPECT_EQ(window->nameCaseList()->itemText(1), c.nameCaseItem);
        EXPECT_EQ(window->grid()->model()->headerData(0, Qt::Horizontal).toString(), c.oldColumn);
        EXPECT_EQ(window->insertMenu()->actions().size(), 9); // eight tags and a separator
    }
}

TEST_F(RenameWindowTest, BoxesEnableTheirControls)
{
    const auto window = open({make(u"a.txt"_s)});
    EXPECT_TRUE(window->templateField()->isEnabled());
    EXPECT_TRUE(window->deleteCharactersBox()->isEnabled());
    EXPECT_FALSE(window->deleteFromField()->isEnabled());
    EXPECT_FALSE(window->findField()->isEnabled());
    EXPECT_FALSE(window->caseSensitiveBox()->isEnabled());
    // isVisibleTo asks whether the widget would show if the window did, so the answer does not
    // depend on the window itself being on screen.
    EXPECT_FALSE(window->cancelButton()->isVisibleTo(window.get()));
    EXPECT_FALSE(window->progressBar()->isVisibleTo(window.get()));

    window->deleteCharactersBox()->click();
    EXPECT_TRUE(window->deleteFromField()->isEnabled());
    EXPECT_TRUE(window->deleteCountField()->isEnabled());

    // Switching the template off also disables the deletion box and its fields, though that box is
    // still ticked from the step above. A field is thus enabled just when its own box and the
    // template box are both on.
    window->useTemplateBox()->click();
    EXPECT_FALSE(window->templateField()->isEnabled());
    EXPECT_FALSE(window->insertButton()->isEnabled());
    EXPECT_FALSE(window->deleteCharactersBox()->isEnabled());
    EXPECT_FALSE(window->deleteFromField()->isEnabled());
    // Without the template the new name is the old one.
    EXPECT_EQ(cell(*window, 0, 1), u"a.txt"_s);

    window->replaceTextBox()->click();
    EXPECT_TRUE(window->findField()->isEnabled());
    EXPECT_TRUE(window->replacementField()->isEnabled());
    EXPECT_TRUE(window->caseSensitiveBox()->isEnabled());
}

TEST_F(RenameWindowTest, EveryControlRecomputes)
{
    const auto window = open({make(u"My file.TXT"_s)});
    window->hexadecimalButton()->click();
    window->startField()->selectAll();
    // 255 is FF in hexadecimal, which already fills the two digits the counter has by default.
    QTest::keyClicks(window->startField(), u"255"_s);
    EXPECT_EQ(cell(*window, 0, 1), u"FF-My file.TXT"_s);
    window->nameCaseList()->setCurrentIndex(1);
    window->extCaseList()->setCurrentIndex(2);
    EXPECT_EQ(cell(*window, 0, 1), u"FF-MY FILE.txt"_s);
    window->replaceTextBox()->click();
    QTest::keyClicks(window->findField(), u"-"_s);
    // The question mark is a forbidden character, so the text in the forbidden field takes its
    // place. The hyphen becomes ? and then #, which shows that forbidden characters are replaced
    // after the search text and not before it.
    QTest::keyClicks(window->replacementField(), u"?"_s);
    window->forbiddenField()->setText(u"#"_s);
    EXPECT_EQ(cell(*window, 0, 1), u"FF#MY FILE.txt"_s);
}

TEST_F(RenameWindowTest, NumberFieldsAreSpinBoxesThatKeepTheirRules)
{
    const auto window = open({make(u"a"_s), make(u"b"_s), make(u"c"_s)});
    struct Range {
        QSpinBox* field;
        int lowest;
        int highest;
    };
    // Read before anything is typed: the start field's own maximum is the full 2147483647,
    // although three files allow less. The lower limit is therefore not part of the range and
    // shows up just when a value is entered.
    const Range ranges[] = {
        {window->startField(), 0, 2147483647},
        {window->digitsField(), 1, 10},
        {window->deleteFromField(), 1, 256},
        {window->deleteCountField(), 1, 256},
    };
    for (const Range& r : ranges) {
        EXPECT_EQ(r.field->minimum(), r.lowest);
        EXPECT_EQ(r.field->maximum(), r.highest);
        EXPECT_EQ(r.field->buttonSymbols(), QAbstractSpinBox::UpDownArrows);
    }
    EXPECT_EQ(window->digitsField()->value(), 2);
    EXPECT_EQ(window->deleteFromField()->value(), 1);

    QSpinBox* start = window->startField();
    start->selectAll();
    QTest::keyClicks(start, u"2147483647"_s);
    // Three files: the last counter value must stay a 32-bit number.
    EXPECT_EQ(start->text(), u"2147483645"_s);
    EXPECT_EQ(window->settings().startValue, 2147483645);
    // The label shows the start value in hexadecimal even while the names count in decimal: below,
    // it reads 7FFFFFFC when the grid says 2147483644.
    EXPECT_EQ(window->startPreviewLabel()->text(), u"7FFFFFFD"_s);
    // One step up would give the third file 2147483648, past the 32-bit limit, so the value has to
    // stay. A step down is free.
    QTest::keyClick(start, Qt::Key_Up);
    EXPECT_EQ(start->value(), 2147483645);
    EXPECT_EQ(window->settings().startValue, 2147483645);
    QTest::keyClick(start, Qt::Key_Down);
    EXPECT_EQ(window->settings().startValue, 2147483644);
    EXPECT_EQ(window->startPreviewLabel()->text(), u"7FFFFFFC"_s);
    EXPECT_EQ(cell(*window, 0, 1), u"2147483644-a"_s);

    QSpinBox* digits = window->digitsField();
    digits->selectAll();
    QTest::keyClicks(digits, u"15"_s); // 15 is out of the range: the 5 is refused
    EXPECT_EQ(digits->text(), u"1"_s);
    QTest::keyClicks(digits, u"x"_s); // not a digit: refused too
    EXPECT_EQ(digits->text(), u"1"_s);
    QTest::keyClick(digits, Qt::Key_Down);
    EXPECT_EQ(digits->value(), 1);
    digits->setValue(10);
    QTest::keyClick(digits, Qt::Key_Up);
    EXPECT_EQ(digits->value(), 10);
    EXPECT_EQ(window->settings().digits, 10);
    // The eight hexadecimal digits of the start value are padded with zeros to the ten digits just
    // set.
    EXPECT_EQ(window->startPreviewLabel()->text(), u"007FFFFFFC"_s);

    window->deleteCharactersBox()->click();
    QSpinBox* count = window->deleteCountField();
    count->selectAll();
    // After 3 and 0 the last 0 would make 300, above the highest value of 256, so it is refused
    // and 30 stays. Page Up then adds ten.
    QTest::keyClicks(count, u"300"_s);
    EXPECT_EQ(count->value(), 30);
    QTest::keyClick(count, Qt::Key_PageUp);
    EXPECT_EQ(count->value(), 40);
    count->setValue(256);
    EXPECT_EQ(window->settings().deleteCount, 256);
    // The third name would be 2147483646-c, twelve characters long. Deleting 256 characters from
    // the first one on takes them all, and a count beyond the end of the name is no error.
    EXPECT_EQ(cell(*window, 2, 1), QString()); // everything deleted
}

TEST_F(RenameWindowTest, AFieldLeftEmptyTakesItsValueAndThePreviewAndNamesFollow)
{
    // The user leaves the field by Enter or by moving the focus on.
    const std::function<void(QSpinBox*)> leave[] = {
        [](QSpinBox* field) { QTest::keyClick(field, Qt::Key_Return); },
        [](QSpinBox* field) { QTest::keyClick(field, Qt::Key_Tab); },
    };
    for (const auto& leaveField : leave) {
        const auto window = open({make(u"a"_s), make(u"b"_s)});
        window->activateWindow();
        // Keys and focus changes reach a field reliably just in an active window, and leaving a
        // field by Tab depends on the focus really moving.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QSpinBox* start = window->startField();
        start->setFocus();
        start->selectAll();
        QTest::keyClicks(start, u"255"_s);
        EXPECT_EQ(window->startPreviewLabel()->text(), u"FF"_s);
        EXPECT_EQ(cell(*window, 0, 1), u"255-a"_s);

        start->selectAll();
        QTest::keyClick(start, Qt::Key_Backspace);
        EXPECT_EQ(window->settings().startValue, 255); // an empty field is ignored while typing
        // Leaving the empty field turns it into 1, not back into the 255 typed before, and the
        // label and the grid must follow at once.
        leaveField(start);
        EXPECT_EQ(start->text(), u"1"_s);
        EXPECT_EQ(window->settings().startValue, 1);
        EXPECT_EQ(window->startPreviewLabel()->text(), u"01"_s);
        EXPECT_EQ(cell(*window, 0, 1), u"01-a"_s);
        EXPECT_EQ(cell(*window, 1, 1), u"02-b"_s);

        // The number of digits has no empty value in its range: it keeps the last one.
        QSpinBox* digits = window->digitsField();
        digits->setFocus();
        digits->selectAll();
        QTest::keyClicks(digits, u"4"_s);
        digits->selectAll();
        QTest::keyClick(digits, Qt::Key_Backspace);
        leaveField(digits);
        // Unlike the start field, this one returns to the 4 typed last. The label and names then
        // use four digits, with the start value of 1 from above.
        EXPECT_EQ(digits->text(), u"4"_s);
        EXPECT_EQ(window->settings().digits, 4);
        EXPECT_EQ(window->startPreviewLabel()->text(), u"0001"_s);
        EXPECT_EQ(cell(*window, 1, 1), u"0002-b"_s);
    }
}

TEST_F(RenameWindowTest, InsertMenuPutsTheTagAtTheCaretOrOverTheSelection)
{
    const auto window = open({make(u"a.txt"_s)});
    QLineEdit* field = window->templateField();
    const QList<QAction*> items = window->insertMenu()->actions();
    ASSERT_EQ(items.size(), 9);
    EXPECT_EQ(items[2]->text(), u"File name (without extension) - <<Filename not ext>>"_s);
    EXPECT_TRUE(items[7]->isSeparator());
    EXPECT_EQ(items[8]->text(), u"Random characters - <<Random>>"_s);

    field->setText(u"x-"_s);
    field->setCursorPosition(1);
    items[2]->trigger();
    EXPECT_EQ(field->text(), u"x<<Filename not ext>>-"_s);
    // The tag is 20 characters long and went in at position 1, so the caret stands right after it
    // at 21, ready for more typing.
    EXPECT_EQ(field->cursorPosition(), 21);
    // The template alone decides the new name. This tag leaves out the extension and no other tag
    // adds it, so a.txt becomes xa- without .txt.
    EXPECT_EQ(cell(*window, 0, 1), u"xa-"_s);

    // Selects the x, which the tag must replace and not push aside.
    field->setSelection(0, 1);
    items[0]->trigger();
    EXPECT_EQ(field->text(), u"<<Counter>><<Filename not ext>>-"_s);
    EXPECT_EQ(cell(*window, 0, 1), u"01a-"_s);
}

TEST_F(RenameWindowTest, RenameThenUndoPassesThroughTheThreeStates)
{
    const QStringList paths{make(u"a.txt"_s), make(u"b.txt"_s)};
    const auto window = open(paths);
    // The box is ticked from the start, and the window would close after the rename before its
    // later states could be checked.
    window->closeAfterRenameBox()->setChecked(false);

    QSignalSpy ended(window.get(), &RenameWindow::runEnded);
    window->renameButton()->click();
    // The click just starts the run. These checks have to come before the wait below, as the run
    // ends while the event loop is being served.
    EXPECT_EQ(window->state(), RenamerState::Running);
    EXPECT_TRUE(window->progressBar()->isVisible());
    EXPECT_FALSE(window->renameButton()->isVisible());
    EXPECT_FALSE(window->copyToClipboardBox()->isVisible());
    EXPECT_FALSE(window->nameCaseList()->isEnabled());
    // The file is made on disk but must not join the list, so it appears under its own name in the
    // folder listings that follow.
    window->dropPaths({make(u"late.txt"_s)}); // ignored while running
    ASSERT_TRUE(ended.wait(5000));

    EXPECT_EQ(window->state(), RenamerState::Renamed);
    EXPECT_EQ(namesInFolder(), (QStringList{u"01-a.txt"_s, u"02-b.txt"_s, u"late.txt"_s}));
    EXPECT_TRUE(window->cancelButton()->isVisible());
    EXPECT_FALSE(window->progressBar()->isVisible());
    EXPECT_FALSE(window->previewButton()->isVisible());
    EXPECT_FALSE(window->templateField()->isEnabled());
    EXPECT_EQ(window->countLabel()->text(), u"2/2"_s);
    // The list still holds the old paths after the rename, and undo brings the files back to these
    // names. The clipboard, in contrast, gets the new paths, marked as copied and not as cut.
    EXPECT_EQ(window->files().oldFileNames(), paths);
    const auto view = m_clipboard.readNow();
    EXPECT_EQ(view->fileList(),
              (QStringList{m_dir.filePath(u"01-a.txt"_s), m_dir.filePath(u"02-b.txt"_s)}));
    EXPECT_FALSE(m_clipboard.lastFileListWasCut());

    finish(*window, &RenameWindow::undo);
    EXPECT_EQ(window->state(), RenamerState::Editing);
    EXPECT_EQ(namesInFolder(), (QStringList{u"a.txt"_s, u"b.txt"_s, u"late.txt"_s}));
    EXPECT_TRUE(window->renameButton()->isVisible());
    EXPECT_FALSE(window->cancelButton()->isVisible());
    EXPECT_TRUE(window->templateField()->isEnabled());
    // Going back to editing must not simply enable each control: this field stays off because its
    // deletion box is not ticked.
    EXPECT_FALSE(window->deleteFromField()->isEnabled());
    EXPECT_EQ(window->countLabel()->text(), u"2"_s);
    // The grid keeps the same new names, so Rename works again at once.
    EXPECT_EQ(cell(*window, 1, 1), u"02-b.txt"_s);
    finish(*window, &RenameWindow::rename);
    EXPECT_EQ(namesInFolder(), (QStringList{u"01-a.txt"_s, u"02-b.txt"_s, u"late.txt"_s}));
    EXPECT_TRUE(m_errors.isEmpty());
}

TEST_F(RenameWindowTest, CloseAfterRenameClosesTheWindow)
{
    const auto window = open({make(u"a.txt"_s)});
    // Copying is on from the start, so it is switched off here to show that the clipboard then
    // stays empty.
    window->copyToClipboardBox()->setChecked(false);
    finish(*window, &RenameWindow::rename);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(namesInFolder(), QStringList{u"01-a.txt"_s});
    EXPECT_TRUE(m_clipboard.content().isEmpty());
}

TEST_F(RenameWindowTest, CloseButtonAndEscCloseTheWindowAndSoTheProcess)
{
    // Escape is sent to a text field and to a number field, because the key goes to the focused
    // widget first and either kind could keep it to itself.
    const std::function<void(RenameWindow&)> ways[] = {
        [](RenameWindow& window) {
            ui::CloseButton* close = window.closeButton();
            const QPoint centre(8, 8);
            test::press(close, centre, close->mapToGlobal(centre));
            test::release(close, centre, close->mapToGlobal(centre));
        },
        [](RenameWindow& window) { QTest::keyClick(window.templateField(), Qt::Key_Escape); },
        [](RenameWindow& window) { QTest::keyClick(window.startField(), Qt::Key_Escape); },
    };
    for (const auto& closeWindow : ways) {
        const auto window = open({make(u"a.txt"_s)});
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // The renamer's process runs until its window closes, which hiding it would not do.
        CloseEvents closes;
        // Hiding a window sends no close event, so the count tells closing from hiding, and it
        // must be exactly one. The filter is destroyed before the window, and Qt then removes it
        // by itself.
        window->installEventFilter(&closes);
        closeWindow(*window);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(closes.count, 1);
        EXPECT_EQ(namesInFolder(), QStringList{u"a.txt"_s});
    }
}

TEST_F(RenameWindowTest, ARefusedCheckShowsItsMessageAndChangesNothing)
{
    // The two names differ just in case, so this needs a file system that tells upper from lower
    // case. With the template off, the counter cannot keep them apart either.
    const auto window = open({make(u"a.txt"_s), make(u"A.TXT"_s)});
    window->useTemplateBox()->click();
    window->nameCaseList()->setCurrentIndex(2); // both become a.txt
    window->renameButton()->click();
    ASSERT_EQ(m_errors.size(), 1);
    EXPECT_EQ(m_errors[0],
              u"Одно или несколько новых имен совпадают. Пожалуйста, измените маску."_s);
    EXPECT_EQ(window->state(), RenamerState::Editing);
    EXPECT_EQ(namesInFolder(), (QStringList{u"A.TXT"_s, u"a.txt"_s}));
}

TEST_F(RenameWindowTest, AFailedRunStopsAndOffersToUndoWhatItRenamed)
{
    const auto window = open({make(u"a.txt"_s), make(u"b.txt"_s), make(u"c.txt"_s)});
    QSignalSpy ended(window.get(), &RenameWindow::runEnded);
    // The call passes its checks and returns before the second file is renamed. The other file
    // must be written now, before the wait lets the run go on, or the run would not meet a taken
    // name.
    window->rename();
    // Another program takes the second name after the checks passed.
    QFile other(m_dir.filePath(u"02-b.txt"_s));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("theirs");
    other.close();
    ASSERT_TRUE(ended.wait(5000));

    ASSERT_EQ(m_errors.size(), 1);
    EXPECT_TRUE(window->isVisible());
    // One file was already renamed, so the window offers undo even though the run failed. For the
    // same reason it stays open despite the ticked box for closing, and nothing is copied. The
    // third file was not touched, since the run stops at the first error.
    EXPECT_EQ(window->state(), RenamerState::Renamed);
    EXPECT_TRUE(m_clipboard.content().isEmpty());
    EXPECT_EQ(namesInFolder(), (QStringList{u"01-a.txt"_s, u"02-b.txt"_s, u"b.txt"_s, u"c.txt"_s}));
    finish(*window, &RenameWindow::undo);
    // Undo takes back just what this run did: a.txt returns, while 02-b.txt stays because it
    // belongs to the other program. Its content is read below to show that it was not overwritten.
    EXPECT_EQ(namesInFolder(), (QStringList{u"02-b.txt"_s, u"a.txt"_s, u"b.txt"_s, u"c.txt"_s}));
    QFile theirs(m_dir.filePath(u"02-b.txt"_s));
    ASSERT_TRUE(theirs.open(QIODevice::ReadOnly));
    EXPECT_EQ(theirs.readAll(), "theirs");
}

TEST_F(RenameWindowTest, DroppedFilesAreAppendedOnce)
{
    const QString a = make(u"a.txt"_s);
    const auto window = open({a});
    const QString b = make(u"b.txt"_s);
    QMimeData data;
    // The first address is already in the list and must be skipped. The second joins at the end
    // and takes the next counter value, 02.
    data.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
    QDragEnterEvent enter(QPoint(400, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(400, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &drop);
    EXPECT_EQ(window->files().oldFileNames(), (QStringList{a, b}));
    EXPECT_EQ(cell(*window, 1, 1), u"02-b.txt"_s);
    EXPECT_EQ(window->countLabel()->text(), u"2"_s);
}

TEST_F(RenameWindowTest, PreviewWritesThePageAndOpensIt)
{
    veltrane::ui::useLanguage(veltrane::app::Language::Russian);
    // The ampersand has a meaning of its own in HTML, so the page must write it as &amp;. The page
    // shows the full path with the new name, and it is written to the preview folder, not next to
    // the files.
    const auto window = open({make(u"a&b.txt"_s)});
    window->previewButton()->click();
    ASSERT_EQ(m_opened.size(), 1);
    const QString path = m_opened[0].toLocalFile();
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(m_previewDir.path()).absolutePath());
    QFile page(path);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(text.contains(u"<title>Предпросмотр</title>"_s));
    EXPECT_TRUE(text.contains(m_dir.filePath(u"01-a&amp;b.txt"_s)));
}

} // namespace
