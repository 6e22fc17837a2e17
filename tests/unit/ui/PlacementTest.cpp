#include "ui/main/Placement.h"

#include <gtest/gtest.h>

using veltrane::ui::placeNearTrayIcon;
using veltrane::ui::placeWhenShown;
using veltrane::ui::ShownPlacement;

namespace {

// A main window (440 × 409) that left its work area comes back flush against the work area's
// right or bottom edge, wherever the work area starts; the editor (500 wide) follows it.
TEST(MainWindowPlacement, AWindowOutsideGoesFlushAgainstTheWorkAreasEdges)
{
    struct Case {
        const char* name;
        QRect workArea;
        QPoint window;
        ShownPlacement placed;
    };
    const QRect editor(0, 0, 500, 409);
    const Case cases[] = {
        {"inside stays", {0, 0, 1920, 1040}, {100, 100}, {{100, 100}, {0, 0}}},
        {"right of the screen", {0, 0, 1920, 1040}, {1700, 100}, {{1480, 100}, {975, 0}}},
        {"below the screen", {0, 0, 1920, 1040}, {100, 900}, {{100, 631}, {0, 631}}},
        {"left of a panel", {64, 0, 1856, 1080}, {10, 100}, {{1480, 100}, {975, 0}}},
        {"above a top panel", {0, 32, 1920, 1048}, {100, 0}, {{100, 671}, {0, 671}}},
        {"on a second screen", {1920, 0, 1280, 1024}, {100, 100}, {{2760, 100}, {2255, 0}}},
    };
    for (const Case& c : cases) {
        const ShownPlacement placed =
            placeWhenShown({c.window, QSize(440, 409)}, editor, c.workArea);
        EXPECT_EQ(placed.mainWindow, c.placed.mainWindow) << c.name;
        EXPECT_EQ(placed.editor, c.placed.editor) << c.name;
    }
}

// A main window (440 × 409) without a place of its own comes up in the work area's corner
// nearest the tray icon, off the icon where the panel leaves it inside the work area, with the
// editor (500 wide) beside it towards the middle.
TEST(MainWindowPlacement, AWindowWithoutAPlaceComesUpInTheCornerNearestTheTrayIcon)
{
    struct Case {
        const char* name;
        QRect workArea;
        QRect icon;
        ShownPlacement placed;
    };
    const Case cases[] = {
        {"top-right panel that reserves its room",
         {0, 32, 1920, 1048},
         {1896, 4, 24, 24},
         {{1480, 32}, {975, 32}}},
        {"top-right panel that reserves nothing: below the icon",
         {0, 0, 1920, 1080},
         {1896, 4, 24, 24},
         {{1480, 28}, {975, 28}}},
        {"bottom-right panel that reserves nothing: above the icon",
         {0, 0, 1920, 1080},
         {1890, 1052, 24, 24},
         {{1480, 643}, {975, 643}}},
        {"bottom-left panel: the editor goes right",
         {0, 0, 1920, 1040},
         {8, 1048, 24, 24},
         {{0, 631}, {445, 631}}},
        {"left panel, icon in the upper half",
         {48, 0, 1872, 1080},
         {12, 500, 24, 24},
         {{48, 0}, {493, 0}}},
        {"second screen, icon top-left",
         {1920, 0, 1280, 1024},
         {1930, 2, 24, 24},
         {{1920, 26}, {2365, 26}}},
    };
    for (const Case& c : cases) {
        const ShownPlacement placed =
            placeNearTrayIcon(c.icon, QSize(440, 409), QSize(500, 409), c.workArea);
        EXPECT_EQ(placed.mainWindow, c.placed.mainWindow) << c.name;
        EXPECT_EQ(placed.editor, c.placed.editor) << c.name;
    }
}

} // namespace
