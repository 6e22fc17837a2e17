/*
 * Checks the editor's rules as plain functions, mostly through tables of input and expected
 * result, so no window is opened. One group turns text into counts, button states, file names and
 * run targets; another turns sizes and positions into rectangles. The path tests work on real
 * files in a temporary folder, because their rules depend on what the system finds there. They
 * also follow the accepted paths into the hand-over list and back, where the text of a path must
 * stay as it was checked.
 */
#include "ui/editor/EditorRules.h"

#include "../common/QtApplicationEnvironment.h"
#include "../common/TextLanguage.h"
#include "capture/PutOnClipboard.h"
#include "files/HandOverList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace veltrane::ui::editor;
using veltrane::capture::EditedKind;
using veltrane::capture::EditedSlot;
using veltrane::capture::existingPaths;
using veltrane::capture::pathExists;

namespace {

// The variable exists only so that the registration runs during static initialisation, before the
// tests start. GoogleTest takes ownership of the environment, so nothing here deletes it.
[[maybe_unused]] const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new veltrane::test::QtApplicationEnvironment);

using veltrane::test::TextsIn;

TEST(EditorCounter, LineBreaksCountAsOneSymbolAfterAnEditAndNoneForTheLanguage)
{
    struct Case {
        QString text;
        qsizetype afterEdit;
        qsizetype withoutBreaks;
    };
    // "abc\r\ndef" has 8 characters: the pair counts as one break, giving 7 after an edit and 6
    // without breaks. A lone "\r" is no break but an ordinary symbol, so "a\rb" is 3 in both
    // counts.
    const Case cases[] = {
        {QString(), 0, 0}, {u"abc\r\ndef"_s, 7, 6}, {u"abc\ndef"_s, 7, 6}, {u"abc\r\n"_s, 4, 3},
        {u"\n\n"_s, 2, 0}, {u"текст"_s, 5, 5},      {u"a\rb"_s, 3, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(symbolsCountingBreaks(c.text), c.afterEdit) << c.text.toStdString();
        EXPECT_EQ(symbolsWithoutBreaks(c.text), c.withoutBreaks) << c.text.toStdString();
    }
}

TEST(EditorCounter, TheLineInBothLanguages)
{
    EXPECT_EQ(counterLine({2, 7}), u"Lines: 2; Characters: 7"_s);
    // The texts change language here, so the English line has to be checked before this point.
    const TextsIn russian(veltrane::app::Language::Russian);
    EXPECT_EQ(counterLine({0, 0}), u"Строк: 0; Символов: 0"_s);
}

TEST(EditorButtons, CommandsFollowTheTextAndAcceptTheSlot)
{
    EXPECT_EQ(buttonsFor(EditedSlot::slot(3), EditedKind::Text, false).commands, true);
    EXPECT_EQ(buttonsFor(EditedSlot::slot(3), EditedKind::Text, false).accept, true);
    // With the third argument true both buttons go off for the same slot and kind that had them on
    // above.
    EXPECT_EQ(buttonsFor(EditedSlot::slot(3), EditedKind::Text, true).commands, false);
    EXPECT_EQ(buttonsFor(EditedSlot::slot(3), EditedKind::Text, true).accept, false);
    EXPECT_EQ(buttonsFor(EditedSlot(), EditedKind::None, false).accept, false);
    EXPECT_EQ(buttonsFor(EditedSlot::leftTable(), EditedKind::FileList, false).accept, true);
}

class EditorPaths : public ::testing::Test {
protected:
    // Makes an empty file, or a folder with its missing parents, and returns the absolute path. A
    // file gets no parents made, so its folder must exist first.
    QString make(const QString& name, bool folder = false, bool executable = false)
    {
        const QString path = dir.filePath(name);
        if (folder) {
            QDir().mkpath(path);
        } else {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            if (executable)
                file.setPermissions(file.permissions() | QFile::ExeOwner);
        }
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(EditorPaths, OnlyExistingLinesGoUnchangedAndFoldersCount)
{
    const QString one = make(u"one.txt"_s);
    const QString spaced = make(u"с пробелом \"и\" кавычками"_s);
    const QString folder = make(u"folder"_s, true);
    const QString missing = dir.filePath(u"missing"_s);
    // Six lines and only three survive: the empty and the missing one drop out, and the blank
    // before the fourth makes it a relative name below "/elsewhere". The "\r" before a line break
    // is not part of the path.
    const QString text = one + u"\n\n"_s + missing + u'\n' + u' ' + one + u'\n' + spaced +
                         u"\r\n"_s + folder + u'\n';

    EXPECT_EQ(existingPaths(text, u"/elsewhere"_s, &pathExists),
              (QStringList{one, spaced, folder}));
    EXPECT_TRUE(existingPaths(missing, u"/elsewhere"_s, &pathExists).isEmpty());
    EXPECT_TRUE(existingPaths(u"", u"/elsewhere"_s, &pathExists).isEmpty());
}

// The identity of the item a path names on disk, as the system resolves it.
std::pair<dev_t, ino_t> itemAt(const QString& path)
{
    // lstat follows links in the middle of a path but not a link at its end, so the item named is
    // the one identified. A failed call gives a pair of zeros.
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {info.st_dev, info.st_ino};
}

TEST_F(EditorPaths, RelativeLinesAreMadeAbsoluteAgainstTheBaseAndNothingElseChanges)
{
    // "link/.." is the folder above the link's target, not the base.
    make(u"real/inner"_s, true);
    const QString resolved = make(u"real/file"_s);
    make(u"file"_s);
    ASSERT_TRUE(QFile::link(dir.filePath(u"real/inner"_s), dir.filePath(u"link"_s)));
    const QString base = dir.path();
    const QString text = u"link/../file\n./real/file\n"_s + base + u"/link/../file\nmissing\n"_s;

    const QStringList paths = existingPaths(text, base, &pathExists);

    // The first and third lines end as the same path and both stay: duplicates are not merged.
    // Only the base and a slash are put in front, so "/./" and "/../" remain in the text.
    const QStringList expected{base + u"/link/../file"_s, base + u"/./real/file"_s,
                               base + u"/link/../file"_s};
    ASSERT_EQ(paths, expected);
    // Each path names the item the system finds, whoever reads it later.
    for (const QString& path : paths)
        EXPECT_EQ(itemAt(path), itemAt(resolved)) << path.toStdString();
    // Cleaning the text turns "link/../file" into "file" in the base, which exists too but is
    // another item. This is why paths must not be tidied on the way.
    EXPECT_NE(itemAt(QDir::cleanPath(paths.first())), itemAt(resolved));
    // The copy helper's list hands over exactly the paths that were checked.
    const auto list =
        veltrane::files::createHandOverList(dir.filePath(u"data"_s), u"cp.tmp."_s, 9999998, paths);
    // The "data" folder was not made beforehand, so making the list has to create it.
    ASSERT_TRUE(list.ok());
    EXPECT_EQ(veltrane::files::readHandOverList(list.path, nullptr), paths);
}

TEST(EditorPathBase, IsTheHomeFolderAndOnlyRelativeLinesChange)
{
    EXPECT_EQ(veltrane::capture::editorPathBase(), QDir::homePath());
    struct Case {
        QString line;
        QString base;
        QString path;
    };
    // Joining is plain text: one slash is added unless the base already ends in one, and "..", "~"
    // and blanks are kept as typed. An absolute line keeps even its trailing blank.
    const Case cases[] = {
        {u"/abs/../x "_s, u"/home/u"_s, u"/abs/../x "_s},
        {u"notes.txt"_s, u"/home/u"_s, u"/home/u/notes.txt"_s},
        {u" lead"_s, u"/home/u/"_s, u"/home/u/ lead"_s},
        {u"../up"_s, u"/home/u"_s, u"/home/u/../up"_s},
        {u"~/x"_s, u"/home/u"_s, u"/home/u/~/x"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(veltrane::capture::absoluteEditorPath(c.line, c.base), c.path)
            << c.line.toStdString();
}

TEST_F(EditorPaths, RunStartsExecutablesAndOpensPathsAndAddresses)
{
    const QString program = make(u"tool"_s, false, true);
    const QString document = make(u"notes.txt"_s);
    const QString folder = make(u"folder"_s, true);
    // A relative name is taken from the base, never from the search path.
    make(u"ls"_s, false, true);
    struct Case {
        QString text;
        RunAction action;
        QString target;
    };
    // An existing file starts if it is executable and opens otherwise; a folder opens although it
    // has execute rights. "sh" gives nothing because no such file is in the base. Two lines give
    // nothing even when both exist.
    const Case cases[] = {
        {program, RunAction::Start, program},
        {document, RunAction::Open, document},
        {folder, RunAction::Open, folder},
        {u"tool"_s, RunAction::Start, program},
        {u"./notes.txt"_s, RunAction::Open, dir.path() + u"/./notes.txt"_s},
        {u"ls"_s, RunAction::Start, dir.filePath(u"ls"_s)},
        {u"https://example.org/page"_s, RunAction::Open, u"https://example.org/page"_s},
        {u"mailto:someone@example.org"_s, RunAction::Open, u"mailto:someone@example.org"_s},
        {u"hello"_s, RunAction::Nothing, {}},
        {u"sh"_s, RunAction::Nothing, {}},
        {QString(), RunAction::Nothing, {}},
        {u"C:/Windows"_s, RunAction::Nothing, {}},
        {dir.filePath(u"missing"_s), RunAction::Nothing, {}},
        {document + u'\n' + folder, RunAction::Nothing, {}},
    };
    for (const Case& c : cases) {
        const RunTarget run = runTargetFor(c.text, dir.path());
        EXPECT_EQ(run.action, c.action) << c.text.toStdString();
        // Where nothing is to run the target must be empty as well.
        EXPECT_EQ(run.target, c.target) << c.text.toStdString();
    }
}

TEST(EditorSave, TheTextFilterAddsTxtUnlessTheNameEndsInExactlyTxt)
{
    struct Case {
        QString typed;
        SaveFilter filter;
        QString saved;
    };
    // The comparison is case-sensitive, so "notes.TXT" is saved as "notes.TXT.txt". Another ending
    // is kept and extended, not replaced, and the filter for all files changes nothing.
    const Case cases[] = {
        {u"/home/u/notes"_s, SaveFilter::TextFiles, u"/home/u/notes.txt"_s},
        {u"/home/u/notes.txt"_s, SaveFilter::TextFiles, u"/home/u/notes.txt"_s},
        {u"/home/u/notes.TXT"_s, SaveFilter::TextFiles, u"/home/u/notes.TXT.txt"_s},
        {u"/home/u/notes.log"_s, SaveFilter::TextFiles, u"/home/u/notes.log.txt"_s},
        {u"/home/u/notes"_s, SaveFilter::AllFiles, u"/home/u/notes"_s},
        {u"/home/u/notes.log"_s, SaveFilter::AllFiles, u"/home/u/notes.log"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(saveFileName(c.typed, c.filter), c.saved) << c.typed.toStdString();
}

TEST(EditorLayout, TheDesignSizeGivesTheDesignPlacesAndLargerSizesFollowTheEdges)
{
    const EditorLayout design = layoutFor(DesignSize);
    EXPECT_EQ(design.close, QRect(415, 0, 17, 16));
    EXPECT_EQ(design.pin, QRect(397, 0, 17, 16));
    EXPECT_EQ(design.pager, QRect(9, -6, 382, 49));
    EXPECT_EQ(design.edit, QRect(8, 51, 424, 347));
    EXPECT_EQ(design.counter, QRect(11, 396, 400, 13));
    EXPECT_EQ(design.grip, QRect(425, 396, 11, 11));

    // Against the design values above, the right-hand pieces move by 360 (415 to 775) and the
    // lower ones by 191 (396 to 587). The edit field keeps its corner at 8, 51 and grows by both,
    // 424 to 784 and 347 to 538. The corner pieces start 5 pixels short of the far edges.
    const EditorLayout large = layoutFor({800, 600});
    EXPECT_EQ(large.close.x(), 775);
    EXPECT_EQ(large.edit, QRect(8, 51, 784, 538));
    EXPECT_EQ(large.counter.y(), 587);
    EXPECT_EQ(large.grip.topLeft(), QPoint(785, 587));
    EXPECT_EQ(large.bottomRightCorner.topLeft(), QPoint(795, 595));
    EXPECT_EQ(large.bottomLeftCorner.topLeft(), QPoint(0, 595));
    EXPECT_EQ(large.topRightCorner.topLeft(), QPoint(795, 0));
}

TEST(EditorGrip, TheSizeStaysBetweenTheDesignSizeAndTheWorkArea)
{
    const QRect frame(100, 100, 440, 409);
    const QSize workArea(1920, 1040);
    // Pressed 3 px inside the grip's corner; the pointer then moves.
    const QPoint offset = gripOffset(frame, {8, 8}, {537, 506});
    EXPECT_EQ(offset, QPoint(11, 11));
    // The size is the pointer minus the frame's top left plus the offset: 689 - 100 + 11 = 600 and
    // 606 - 100 + 11 = 517. The frame's own position does not move.
    EXPECT_EQ(gripResize(frame, offset, {689, 606}, workArea), QSize(600, 517));
    EXPECT_EQ(gripResize(frame, offset, {0, 0}, workArea), QSize(440, 409));
    EXPECT_EQ(gripResize(frame, offset, {5000, 5000}, workArea), workArea);
    // Width and height are limited separately: 529 - 100 + 11 = 440 is just the smallest width,
    // while the height follows the pointer to 811.
    EXPECT_EQ(gripResize(frame, offset, {529, 900}, workArea), QSize(440, 811));
}

TEST(EditorPlacement, TheSavedMarkGoesLeftOfTheMainWindowAndTheWorkAreaHoldsIt)
{
    const QRect workArea(0, 0, 1920, 1040);
    const QRect mainWindow(1480, 631, 440, 409);
    struct Case {
        const char* name;
        QRect editor;
        QPoint placed;
    };
    // The position -9, -9 is a mark, not a place: the editor goes 5 pixels left of the main
    // window, 1480 - 440 - 5 = 1035, with equal tops. Other positions are moved just far enough to
    // fit, such as 1920 - 440 = 1480 or 1040 - 500 = 540.
    const Case cases[] = {
        {"the mark", {-9, -9, 440, 409}, {1035, 631}},
        {"inside", {300, 200, 440, 409}, {300, 200}},
        {"left of the area", {-50, 200, 440, 409}, {0, 200}},
        {"right of the area", {1700, 200, 440, 409}, {1480, 200}},
        {"above", {300, -20, 440, 409}, {300, 0}},
        {"below", {300, 900, 600, 500}, {300, 540}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(placeWhenShown(c.editor, mainWindow, workArea), c.placed) << c.name;
    // A work area below a top panel: the mark near the top goes down to the panel's edge.
    EXPECT_EQ(placeWhenShown({-9, -9, 440, 409}, {1480, 10, 440, 409}, {0, 30, 1920, 1010}),
              QPoint(1035, 30));
}

} // namespace
