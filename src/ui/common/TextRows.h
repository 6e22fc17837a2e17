#pragma once

#include <QString>
#include <QTextOption>

class QFont;

namespace veltrane::ui {

// The rows a block of text (one paragraph, no line break) takes when a text box wraps it at
// `width` pixels in `font` with `wrapMode`; an empty block takes one row.
int wrappedRows(const QString& block, const QFont& font, qreal width,
                QTextOption::WrapMode wrapMode);

} // namespace veltrane::ui
