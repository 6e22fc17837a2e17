/*
 * Checks the placement of the windows as plain arithmetic on rectangles, with no window or screen
 * involved. defaultPlacement derives the places from a work area, applyOptionsLines lays the
 * numbers of the options file over them, and optionsLinesFor turns a placement back into numbers.
 * Their order is language, main window x and y, editor x, y, width and height, then popup x and y.
 */
#include "app/WindowPlacement.h"

#include <gtest/gtest.h>

using namespace veltrane::app;

TEST(WindowPlacement, DefaultsSitInTheCornersOfTheWorkArea)
{
    const WindowPlacement placement = defaultPlacement(QRect(0, 0, 1920, 1040));
    // The main window of 440 by 409 touches the lower right corner, which gives 1480, 631.
    EXPECT_EQ(placement.mainWindow, QPoint(1920 - 440, 1040 - 409));
    // The editor stands left of the main window with a 5-pixel gap.
    EXPECT_EQ(placement.editor, QRect(1480 - 440 - 5, 631, 440, 409));
    EXPECT_EQ(placement.popup, QPoint(0, 1040 - 90));
    // Nothing chose it: it moves next to the tray icon when first shown.
    EXPECT_FALSE(placement.mainWindowChosen);
}

// A panel on the left or at the top, or a second screen, moves the corners with the work area.
TEST(WindowPlacement, DefaultsFollowAWorkAreaAwayFromTheOrigin)
{
    struct Case {
        const char* name;
        QRect workArea;
        QPoint mainWindow;
        QPoint popup;
    };
    // For the left panel the right edge is 64 + 1856 = 1920, so the window starts at 1920 - 440 =
    // 1480 and 1080 - 409 = 671. The popup keeps the left edge, 64, and starts 90 pixels above the
    // bottom, at 990.
    const Case cases[] = {
        {"left panel", {64, 0, 1856, 1080}, {1480, 671}, {64, 990}},
        {"top panel", {0, 32, 1920, 1048}, {1480, 671}, {0, 990}},
        {"second screen", {1920, 0, 1280, 1024}, {2760, 615}, {1920, 934}},
    };
    for (const Case& c : cases) {
        const WindowPlacement placement = defaultPlacement(c.workArea);
        EXPECT_EQ(placement.mainWindow, c.mainWindow) << c.name;
        // 445 is the editor's width of 440 plus the gap of 5.
        EXPECT_EQ(placement.editor.topLeft(), c.mainWindow - QPoint(445, 0)) << c.name;
        EXPECT_EQ(placement.popup, c.popup) << c.name;
    }
}

TEST(WindowPlacement, OptionsLinesApplyAndRoundTrip)
{
    const QRect workArea(0, 0, 1920, 1040);
    // Only the size of the editor is corrected: 300 by 200 grows to 440 by 409, and the absurd one
    // shrinks to 1920 by 1040. Its position stays as given, even at -10, -20.
    const struct {
        const char* what;
        QList<int> lines;
        Language language;
        QRect editor;
    } cases[] = {
        {"small editor grows to its minimum",
         {1, 900, 500, 10, 20, 300, 200, 5, 6},
         Language::Russian,
         QRect(10, 20, 440, 409)},
        {"larger editor kept",
         {0, 900, 500, 10, 20, 600, 500, 5, 6},
         Language::English,
         QRect(10, 20, 600, 500)},
        {"absurd editor size limited to the work area",
         {0, 900, 500, -10, -20, 2000000000, 2000000000, 5, 6},
         Language::English,
         QRect(-10, -20, 1920, 1040)},
        {"unknown language becomes English",
         {7, 900, 500, 10, 20, 440, 409, 5, 6},
         Language::English,
         QRect(10, 20, 440, 409)},
    };
    for (const auto& c : cases) {
        Language language = Language::Russian;
        WindowPlacement placement = defaultPlacement(workArea);
        applyOptionsLines(c.lines, workArea, language, placement);
        EXPECT_EQ(language, c.language) << c.what;
        EXPECT_EQ(placement.mainWindow, QPoint(900, 500)) << c.what;
        EXPECT_TRUE(placement.mainWindowChosen) << c.what;
        EXPECT_EQ(placement.editor, c.editor) << c.what;
        EXPECT_EQ(placement.popup, QPoint(5, 6)) << c.what;
        const OptionsLines again = optionsLinesFor(language, placement);
        // Compares the places of the main window and the editor. The language and the editor's
        // size are left out, since applying the lines may have corrected them.
        EXPECT_EQ(QList<int>(again.begin(), again.end()).mid(1, 4), c.lines.mid(1, 4)) << c.what;
    }
}

TEST(WindowPlacement, ShortFileKeepsTheRestOfThePlacement)
{
    const QRect workArea(0, 0, 1280, 760);
    const WindowPlacement defaults = defaultPlacement(workArea);
    WindowPlacement placement = defaults;
    Language language = Language::Russian;
    // Two numbers cover the language and x only, so y keeps its default of 760 - 409 = 351.
    applyOptionsLines({0, 100}, workArea, language, placement);
    EXPECT_EQ(language, Language::English);
    EXPECT_EQ(placement.mainWindow, QPoint(100, defaults.mainWindow.y()));
    // Half a place is no choice: the window still comes up next to the tray icon.
    EXPECT_FALSE(placement.mainWindowChosen);
    EXPECT_EQ(placement.editor, defaults.editor);
    EXPECT_EQ(placement.popup, defaults.popup);
}
