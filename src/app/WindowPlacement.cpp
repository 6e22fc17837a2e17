/*
 * Computes the windows' default places from the work area, overlays them with the numbers of the
 * options file, and turns them back into lines for saving. Reading and writing share one fixed
 * line order, so a change to one needs the same change in the other.
 */
#include "app/WindowPlacement.h"

#include <algorithm>

namespace veltrane::app {
namespace {

// A size at least `minimum`, and at most `limit` where the limit leaves room for the minimum.
int clampedExtent(int value, int minimum, int limit)
{
    // The upper bound is raised to the minimum because std::clamp needs ordered bounds: with
    // minimum 440 and limit 400, the result is 440.
    return std::clamp(value, minimum, std::max(minimum, limit));
}

} // namespace

WindowPlacement defaultPlacement(const QRect& workArea)
{
    WindowPlacement placement;
    // QRect::right() would be one less than left plus width. For a work area of 1920 by 1040 at
    // 0,0 the main window lands at 1480,631, the editor at 1035,631 and the popup at 0,950.
    const int right = workArea.left() + workArea.width();
    const int bottom = workArea.top() + workArea.height();
    placement.mainWindow = {right - MainWindowSize.width(), bottom - MainWindowSize.height()};
    placement.editor =
        QRect(placement.mainWindow.x() - EditorMinimumSize.width() - 5, placement.mainWindow.y(),
              EditorMinimumSize.width(), EditorMinimumSize.height());
    placement.popup = {workArea.left(), bottom - PopupSize.height()};
    return placement;
}

void applyOptionsLines(const QList<int>& lines, const QRect& workArea, Language& language,
                       WindowPlacement& placement)
{
    const auto line = [&lines](int number, int current) {
        // Line numbers count from 1, so a file with three lines sets the main window and leaves
        // the editor's and popup's positions alone.
        return number <= lines.size() ? lines[number - 1] : current;
    };
    language = languageFromOptionsLines(lines, language);
    placement.mainWindow = {line(2, placement.mainWindow.x()), line(3, placement.mainWindow.y())};
    placement.mainWindowChosen = placement.mainWindowChosen || lines.size() >= 3;
    placement.editor = QRect(line(4, placement.editor.x()), line(5, placement.editor.y()),
                             clampedExtent(line(6, placement.editor.width()),
                                           EditorMinimumSize.width(), workArea.width()),
                             clampedExtent(line(7, placement.editor.height()),
                                           EditorMinimumSize.height(), workArea.height()));
    placement.popup = {line(8, placement.popup.x()), line(9, placement.popup.y())};
}

OptionsLines optionsLinesFor(Language language, const WindowPlacement& placement)
{
    return {storedNumber(language),    placement.mainWindow.x(), placement.mainWindow.y(),
            placement.editor.x(),      placement.editor.y(),     placement.editor.width(),
            placement.editor.height(), placement.popup.x(),      placement.popup.y()};
}

} // namespace veltrane::app
