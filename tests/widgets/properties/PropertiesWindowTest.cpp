/*
 * Shows real files, folders and links in the properties window and compares its title, rows and
 * table with the expected texts in English and Russian. The fixture's constructor lays out the
 * files with fixed sizes, modes and one fixed time. Folder sizes are counted in the background and
 * reach PropertiesSheet through the event loop, so a test waits for the count before it reads
 * totals. Two tests use the sheet without a window, to look at it during a count and to replace
 * one count by another.
 */
#include "ui/properties/PropertiesWindow.h"

#include "../common/Languages.h"
#include "../common/TextFit.h"
#include "TempFiles.h"
#include "ui/properties/PropertiesSheet.h"
#include "ui/properties/PropertiesTexts.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <ostream>

using namespace Qt::StringLiterals;
using namespace veltrane::ui::properties;
using Row = PropertiesSheet::Row;

namespace veltrane::ui::properties {
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace that
// encloses PropertiesSheet. In the unnamed namespace below, it would not be found and failures
// would print raw bytes.
void PrintTo(const PropertiesSheet::Row& row, std::ostream* os)
{
    *os << row.label.toStdString() << ": " << row.value.toStdString();
}
} // namespace veltrane::ui::properties

namespace {

constexpr auto english = veltrane::app::Language::English;
constexpr auto russian = veltrane::app::Language::Russian;

class PropertiesWindowTest : public ::testing::Test, protected test::TempFiles {
protected:
    PropertiesWindowTest()
    {
        makeFile(u"docs/a.txt"_s, 1000);
        makeFile(u"docs/inner/b.txt"_s, 2000);
        makeFile(u"docs/inner/deepest/c.txt"_s, 48);
        makeFile(u"photo.jpg"_s, 5000);
        makeFile(u"outside/big.bin"_s, 1000000);
        makeLink(path(u"outside"_s), u"docs/inner/shortcut"_s);
        // The modes are set explicitly because those of a new file or folder depend on the umask
        // of whoever runs the tests.
        changeMode(u"photo.jpg"_s, 0640);
        changeMode(u"docs"_s, 0750);
        const QDateTime when(QDate(2023, 2, 1), QTime(8, 30, 15));
        QFile photo(path(u"photo.jpg"_s));
        // Qt sets a file's time through an open file. This comes after makeFile, whose writing
        // would set the time to now. The checks are EXPECT since GoogleTest's ASSERT macros cannot
        // be used in a constructor.
        EXPECT_TRUE(photo.open(QIODevice::ReadWrite));
        EXPECT_TRUE(photo.setFileTime(when, QFileDevice::FileModificationTime));
    }

    // The link's own size: its target text.
    qint64 shortcutSize() const { return path(u"outside"_s).toUtf8().size(); }

    // Waits just when a count is running, because a spy made after the signal was sent would wait
    // in vain. Once finished has arrived, counting() must already be false. A failed ASSERT leaves
    // this helper but not the test that called it.
    static void waitUntilCounted(const PropertiesSheet& sheet)
    {
        if (sheet.counting()) {
            QSignalSpy finished(&sheet, &PropertiesSheet::finished);
            ASSERT_TRUE(finished.wait(20000));
        }
        ASSERT_FALSE(sheet.counting());
    }

    // A missing label fails the test here and gives an empty string, so the caller goes on and its
    // comparison may fail as well. With a label used twice, the first row wins.
    static QString valueOf(const QList<Row>& rows, const QString& label)
    {
        for (const Row& row : rows) {
            if (row.label == label) {
                return row.value;
            }
        }
        ADD_FAILURE() << "no row " << label.toStdString();
        return {};
    }
};

TEST_F(PropertiesWindowTest, OneFileInBothLanguages)
{
    PropertiesWindow window;
    window.showPaths({path(u"photo.jpg"_s)});
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.sheet().counting()) << "a file has nothing to count";
    EXPECT_TRUE(window.shownTable().isEmpty());

    const QString owner = QFileInfo(path(u"photo.jpg"_s)).owner();
    const QString group = QFileInfo(path(u"photo.jpg"_s)).group();
    // Built from the same local date and time as in the constructor, so the expected text does not
    // depend on the time zone of the machine.
    const QString modified =
        QDateTime(QDate(2023, 2, 1), QTime(8, 30, 15)).toString(u"yyyy-MM-dd HH:mm:ss"_s);
    EXPECT_EQ(window.windowTitle(), u"Properties: photo.jpg"_s);
    EXPECT_EQ(window.shownRows(), (QList<Row>{
                                      {u"Name"_s, u"photo.jpg"_s},
                                      {u"Kind"_s, u"File"_s},
                                      {u"Location"_s, root.path()},
                                      {u"Size"_s, u"4.9 KB (5,000 bytes)"_s},
                                      {u"Modified"_s, modified},
                                      {u"Permissions"_s, u"rw-r----- (640)"_s},
                                      {u"Owner"_s, owner},
                                      {u"Group"_s, group},
                                  }));

