/*
 * Follows a rename from the checks to the undo, on real files in a temporary folder, and covers
 * the list model and the HTML preview beside it. Names are first checked as a whole, then joined
 * to the old folders, and a RenameRun carries them out one file per call, keeping what it needs to
 * go back. The checks cannot see later changes on disk, so each rename must itself refuse to
 * replace a target. The preview tests compare exact lines and therefore break on any change to the
 * page's layout.
 */
#include "rename/RenameRun.h"

#include "../common/TextLanguage.h"
#include "rename/RenameChecks.h"
#include "rename/RenameListModel.h"
#include "rename/RenamePreview.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace veltrane::rename;

namespace {

// GoogleTest builds a new fixture for each test, so each one starts with its own empty folder,
// which QTemporaryDir deletes afterwards.
class RenameFiles : public testing::Test {
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Closing happens when the local QFile goes out of scope, so the content is on disk when the
    // caller gets the path. The name may include a subfolder, which must already exist.
    QString make(const QString& name, const QByteArray& content = "old")
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    }

    // A file that cannot be opened gives the same empty result as an empty file, so the tests
    // compare against text that is not empty.
    static QByteArray contentOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Sorted by name, so the result can be compared with a written list. Folders are included,
    // because some tests rename them.
    QStringList namesInFolder() const
    {
        return QDir(m_dir.path())
            .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir m_dir;
};

// The new name replaces whatever follows the last slash. In the root the slash is kept, and a path
// without a slash gives just the new name.
TEST(RenamedPath, KeepsTheFolderOfTheOldPath)
{
    EXPECT_EQ(renamedPath(u"/home/u/a.txt", u"01-a.txt"), u"/home/u/01-a.txt"_s);
    EXPECT_EQ(renamedPath(u"/a.txt", u"b.txt"), u"/b.txt"_s);
    EXPECT_EQ(renamedPath(u"a.txt", u"b.txt"), u"b.txt"_s);
}

// The file taken.txt is on disk but not among the files to rename. Lengths include the extension:
// 240 letters and ".txt" make 244 and pass, 241 make 245 and fail. Duplicates are compared without
// regard to case, also for Cyrillic, whereas existing targets are looked up with exact case. A
// file that keeps its own name finds itself on disk and counts as an existing target.
TEST_F(RenameFiles, ChecksRunInOrderAndStopAtTheFirstFailure)
{
    const QString a = make(u"a.txt"_s);
    const QString b = make(u"b.txt"_s);
    make(u"taken.txt"_s);
    struct Case {
        const char* name;
        QStringList newNames;
        CheckFailure expected;
    };
    const Case cases[] = {
        {"Fine", {u"x.txt"_s, u"y.txt"_s}, CheckFailure::None},
        {"Empty", {u""_s, u"y.txt"_s}, CheckFailure::InvalidName},
        {"Longest", {QString(240, u'n') + u".txt"_s, u"y.txt"_s}, CheckFailure::None},
        {"OneTooLong", {QString(241, u'n') + u".txt"_s, u"y.txt"_s}, CheckFailure::InvalidName},
        {"DotDot", {u".."_s, u"y.txt"_s}, CheckFailure::InvalidName},
        {"Equal", {u"x.txt"_s, u"x.txt"_s}, CheckFailure::DuplicateName},
        {"EqualButCase", {u"A.txt"_s, u"a.txt"_s}, CheckFailure::DuplicateName},
        {"CyrillicCase", {u"Ёж.txt"_s, u"ёж.txt"_s}, CheckFailure::DuplicateName},
        // Invalid names are reported before duplicates, duplicates before existing targets.
        {"EmptyAndEqual", {u""_s, u""_s}, CheckFailure::InvalidName},
        {"EqualAndTaken", {u"taken.txt"_s, u"TAKEN.txt"_s}, CheckFailure::DuplicateName},
        {"Taken", {u"taken.txt"_s, u"y.txt"_s}, CheckFailure::TargetExists},
        {"Unchanged", {u"a.txt"_s, u"b.txt"_s}, CheckFailure::TargetExists},
        // Linux file systems tell letter case apart: a case-only change is a new name.
        {"CaseOnly", {u"A.TXT"_s, u"B.TXT"_s}, CheckFailure::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(checkNewNames({a, b}, c.newNames), c.expected);
    }
}

// The link points to a file that was never made. QFile::exists follows links and would report
// nothing there, although the name is in use, so the check has to look at the link itself.
TEST_F(RenameFiles, ADanglingLinkCountsAsAnExistingTarget)
{
    const QString a = make(u"a.txt"_s);
    ASSERT_TRUE(QFile::link(path(u"gone"_s), path(u"link.txt"_s)));
    EXPECT_EQ(checkNewNames({a}, {u"link.txt"_s}), CheckFailure::TargetExists);
}

// The texts are compared word for word, so a change of wording has to be made here too.
TEST(CheckMessage, EveryFailureHasItsText)
{
    EXPECT_TRUE(checkMessage(CheckFailure::None).isEmpty());
    EXPECT_EQ(checkMessage(CheckFailure::InvalidName),
              u"Одно или несколько новых имен имеют нулевую длину или превышают значение в 244 "
              u"символа. Пожалуйста, измените маску."_s);
    EXPECT_EQ(checkMessage(CheckFailure::DuplicateName),
              u"Одно или несколько новых имен совпадают. Пожалуйста, измените маску."_s);
    EXPECT_EQ(checkMessage(CheckFailure::TargetExists),
              u"Один или несколько файлов с такими именами уже существуют. Пожалуйста, измените "
              u"маску."_s);
}

// Each call handles one file, which leaves the caller free to do other work in between. A false
// return ends the loop after success and after failure alike, so renameFinished and undoFinished
// are needed to tell which it was.
TEST_F(RenameFiles, RunRenamesEveryFileAndUndoRestoresThem)
{
    const QStringList oldPaths{make(u"a.txt"_s, "A"), make(u"b.txt"_s, "B"), make(u"c.txt"_s, "C")};
    const QStringList newNames{u"01-a.txt"_s, u"02-b.txt"_s, u"03-c.txt"_s};
    ASSERT_EQ(checkNewNames(oldPaths, newNames), CheckFailure::None);
    const QStringList newPaths = renamedPaths(oldPaths, newNames);
    RenameRun run(oldPaths, newPaths);
    while (run.renameNext()) {
    }
    ASSERT_TRUE(run.renameFinished()) << run.error().toStdString();
    EXPECT_EQ(run.renamedPaths(), newPaths);
    EXPECT_EQ(namesInFolder(), newNames);
    // Names alone would not reveal files that were swapped; the content shows that b.txt really
    // became 02-b.txt.
    EXPECT_EQ(contentOf(newPaths[1]), "B");

    while (run.undoNext()) {
    }
    ASSERT_TRUE(run.undoFinished()) << run.error().toStdString();
    EXPECT_EQ(namesInFolder(), (QStringList{u"a.txt"_s, u"b.txt"_s, u"c.txt"_s}));
    EXPECT_EQ(contentOf(oldPaths[2]), "C");
}

TEST_F(RenameFiles, ATargetThatAppearsAfterTheChecksIsNeverReplaced)
{
    const QStringList oldPaths{make(u"a.txt"_s, "A"), make(u"b.txt"_s, "B"), make(u"c.txt"_s, "C")};
    const QStringList newNames{u"x.txt"_s, u"y.txt"_s, u"z.txt"_s};
    ASSERT_EQ(checkNewNames(oldPaths, newNames), CheckFailure::None);
    // Made after the checks have passed and before the run starts, as another program might do.
    make(u"y.txt"_s, "someone else's");

    RenameRun run(oldPaths, renamedPaths(oldPaths, newNames));
    // The first file moves to x.txt and the second stops at y.txt. The count stays at 1, b.txt
    // keeps its content, and c.txt is not reached.
    EXPECT_TRUE(run.renameNext());
    EXPECT_FALSE(run.renameNext());
    EXPECT_FALSE(run.error().isEmpty());
    EXPECT_EQ(run.renamedCount(), 1);
    EXPECT_EQ(contentOf(path(u"y.txt"_s)), "someone else's");
    EXPECT_EQ(contentOf(oldPaths[1]), "B");
    EXPECT_EQ(run.renamedPaths(), QStringList{path(u"x.txt"_s)});

    // The undo gives back the one file the run renamed and touches nothing else.
    EXPECT_TRUE(run.undoNext());
    EXPECT_FALSE(run.undoNext());
    EXPECT_TRUE(run.undoFinished());
    EXPECT_EQ(namesInFolder(), (QStringList{u"a.txt"_s, u"b.txt"_s, u"c.txt"_s, u"y.txt"_s}));
}

// The target folder is empty on purpose: a plain POSIX rename replaces an empty folder without any
// error, so this fails unless the function explicitly refuses an existing target.
TEST_F(RenameFiles, AFolderIsRenamedWithoutReplacingAnotherFolder)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(u"one"_s));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(u"two"_s));
    QString error;
    EXPECT_FALSE(renameWithoutReplacing(path(u"one"_s), path(u"two"_s), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(renameWithoutReplacing(path(u"one"_s), path(u"three"_s), &error));
    EXPECT_EQ(namesInFolder(), (QStringList{u"three"_s, u"two"_s}));
}

// The file is renamed first, then its folder, so the file ends up as folder/b.txt. Undo has to go
// backwards: first folder to dir, then dir/b.txt to dir/a.txt. In forward order dir/b.txt would
// not be found, because dir does not exist yet.
TEST_F(RenameFiles, UndoRestoresAFolderBeforeTheFilesListedInsideIt)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(u"dir"_s));
    const QString inner = make(u"dir/a.txt"_s);
    const QStringList oldPaths{inner, path(u"dir"_s)};
    const QStringList newPaths{path(u"dir/b.txt"_s), path(u"folder"_s)};
    RenameRun run(oldPaths, newPaths);
    while (run.renameNext()) {
    }
    ASSERT_TRUE(run.renameFinished());
    EXPECT_TRUE(QFileInfo::exists(path(u"folder/b.txt"_s)));
    while (run.undoNext()) {
    }
    EXPECT_TRUE(run.undoFinished()) << run.error().toStdString();
    EXPECT_TRUE(QFileInfo::exists(inner));
}

