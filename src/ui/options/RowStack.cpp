/*
 * Works out where the rows of a column go when some are higher than one line. Each top follows
 * from the top, height and gap of the row above it, so `heights` needs one entry per design top.
 */
#include "ui/options/RowStack.h"

#include <algorithm>
#include <numeric>

namespace veltrane::ui::options {

QList<int> stackRows(const QList<int>& designTops, const QList<int>& heights, int lineHeight,
                     int minimumGap)
{
    const qsizetype count = designTops.size();
    if (count == 0 || std::all_of(heights.cbegin(), heights.cend(),
                                  [lineHeight](int height) { return height <= lineHeight; }))
        return designTops;
    QList<int> gaps;
    for (qsizetype i = 0; i + 1 < count; ++i)
        gaps.append(designTops[i + 1] - designTops[i] - lineHeight);
    const int designEnd = designTops.last() + lineHeight;
    const int needed = designTops.first() + std::accumulate(heights.cbegin(), heights.cend(), 0) +
                       std::accumulate(gaps.cbegin(), gaps.cend(), 0);
    if (const int excess = needed - designEnd; excess > 0 && !gaps.isEmpty()) {
        // Rounded up, so the gaps give back at least the excess unless the minimum stops them.
        // Tops 0, 30, 60 with line height 20 and heights 20, 35, 20 need 95 where the design ends
        // at 80: the excess of 15 over two gaps closes each by 8, from 10 to 2, and the tops
        // become 0, 22, 59.
        const int closeUp =
            (excess + static_cast<int>(gaps.size()) - 1) / static_cast<int>(gaps.size());
        for (int& gap : gaps)
            gap = std::max(minimumGap, gap - closeUp);
    }
    QList<int> tops{designTops.first()};
    for (qsizetype i = 0; i + 1 < count; ++i)
        tops.append(tops[i] + heights[i] + gaps[i]);
    return tops;
}

} // namespace veltrane::ui::options
