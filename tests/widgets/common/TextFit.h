#pragma once

#include <QStringList>

class QWidget;

namespace veltrane::test {

// The texts of `window` that do not show whole as it stands: every visible label, check box,
// radio button, push button, glow button, tab and drop-down list whose text (a list's longest
// item) needs more room in its own font than its rectangle gives it, or that sticks out of its
// parent, which cuts it off; and every two such controls of one parent whose rectangles overlap.
// One line for each fault, naming the text; empty when every text shows whole.
QStringList textFaults(const QWidget& window);

} // namespace veltrane::test