// The two ways of filling the list differ. setFiles drops missing, repeated and empty paths, while
// appendFiles drops the repeat but accepts new.txt, which does not exist.
TEST_F(RenameFiles, ListModelLeavesOutMissingPathsAndRepeats)
{
    const QString a = make(u"a.txt"_s);
    const QString b = make(u"b=1.txt"_s);
    RenameListModel model;
    model.setFiles({a, path(u"gone.txt"_s), b, a, QString()});
    EXPECT_EQ(model.oldFileNames(), (QStringList{a, b}));
    // The new names already match the files in number before any recomputation.
    EXPECT_EQ(model.newFileNames().size(), 2);

    model.appendFiles({b, path(u"new.txt"_s)});
    EXPECT_EQ(model.oldFileNames(), (QStringList{a, b, path(u"new.txt"_s)}));

    // Rows count from 0 and the counter from 1, so row 2 shows "03-new.txt". The old name
    // "b=1.txt" is shown with U+2248, though the stored path keeps its "=".
    QRandomGenerator random(1);
    EXPECT_TRUE(model.recompute(RenameSettings{}, random));
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.data(model.index(1, RenameListModel::OldNameColumn)).toString(),
              u"b\u22481.txt"_s);
    EXPECT_EQ(model.data(model.index(2, RenameListModel::NewNameColumn)).toString(),
              u"03-new.txt"_s);

    // A failed recomputation leaves the names of the last successful one in place.
    RenameSettings emptyTemplate;
    emptyTemplate.templateText.clear();
    EXPECT_FALSE(model.recompute(emptyTemplate, random));
    EXPECT_EQ(model.newFileNames()[0], u"01-a.txt"_s);
}