    // The window stays open and gets no new paths: its title and rows have to be worded anew by
    // the change of language alone. File names, times and letters of the permissions stay as they
    // were.
    veltrane::test::showWindowsIn(russian);
    EXPECT_EQ(window.windowTitle(), u"Свойства: photo.jpg"_s);
    EXPECT_EQ(window.shownRows(), (QList<Row>{
                                      {u"Имя"_s, u"photo.jpg"_s},
                                      {u"Тип"_s, u"Файл"_s},
                                      {u"Расположение"_s, root.path()},
                                      {u"Размер"_s, u"4,9 КБ (5\u00A0000 байт)"_s},
                                      {u"Изменён"_s, modified},
                                      {u"Права"_s, u"rw-r----- (640)"_s},
                                      {u"Владелец"_s, owner},
                                      {u"Группа"_s, group},
                                  }));
}

TEST_F(PropertiesWindowTest, FolderTotalsCountNestedFoldersButNotALinkedOne)
{
    PropertiesWindow window;
    window.showPaths({path(u"docs"_s)});
    waitUntilCounted(window.sheet());

    // The link adds the length of its target text, not the 1000000 bytes of big.bin behind it. It
    // also counts as a file, which gives four with a.txt, b.txt and c.txt. The two folders are
    // inner and deepest, since docs itself is not counted.
    const qint64 bytes = 1000 + 2000 + 48 + shortcutSize();
    const QList<Row> rows = window.shownRows();
    EXPECT_EQ(valueOf(rows, u"Kind"_s), u"Folder"_s);
    EXPECT_EQ(valueOf(rows, u"Size"_s), texts::sizeText(bytes));
    EXPECT_EQ(valueOf(rows, u"Contents"_s), u"4 files, 2 folders"_s);
    EXPECT_EQ(valueOf(rows, u"Permissions"_s), u"rwxr-x--- (750)"_s);

    veltrane::test::showWindowsIn(russian);
    EXPECT_EQ(valueOf(window.shownRows(), u"Содержимое"_s), u"файлов: 4, папок: 2"_s);
}

TEST_F(PropertiesWindowTest, ALinkShowsItselfAndWhereItPoints)
{
    PropertiesWindow window;
    window.showPaths({path(u"docs/inner/shortcut"_s)});
    EXPECT_FALSE(window.sheet().counting()) << "a link to a folder is not entered";
    const QList<Row> rows = window.shownRows();
    EXPECT_EQ(valueOf(rows, u"Kind"_s), u"Link"_s);
    EXPECT_EQ(valueOf(rows, u"Link to"_s), path(u"outside"_s));
    // The plain number matches while the target path is shorter than 1000 bytes. From there on
    // sizeText would put in a comma, and from 1024 it would change to KB.
    EXPECT_EQ(valueOf(rows, u"Size"_s), u"%1 bytes"_s.arg(shortcutSize()));
}

TEST_F(PropertiesWindowTest, SeveralPathsShowTheirCountTotalAndOneLineEach)
{
    PropertiesWindow window;
    window.showPaths({path(u"photo.jpg"_s), path(u"docs"_s), path(u"gone.txt"_s)});
    waitUntilCounted(window.sheet());

    // The missing gone.txt adds nothing to the total, yet it counts as an item in the title and in
    // the Items row and keeps its line in the table, with an empty size.
    const qint64 total = 5000 + 1000 + 2000 + 48 + shortcutSize();
    EXPECT_EQ(window.windowTitle(), u"Properties: 3"_s);
    EXPECT_EQ(window.sheet().totalBytes(), total);
    EXPECT_EQ(window.shownRows(),
              (QList<Row>{{u"Items"_s, u"3"_s}, {u"Total size"_s, texts::sizeText(total)}}));

    const QList<QStringList> table = window.shownTable();
    ASSERT_EQ(table.size(), 3);
    EXPECT_EQ(table[0].mid(0, 3),
              (QStringList{u"photo.jpg"_s, u"File"_s, u"4.9 KB (5,000 bytes)"_s}));
    EXPECT_EQ(table[0][4], u"rw-r----- (640)"_s);
    EXPECT_EQ(table[1].mid(0, 2), (QStringList{u"docs"_s, u"Folder"_s}));
    EXPECT_EQ(table[1][4], u"rwxr-x--- (750)"_s);
    EXPECT_EQ(table[2].mid(0, 3), (QStringList{u"gone.txt"_s, u"Not found"_s, QString()}));

    veltrane::test::showWindowsIn(russian);
    EXPECT_EQ(window.shownRows().front(), (Row{u"Объектов"_s, u"3"_s}));
    EXPECT_EQ(window.shownTable()[2][1], u"Не найден"_s);
}

