#pragma once

#include <QList>

namespace veltrane::ui::options {

// The tops of a column of rows that stand at `designTops` when each is `lineHeight` high, for
// rows of `heights`: the design's tops while no row is higher than one line; a higher row
// pushes the rows below it down, and the gaps between all rows close up evenly, down to
// `minimumGap`, so that the last row still ends where the design's last row ends.
QList<int> stackRows(const QList<int>& designTops, const QList<int>& heights, int lineHeight,
                     int minimumGap);

} // namespace veltrane::ui::options