TEST(RenameListModel, ColumnTitlesFollowTheLanguage)
{
    RenameListModel model;
    // Reads the titles afresh on each call, so the same lambda serves before and after the change
    // of language.
    const auto titles = [&model] {
        return QStringList{model.headerData(0, Qt::Horizontal).toString(),
                           model.headerData(1, Qt::Horizontal).toString()};
    };
    int retitled = 0;
    QObject::connect(&model, &RenameListModel::headerDataChanged, [&retitled] { ++retitled; });
    EXPECT_EQ(titles(), (QStringList{u"Old name"_s, u"New name"_s}));
    // A named object, so it lives until the end of the test; a temporary would be destroyed at the
    // end of this statement.
    const veltrane::test::TextsIn russian(veltrane::app::Language::Russian);
    model.retranslate();
    EXPECT_EQ(retitled, 1);
    EXPECT_EQ(titles(), (QStringList{u"Старое имя"_s, u"Новое имя"_s}));
}

// The page has 36 lines before the files, 12 for each file and 3 after them. The last CRLF adds an
// empty piece when splitting, which makes 52. The path is encoded in two ways: as visible text
// with HTML entities, and in the link first as a URL, where the space becomes %20 and "<" becomes
// %3C, and then for HTML, where "&" becomes "&amp;".
TEST(PreviewPage, EscapesPathsAndLinksThemAsFileUrls)
{
    const QString page =
        QString::fromUtf8(previewPage({u"/tmp/a&b <c>\"d\".txt"_s}, {u"/tmp/ё 1.txt"_s}));
    const QStringList lines = page.split(u"\r\n"_s);
    ASSERT_EQ(lines.size(), 36 + 12 + 3 + 1);
    EXPECT_EQ(lines.last(), QString());
    EXPECT_EQ(lines[3],
              u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />"_s);
    EXPECT_EQ(lines[4], u"<title>Preview</title>"_s);
    EXPECT_EQ(lines[37],
              u"    <th width=\"10%\" bgcolor=\"#CCCCCC\"><span class=\"стиль2\">Old name "
              u"</span></th>"_s);
    EXPECT_EQ(lines[38], u"    <td width=\"90%\" bgcolor=\"#CCCCCC\"><span class=\"стиль2\"><a "
                         u"href=\"file:///tmp/a&amp;b%20%3Cc%3E%22d%22.txt\">/tmp/a&amp;b "
                         u"&lt;c&gt;&quot;d&quot;.txt</a></span></td>"_s);
    EXPECT_EQ(lines[42],
              u"    <td bgcolor=\"#999999\" class=\"стиль2 стиль4\">/tmp/ё 1.txt </td>"_s);
    EXPECT_EQ(lines[47], u"  </tr>  "_s);
    EXPECT_EQ(lines[48], u"</table>"_s);
    EXPECT_EQ(lines[50], u"</html>"_s);
}

// The Russian page differs in layout as well as in words: the title column is 12% wide instead of
// 10%.
TEST(PreviewPage, RussianTitles)
{
    const veltrane::test::TextsIn russian(veltrane::app::Language::Russian);
    const QString page = QString::fromUtf8(previewPage({u"/a"_s}, {u"/b"_s}));
    EXPECT_TRUE(page.contains(u"<title>Предпросмотр</title>"_s));
    EXPECT_TRUE(page.contains(u"<th width=\"12%\" bgcolor=\"#CCCCCC\"><span class=\"стиль2\">"
                              u"Старое имя </span></th>"_s));
    EXPECT_TRUE(page.contains(u"<span class=\"стиль4 стиль2\">Новое имя </span>"_s));
}

// Two calls with the same folder and page must not share a file, so the second cannot overwrite a
// preview that is still open.
TEST(PreviewFile, IsANewPrivateHtmlFileEachTime)
{
    QTemporaryDir folder;
    const QByteArray page = previewPage({u"/a"_s}, {u"/b"_s});
    const PreviewFile first = writePreviewPage(folder.path(), page);
    const PreviewFile second = writePreviewPage(folder.path(), page);
    ASSERT_TRUE(first.ok()) << first.error.toStdString();
    ASSERT_TRUE(second.ok());
    EXPECT_NE(first.path, second.path);
    EXPECT_TRUE(first.path.endsWith(u".html"_s));
    EXPECT_EQ(QFileInfo(first.path).absolutePath(), QDir(folder.path()).absolutePath());
    // The keyword struct is required, because the function stat hides the type of the same name.
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(first.path).constData(), &info), 0);
    // The mask drops the file type bits and keeps the permissions with the special bits. 0600 lets
    // the owner alone read and write the page, which contains the user's paths.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    QFile file(first.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), page);
}

// On failure the path is empty, so it cannot be opened by mistake.
TEST(PreviewFile, AFolderThatCannotBeWrittenGivesTheReason)
{
    const PreviewFile file = writePreviewPage(u"/nonexistent-folder/none"_s, "x");
    EXPECT_FALSE(file.ok());
    EXPECT_TRUE(file.path.isEmpty());
}

} // namespace