TEST_F(PropertiesWindowTest, SizeSaysCountingUntilTheFolderIsDone)
{
    PropertiesSheet sheet;
    // Nothing between this call and the wait below may run the event loop, or the totals could
    // arrive and the counting text would be gone.
    sheet.setPaths({path(u"docs"_s)});
    ASSERT_TRUE(sheet.counting());
    // The totals arrive as queued calls: until the event loop runs, nothing has been added.
    EXPECT_EQ(
        valueOf(veltrane::test::readIn(english, [&] { return sheet.itemRows(0); }), u"Size"_s),
        u"0 bytes, counting…"_s);
    EXPECT_EQ(
        valueOf(veltrane::test::readIn(russian, [&] { return sheet.itemRows(0); }), u"Размер"_s),
        u"0 байт, подсчёт…"_s);
    EXPECT_EQ(valueOf(veltrane::test::readIn(english, [&] { return sheet.summaryRows(); }),
                      u"Total size"_s),
              u"0 bytes, counting…"_s);
    waitUntilCounted(sheet);
    EXPECT_FALSE(
        valueOf(veltrane::test::readIn(english, [&] { return sheet.itemRows(0); }), u"Size"_s)
            .contains(u"counting"_s));
}

TEST_F(PropertiesWindowTest, ANewListReplacesACountStillRunning)
{
    PropertiesSheet sheet;
    // Made before the first setPaths, so it would also record the end of the replaced count. Just
    // one signal is expected. The first list holds the 1000000 bytes of big.bin, so a late result
    // of it would show clearly in the total.
    QSignalSpy finished(&sheet, &PropertiesSheet::finished);
    sheet.setPaths({path(u"outside"_s), path(u"docs"_s)});
    sheet.setPaths({path(u"docs/inner"_s)});
    waitUntilCounted(sheet);
    ASSERT_EQ(sheet.items().size(), 1);
    EXPECT_EQ(sheet.folderTotal(0).bytes, 2000 + 48 + shortcutSize());
    EXPECT_EQ(sheet.totalBytes(), 2000 + 48 + shortcutSize());
    // Nothing of the first count arrives later.
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(sheet.totalBytes(), 2000 + 48 + shortcutSize());
}

// The window's texts with a link to a file as well.
class PropertiesTextFitTest : public PropertiesWindowTest {
protected:
    // The base constructor runs first, so the folder outside already holds big.bin when the link
    // to it is made.
    PropertiesTextFitTest() { makeLink(path(u"outside/big.bin"_s), u"shortcut"_s); }
};

// A file, a folder, a link and several paths at once, in both languages.
TEST_F(PropertiesTextFitTest, EveryTextShowsWholeInBothLanguages)
{
    const QList<QStringList> lists{
        {path(u"photo.jpg"_s)},
        {path(u"docs"_s)},
        {path(u"shortcut"_s)},
        {path(u"photo.jpg"_s), path(u"docs"_s), path(u"gone.txt"_s)},
    };
    for (const veltrane::app::Language language : veltrane::test::EveryLanguage) {
        veltrane::test::showWindowsIn(language);
        // Each language gets a new window, which then takes the four lists in turn. That way texts
        // are also checked after the layout had to change from a single path to a table.
        PropertiesWindow window;
        for (const QStringList& paths : lists) {
            window.showPaths(paths);
            waitUntilCounted(window.sheet());
            // The window lays out the texts of the finished count as the user sees them.
            QCoreApplication::processEvents();
            // The faults are joined into one string, so a failure prints the full list of them
            // instead of just a count.
            EXPECT_EQ(veltrane::test::textFaults(window).join(u'\n').toStdString(), "")
                << "language " << veltrane::app::storedNumber(language) << ", "
                << paths.join(u' ').toStdString();
        }
    }
}

} // namespace
