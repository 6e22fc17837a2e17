/*
 * Runs the program's `rename` command as a second process beside a running instance, and checks
 * file names on disk, the clipboard and the windows shown. The two tests that rename create files
 * in the sandbox's work folder, hand over a list of their paths and click at fixed offsets from
 * the corner that `startRenamer` saved. `SetUp` brings the main instance up first, because it has
 * to keep the files on the clipboard once the renamer has exited.
 */
#include "ProgramWindowsTest.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace veltrane::e2e {
namespace {

using namespace Qt::StringLiterals;

// Places in the renamer window, from its top-left corner.
constexpr QPoint CancelRenamingButton{392 + 96, 451 + 10};
constexpr QPoint CloseAfterRenameBox{319 + 7, 492 + 8};

// Built on E2eTest directly and takes just the shared constants from the included header, so
// `m_window` here is the renamer's window, not the main one.
class RenameTest : public E2eTest {
protected:
    void SetUp() override
    {
        E2eTest::SetUp();
        ProgramProcess& instance = start();
        ASSERT_NO_FATAL_FAILURE(waitUntilUp(instance));
        ASSERT_TRUE(QDir().mkpath(work({})));
    }

    // An empty name gives the work folder itself.
    QString work(const QString& name) { return sandbox().path(u"work/"_s + name); }

    QStringList namesInWork()
    {
        // Folders are listed too, so a stray one makes the comparisons fail. Sorting by name gives
        // a fixed order to compare with.
        return QDir(work({})).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                                        QDir::Name);
    }

    // The hand-over list as the files page writes it into the data folder: UTF-8 with a
    // byte-order mark, CR LF line ends, a random number for a name.
    QString writeList(const QStringList& paths) const
    {
        const QString path = defaultDataFolder() + u"/471108"_s;
        QByteArray bytes("\xEF\xBB\xBF");
        for (const QString& line : paths)
            bytes += line.toUtf8() + "\r\n";
        // The data folder is made if it is not there yet. An empty result tells the caller that
        // the list could not be written.
        if (!QDir().mkpath(defaultDataFolder()) || !writeFile(path, bytes))
            return {};
        return path;
    }

    // Starts `rename LIST` as the files page does and waits for its window.
    ProgramProcess& startRenamer(const QString& list)
    {
        ProgramProcess& renamer = start({u"rename"_s, list});
        EXPECT_TRUE(waitUntil([&] { return tools().windowGeometry(RenamerTitle).has_value(); }))
            << renamer.describe().toStdString();
        // Without a window this becomes an empty rectangle, which the tests check before they
        // click, as the EXPECT above does not stop them.
        m_window = tools().windowGeometry(RenamerTitle).value_or(QRect());
        return renamer;
    }

    bool clickAt(QPoint place) const
    {
        return tools().clickInWindow(RenamerTitle, m_window.topLeft() + place);
    }

    QRect m_window;
};

TEST_F(RenameTest, RenamedFilesStayOnTheClipboardAfterTheRenamerCloses)
{
    for (const QString& name : {u"a.txt"_s, u"b c.txt"_s})
        ASSERT_TRUE(writeFile(work(name), name.toUtf8()));
    // The missing file is dropped without using up a number: "b c.txt" becomes 02, not 03.
    const QString list = writeList({work(u"a.txt"_s), work(u"missing.txt"_s), work(u"b c.txt"_s)});
    ASSERT_FALSE(list.isEmpty());

    ProgramProcess& renamer = startRenamer(list);
    ASSERT_FALSE(m_window.isEmpty());
    // The renamer has removed the list by the time its window shows.
    EXPECT_FALSE(QFileInfo::exists(list));
    ASSERT_TRUE(clickAt(RenameButton));

    // The copy and close boxes are on: the renamer closes right after the rename.
    ASSERT_TRUE(renamer.waitForExit()) << renamer.describe().toStdString();
    EXPECT_EQ(renamer.exitCode(), 0);
    EXPECT_EQ(namesInWork(), (QStringList{u"01-a.txt"_s, u"02-b c.txt"_s}));
    // Each file was filled with its old name, so the content shows which file got the new one.
    EXPECT_EQ(readFile(work(u"02-b c.txt"_s)).value_or(QByteArray()), "b c.txt");

    // The running instance took the clipboard over when the renamer ended.
    const QByteArray expected = QUrl::fromLocalFile(work(u"01-a.txt"_s)).toEncoded() + "\r\n" +
                                QUrl::fromLocalFile(work(u"02-b c.txt"_s)).toEncoded();
    // Declared outside the lambda so that a failure can print the last answer polled.
    ToolResult uris;
    EXPECT_TRUE(waitUntil([&] {
        uris = tools().clipboard(u"text/uri-list"_s);
        return uris.ok() && uris.out.trimmed() == expected;
    })) << uris.describe().toStdString();
}

TEST_F(RenameTest, UndoGivesEveryFileItsOldNameBack)
{
    // Already in the order `namesInWork` sorts by, with Cyrillic after Latin, so the lists compare
    // directly.
    const QStringList names{u"one.txt"_s, u"two.txt"_s, u"три.txt"_s};
    QStringList paths;
    for (const QString& name : names) {
        ASSERT_TRUE(writeFile(work(name), name.toUtf8()));
        paths.append(work(name));
    }
    ProgramProcess& renamer = startRenamer(writeList(paths));
    ASSERT_FALSE(m_window.isEmpty());
    // The box starts checked; this click clears it, so the window stays open for the undo.
    ASSERT_TRUE(clickAt(CloseAfterRenameBox));
    ASSERT_TRUE(clickAt(RenameButton));

    const QStringList renamed{u"01-one.txt"_s, u"02-two.txt"_s, u"03-три.txt"_s};
    EXPECT_TRUE(waitUntil([&] { return namesInWork() == renamed; }))
        << namesInWork().join(u' ').toStdString();
    EXPECT_TRUE(renamer.isRunning());

    ASSERT_TRUE(clickAt(CancelRenamingButton));
    EXPECT_TRUE(waitUntil([&] { return namesInWork() == names; }))
        << namesInWork().join(u' ').toStdString();
    EXPECT_EQ(readFile(work(u"три.txt"_s)).value_or(QByteArray()), u"три.txt"_s.toUtf8());
    EXPECT_TRUE(renamer.isRunning());
}

TEST_F(RenameTest, AListThatCannotBeReadIsReportedAndTheWindowStillOpens)
{
    // Started directly, since `startRenamer` would wait for the renamer's window, which comes up
    // only after the message is dismissed.
    ProgramProcess& renamer = start({u"rename"_s, work(u"no such list"_s)});
    // The anchored title matches the message box but not the main window, whose title goes on
    // after the name.
    ASSERT_TRUE(waitUntil([&] { return tools().visibleWindow(u"^Veltrane$"_s).has_value(); }))
        << renamer.describe().toStdString();
    EXPECT_FALSE(tools().visibleWindow(RenamerTitle).has_value());

    ASSERT_TRUE(tools().key(u"Return"_s).ok());
    EXPECT_TRUE(waitUntil([&] { return tools().visibleWindow(RenamerTitle).has_value(); }))
        << renamer.describe().toStdString();
    EXPECT_TRUE(renamer.isRunning());
}

} // namespace
} // namespace veltrane::e2e
