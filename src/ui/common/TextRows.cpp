/*
 * Counts rows by laying the block out line by line in a QTextLayout, without painting anything.
 */
#include "ui/common/TextRows.h"

#include <QTextLayout>

#include <algorithm>

namespace veltrane::ui {

int wrappedRows(const QString& block, const QFont& font, qreal width,
                QTextOption::WrapMode wrapMode)
{
    QTextOption option;
    option.setWrapMode(wrapMode);
    QTextLayout layout(block, font);
    layout.setTextOption(option);
    layout.beginLayout();
    int rows = 0;
    for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
        // The width decides where this row's text ends, and the next createLine continues from
        // there.
        row.setLineWidth(width);
        ++rows;
    }
    layout.endLayout();
    return std::max(rows, 1);
}

} // namespace veltrane::ui
