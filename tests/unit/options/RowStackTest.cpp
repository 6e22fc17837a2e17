/*
 * Checks how rows are stacked from their design tops, their heights, a design height of 13 and a
 * smallest gap of 4: the tops change only when a row outgrows its design height.
 */
#include "ui/options/RowStack.h"

#include <gtest/gtest.h>

using veltrane::ui::options::stackRows;

namespace {

const QList<int> DesignTops{122, 147, 172, 197, 222, 246, 267};

TEST(RowStackTest, RowsOfOneLineStandAtTheDesignsTops)
{
    EXPECT_EQ(stackRows(DesignTops, QList<int>(7, 13), 13, 4), DesignTops);
    EXPECT_EQ(stackRows(DesignTops, QList<int>(7, 10), 13, 4), DesignTops);
}

TEST(RowStackTest, AHigherRowPushesTheRowsBelowAndTheGapsCloseUpToEndWhereTheDesignEnds)
{
    QList<int> heights(7, 13);
    heights[5] = 26;
    const QList<int> tops = stackRows(DesignTops, heights, 13, 4);
    // The sixth row is 13 px too high, so each of the six gaps gives up 3 px, as 2 would recover
    // only 12. The last row ends at 275, within the design's 280.
    EXPECT_EQ(tops, (QList<int>{122, 144, 166, 188, 210, 231, 262}));
    for (qsizetype i = 0; i + 1 < tops.size(); ++i)
        EXPECT_GE(tops[i + 1] - tops[i] - heights[i], 4) << i;
    EXPECT_LE(tops.last() + heights.last(), DesignTops.last() + 13);
}

TEST(RowStackTest, GapsCloseUpNoFurtherThanTheMinimum)
{
    // Three lines in the first of two rows 20 px apart: the gap of 7 closes to 4 and no more.
    EXPECT_EQ(stackRows({0, 20}, {39, 13}, 13, 4), (QList<int>{0, 43}));
}

} // namespace
