#pragma once

#include "app/Settings.h"
#include "capture/CapturePipeline.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace veltrane::ui::notify {

// How many paths of a file list the popup shows, and how much of each.
inline constexpr qsizetype ShownPathCount = 4;
inline constexpr qsizetype ShownPathLength = 260;
// How much of a text the upper label is given: far more than its four lines can show, and little
// enough to lay out at once. A label holding megabytes of text takes seconds for every paint.
inline constexpr qsizetype ShownTextLength = 4096;

// What the popup's two labels show of one clipboard content.
struct PopupLabels {
    // Text or a file list was found; without either the popup is not shown.
    bool hasContent = false;
    // The upper label: the beginning of the text, then the first paths, one per line.
    QString content;
    // A text alone wraps at word boundaries; paths stay one per line.
    bool wordWrap = true;
    // The lower label: the text's length, or the number of files when there are files.
    QString countLine;
};

// A text's length as the popup gives it: UTF-16 units less the carriage returns, so that a CR LF
// line break counts as one.
qsizetype shownLength(const QString& text);

// The labels for `content`, in the language in use.
PopupLabels popupLabels(const capture::PopupContent& content);

// Whether what the capture pipeline saw is to pop up: the content of a round of changes, not
// secret, with the popup option on.
bool popsUpFor(const capture::ClipboardSeen& seen, const app::Settings& settings);

} // namespace veltrane::ui::notify
