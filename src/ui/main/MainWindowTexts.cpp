/*
 * Builds the texts that depend on state or a count, asking the UiText for its wording on each
 * call.
 */
#include "ui/main/MainWindowTexts.h"

namespace veltrane::ui::mainwindow {
namespace {

// %1 is the number.
constexpr UiText TextLength{"MainWindow",
                            QT_TRANSLATE_NOOP("MainWindow", "... text length: %1 characters")};
constexpr UiText FileCount{"MainWindow", QT_TRANSLATE_NOOP("MainWindow", "... total files: %1")};

} // namespace

QString trackingHint(bool trackingPaused)
{
    return (trackingPaused ? StartTrackingHint : StopTrackingHint).text();
}

QString textLengthLine(qsizetype count)
{
    // A translation may move %1 but must keep it, or the number is lost.
    return TextLength.text().arg(count);
}

QString fileCountLine(qsizetype count)
{
    return FileCount.text().arg(count);
}

} // namespace veltrane::ui::mainwindow
