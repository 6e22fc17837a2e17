/*
 * Opens a properties window for each language number, shows it several lists of paths in turn and
 * expects textFaults to find nothing. The fixture's constructor makes the files, and the folder
 * count has to end before the texts are checked, because its result changes them.
 */
#include "../common/TextFit.h"
#include "TempFiles.h"
#include "files/properties/PropertiesSheet.h"
#include "files/properties/PropertiesWindow.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane::files;

namespace {

class PropertiesTextFitTest : public ::testing::Test, protected test::TempFiles {
protected:
    PropertiesTextFitTest()
    {
        makeFile(u"docs/a.txt"_s, 1000);
        makeFile(u"photo.jpg"_s, 5000);
        makeFile(u"outside/big.bin"_s, 1000000);
        makeLink(path(u"outside/big.bin"_s), u"shortcut"_s);
    }

    static void waitUntilCounted(const PropertiesSheet& sheet)
    {
        // The spy hears just the signals sent after it is made. Waiting when no count runs would
        // therefore last the full 20 seconds and fail.
        if (sheet.counting()) {
            QSignalSpy finished(&sheet, &PropertiesSheet::finished);
            ASSERT_TRUE(finished.wait(20000));
        }
    }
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
    for (const int language : {0, 1}) {
        // One window takes the four lists one after another, so texts left over from the previous
        // list would be noticed too.
        PropertiesWindow window(language);
        for (const QStringList& paths : lists) {
            window.showPaths(paths);
            waitUntilCounted(window.sheet());
            // The window lays out the texts of the finished count as the user sees them.
            QCoreApplication::processEvents();
            EXPECT_EQ(veltrane::test::textFaults(window).join(u'\n').toStdString(), "")
                << "language " << language << ", " << paths.join(u' ').toStdString();
        }
    }
}

} // namespace
