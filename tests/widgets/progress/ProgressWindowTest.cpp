/*
 * Tests the progress window, the error message, and the file operations that bring both to the
 * screen. The first tests feed a WindowedTransferObserver by hand and give it a clock of their
 * own, so the delay before the window appears costs no real time. The error message is checked
 * alone, by its texts and buttons. The last test makes a real copy in a temporary folder, where a
 * callback posted beforehand answers the modal box while run() waits for it.
 */
#include "ui/progress/ProgressWindow.h"

#include "ui/common/Translation.h"
#include "ui/progress/LocalFileOperations.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace veltrane::files;
using namespace veltrane::ui::progress;

namespace {

using enum veltrane::app::Language;

// Searches at any depth below `parent` for an exact match and gives null if there is none. The
// captions are translated, so `text` has to be in the language in which the buttons were made.
QPushButton* buttonWithText(const QWidget& parent, const QString& text)
{
    for (QPushButton* button : parent.findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Null if no progress window is on screen, which the last test uses to see that none is left.
const ProgressWindow* visibleProgressWindow()
{
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (const auto* window = qobject_cast<const ProgressWindow*>(widget);
            window && window->isVisible())
            return window;
    }
    return nullptr;
}

// Clicks `caption` on the next message box that opens as a modal window. The check is posted
// again after every pass of the event loop until such a box is there, a bounded number of times.
void answerNextMessage(const QString& caption, std::function<void(QMessageBox&)> look = {},
                       int passesLeft = 10000)
{
    // The timer fires in whatever event loop runs next, including the one a modal box runs for
    // itself, so this has to be called before the code that opens the box. Everything is captured
    // by value because the call has long returned by then.
    QTimer::singleShot(0, qApp, [=] {
        auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!message) {
            if (passesLeft > 0)
                answerNextMessage(caption, look, passesLeft - 1);
            return;
        }
        // The look comes before the click, since the click ends the box and lets the blocked code
        // go on.
        if (look)
            look(*message);
        // Without a matching button the box is still dismissed, so a wrong caption cannot leave
        // the test stuck in the modal loop.
        if (QPushButton* button = buttonWithText(*message, caption))
            button->click();
        else
            message->reject();
    });
}

TEST(ProgressWindow, AppearsOnlyOnceTheTransferHasTakenHalfASecond)
{
    struct Case {
        veltrane::app::Language language;
        Operation operation;
        QString title;
        QString cancel;
    };
    const Case cases[] = {
        {English, Operation::Copy, u"Copying"_s, u"Cancel"_s},
        {Russian, Operation::Move, u"Перемещение"_s, u"Отмена"_s},
        {Russian, Operation::Delete, u"Удаление"_s, u"Отмена"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        // The observer reads this variable by reference, so changing it moves the observer's time.
        // Starting at 1000 shows that the delay counts from the start of the transfer and not from
        // zero: with a delay of 500 ms, 1499 is too early and 1500 is enough.
        qint64 now = 1000;
        veltrane::ui::useLanguage(c.language);
        WindowedTransferObserver observer(c.operation, [&] { return now; });
        ProgressWindow& window = observer.window();
        TransferProgress progress{1, 4, 250, 1000, u"/home/u/файл один.txt"_s};

        observer.progress(progress);
        now += WindowedTransferObserver::ShowDelayMs - 1;
        observer.progress(progress);
        EXPECT_FALSE(window.isVisible());

        now += 1;
        // The path changes in the very call that shows the window, so the label proves that it
        // opens with the newest progress.
        progress.currentPath = u"/home/u/второй.txt"_s;
        observer.progress(progress);

        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.windowTitle(), c.title);
        EXPECT_EQ(window.findChild<QLabel*>()->text(), u"/home/u/второй.txt"_s);
        EXPECT_EQ(window.findChild<QProgressBar*>()->value(), 250);
        EXPECT_NE(buttonWithText(window, c.cancel), nullptr);
        EXPECT_FALSE(observer.cancelRequested());
    }
}

TEST(ProgressWindow, CancelCloseAndEscapeAskTheTransferToStop)
{
    const std::function<void(ProgressWindow&)> ways[] = {
        [](ProgressWindow& window) {
            QTest::mouseClick(buttonWithText(window, u"Cancel"_s), Qt::LeftButton);
        },
        [](ProgressWindow& window) { window.close(); },
        [](ProgressWindow& window) { QTest::keyClick(&window, Qt::Key_Escape); },
    };
    for (const auto& cancel : ways) {
        qint64 now = 0;
        WindowedTransferObserver observer(Operation::Copy, [&] { return now; });
        // A single report is enough to show the window here, because the delay runs from the
        // creation of the observer and not from the first report.
        now = WindowedTransferObserver::ShowDelayMs;
        observer.progress({0, 1, 0, 10, u"/a"_s});
        ProgressWindow& window = observer.window();
        ASSERT_TRUE(window.isVisible());

        cancel(window);

        EXPECT_TRUE(observer.cancelRequested());
        // The window stays until the transfer has stopped.
        EXPECT_TRUE(window.isVisible());
    }
}

TEST(ErrorMessage, ShowsThePathAndWhyAndAnswersByItsButtons)
{
    const TransferError error{u"/home/u/папка/файл"_s, TransferProblem::System, EACCES};
    struct Case {
        veltrane::app::Language language;
        QString click;
        ErrorAnswer answer;
    };
    // An empty `click` stands for the Escape key, which has to count as Cancel.
    const Case cases[] = {
        {English, u"Skip"_s, ErrorAnswer::Skip},
        {English, u"Cancel"_s, ErrorAnswer::Cancel},
        {Russian, u"Пропустить"_s, ErrorAnswer::Skip},
        {Russian, u"Отмена"_s, ErrorAnswer::Cancel},
        {Russian, {}, ErrorAnswer::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.click.toStdString());
        veltrane::ui::useLanguage(c.language);
        // The box is never run as a dialog: a click or key on the hidden box already sets the
        // result that answerOf reads.
        const auto message = createErrorMessage(Operation::Move, error);
        EXPECT_EQ(message->text(),
                  (c.language == English ? u"Cannot move:\n"_s : u"Не удалось переместить:\n"_s) +
                      error.path);
        EXPECT_EQ(message->informativeText(), qt_error_string(EACCES));

        if (c.click.isEmpty())
            QTest::keyClick(message.get(), Qt::Key_Escape);
        else
            buttonWithText(*message, c.click)->click();

        EXPECT_EQ(answerOf(*message), c.answer);
    }
}

// Gives each test a fresh source tree with two files in a folder and one beside it, and an empty
// target folder.
class LocalFileOperationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(path(u"from/folder"_s)));
        ASSERT_TRUE(QDir().mkpath(path(u"to"_s)));
        for (const QString& name : {u"from/folder/one"_s, u"from/folder/two"_s, u"from/last"_s}) {
            QFile file(path(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("x");
        }
    }
    QString path(const QString& relative) const { return m_dir.filePath(relative); }

    QTemporaryDir m_dir;
};

