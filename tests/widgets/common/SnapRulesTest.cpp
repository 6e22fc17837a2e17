/*
 * Checks the arithmetic that makes a dragged window stick to the edges of the work area. It goes
 * from the parts to the whole: the snap distances taken from the screen width, the pointer's
 * offsets at the press, the rule for one axis, and then complete drags through DragState, which
 * combines them. The last test follows the held flag that DragState keeps between a press and a
 * release.
 */
#include "ui/common/SnapRules.h"

#include "ui/common/DragState.h"

#include <gtest/gtest.h>

#include <string>

using namespace veltrane::ui;

struct DistanceCase {
    int screenWidth;
    int horizontal;
    int vertical;
};

TEST(SnapRules, SnapDistancesDeriveFromTheScreenWidth)
{
    // The horizontal values are a hundredth of the width, rounded down: 1366 gives 13. The
    // vertical ones fit a third of that, rounded down and then doubled: 800 gives 8, then 2, then
    // 4, where two thirds rounded once would give 5. A 99 px screen gives 0 for both, so nothing
    // snaps there.
    const DistanceCase cases[] = {
        {1920, 19, 12}, {1024, 10, 6},  {1366, 13, 8}, {1280, 12, 8},
        {800, 8, 4},    {2560, 25, 16}, {99, 0, 0},
    };
    for (const DistanceCase& c : cases) {
        SCOPED_TRACE(c.screenWidth);
        EXPECT_EQ(horizontalSnapDistance(c.screenWidth), c.horizontal);
        EXPECT_EQ(verticalSnapDistance(c.screenWidth), c.vertical);
    }
}

TEST(SnapRules, OffsetsMeasureThePointerFromTheRightAndBottomEdges)
{
    // The edges are start plus size, not QRect::right() and bottom(), which are one less: 100 +
    // 440 - 150 = 390 and 200 + 409 - 230 = 379.
    EXPECT_EQ(dragOffsets(QRect(100, 200, 440, 409), QPoint(150, 230)), (DragOffsets{390, 379}));
    EXPECT_EQ(dragOffsets(QRect(-20, -10, 40, 30), QPoint(-20, -10)), (DragOffsets{40, 30}));
}

struct AxisCase {
    const char* name;
    // Where the window would start on this axis if nothing snapped.
    int candidate;
    int areaStart;
    int areaEnd;
    int expected;
};

// One axis with a 440 px window and a snap distance of 19.
TEST(SnapRules, OneAxisSnapsOnlyStrictlyWithinTheDistance)
{
    // The end cases add the window's 440 px: a start of 1475 ends at 1915, 5 px short of 1920, so
    // it moves to 1920 - 440 = 1480. In the 450 px area a start of 5 is within reach of both
    // edges; the start edge is taken and gives 0, where the end edge would give 10.
    const AxisCase cases[] = {
        {"5 px beyond the start snaps", -5, 0, 1920, 0},
        {"25 px beyond the start moves freely", -25, 0, 1920, -25},
        {"exactly the distance beyond the start stays", -19, 0, 1920, -19},
        {"one pixel less than the distance beyond snaps", -18, 0, 1920, 0},
        {"one pixel less than the distance inside snaps", 18, 0, 1920, 0},
        {"exactly the distance inside stays", 19, 0, 1920, 19},
        {"free in the middle", 700, 0, 1920, 700},
        {"end 5 px inside the area end snaps", 1475, 0, 1920, 1480},
        {"end 5 px beyond the area end snaps", 1485, 0, 1920, 1480},
        {"end exactly the distance inside stays", 1461, 0, 1920, 1461},
        {"end exactly the distance beyond stays", 1499, 0, 1920, 1499},
        {"end one pixel less than the distance inside snaps", 1462, 0, 1920, 1480},
        {"the start edge wins over the end edge", 5, 0, 450, 0},
        {"an area that starts later snaps to its start", 95, 100, 1920, 100},
        {"an area that starts later lets a far window go", 70, 100, 1920, 70},
    };
    for (const AxisCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(snappedStart(c.candidate, 440, c.areaStart, c.areaEnd, 19), c.expected);
    }
}

struct DragCase {
    const char* name;
    ScreenArea screen;
    QPoint pointer;
    QPoint expected;
};

// A 440 × 409 window pressed 100 px from its left and 20 px from its top.
TEST(SnapRules, DragPlacesTheWindowAgainstTheWorkAreaEdges)
{
    // The number after the rectangle is the screen width, from which the snap distances come. With
    // the panel the work area is 1872 px wide but the distance is still that of 1920, 19 px.
    const ScreenArea wide{QRect(0, 0, 1920, 1040), 1920};
    const ScreenArea small{QRect(0, 0, 1024, 728), 1024};
    const ScreenArea panelLeft{QRect(48, 0, 1872, 1080), 1920};
    // The same 8 px gap at the bottom ends differently by screen. On the wide one, pointer y 643
    // puts the top at 623 and the bottom at 1032; 8 is less than 12, so the top becomes 1040 - 409
    // = 631. On the small one the bottom is at 720 of 728, but the distance is 6, so the top stays
    // at 311.
    const DragCase cases[] = {
        {"left edge 5 px left of the work area", wide, {95, 320}, {0, 300}},
        {"left edge 25 px left of the work area", wide, {75, 320}, {-25, 300}},
        {"bottom 8 px above the task bar, wide screen", wide, {600, 643}, {500, 631}},
        {"bottom 8 px above the task bar, small screen", small, {600, 331}, {500, 311}},
        {"bottom 5 px above the task bar, small screen", small, {600, 334}, {500, 319}},
        {"top edge 11 px below the top", wide, {600, 31}, {500, 0}},
        {"top edge 12 px below the top", wide, {600, 32}, {500, 12}},
        {"right edge 10 px beyond the work area", wide, {1590, 320}, {1480, 300}},
        {"both edges at once", wide, {1590, 643}, {1480, 631}},
        {"next to a panel on the left", panelLeft, {140, 320}, {48, 300}},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        DragState drag;
        // The press fixes the pointer's place in the window, here 100 px from the left and 20 px
        // from the top, and dragTo() keeps it for the later pointer position.
        drag.pressWindow(QRect(500, 300, 440, 409), QPoint(600, 320));
        EXPECT_TRUE(drag.mouseHeld());
        EXPECT_EQ(drag.dragTo(c.pointer, QSize(440, 409), c.screen), c.expected);
    }
}

TEST(SnapRules, DragStateHoldsFromPressToRelease)
{
    DragState drag;
    EXPECT_FALSE(drag.mouseHeld());
    // A pressed button holds the mouse as a window drag does, with no window rectangle given.
    drag.pressButton();
    EXPECT_TRUE(drag.mouseHeld());
    drag.release();
    EXPECT_FALSE(drag.mouseHeld());
    drag.pressWindow(QRect(10, 20, 100, 50), QPoint(30, 40));
    EXPECT_TRUE(drag.mouseHeld());
    // Taken from the far edges: 10 + 100 - 30 = 80 and 20 + 50 - 40 = 30.
    EXPECT_EQ(drag.offsets(), (DragOffsets{80, 30}));
    drag.release();
    EXPECT_FALSE(drag.mouseHeld());
}