// The second of the three items does not exist, so the error comes between two good ones. The
// folder before it is copied either way, while `last` behind it shows whether the transfer went on
// after Skip or ended at Cancel.
TEST_F(LocalFileOperationsTest, ErrorMessageOverTheProgressWindowSkipsOrCancels)
{
    struct Case {
        QString click;
        bool lastCopied;
    };
    for (const Case& c : {Case{u"Skip"_s, true}, Case{u"Cancel"_s, false}}) {
        SCOPED_TRACE(c.click.toStdString());
        // The Skip round leaves `last` in the target, which would make the Cancel round fail if
        // the folder were not emptied.
        QDir(path(u"to"_s)).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(path(u"to"_s)));
        // Every look at the clock is 200 ms later: the window is up by the time of the error.
        qint64 now = 0;
        LocalFileOperations operations([&] { return now += 200; });
        bool windowShown = false;
        bool overTheWindow = false;
        // Posted before run(), which does not return until the box is answered. The findings are
        // stored and checked afterwards.
        answerNextMessage(c.click, [&](QMessageBox& message) {
            windowShown = visibleProgressWindow() != nullptr;
            // This is also true when both sides are null, so it means something only together with
            // windowShown.
            overTheWindow = message.parentWidget() == visibleProgressWindow();
        });

        operations.run(Operation::Copy,
                       {path(u"from/folder"_s), path(u"from/missing"_s), path(u"from/last"_s)},
                       path(u"to"_s));

        EXPECT_TRUE(windowShown);
        EXPECT_TRUE(overTheWindow);
        EXPECT_TRUE(QFile::exists(path(u"to/folder/two"_s)));
        EXPECT_EQ(QFile::exists(path(u"to/last"_s)), c.lastCopied);
        EXPECT_EQ(visibleProgressWindow(), nullptr);
    }
}

} // namespace
