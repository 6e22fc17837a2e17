#pragma once

#include "ui/common/UiText.h"

namespace veltrane::ui::browser {

// The texts of the history browser.
// The window's title; %1 is the program's name and version.
inline constexpr UiText WindowCaption{"HistoryBrowser",
                                      QT_TRANSLATE_NOOP("HistoryBrowser", "History - %1")};
inline constexpr UiText SearchPlaceholder{"HistoryBrowser",
                                          QT_TRANSLATE_NOOP("HistoryBrowser", "Search")};

inline constexpr UiText HidePaneHint{"HistoryBrowser", QT_TRANSLATE_NOOP("HistoryBrowser", "Hide")};
inline constexpr UiText ApplyHint{"HistoryBrowser", QT_TRANSLATE_NOOP("HistoryBrowser", "Apply")};
inline constexpr UiText CopyHint{"HistoryBrowser", QT_TRANSLATE_NOOP("HistoryBrowser", "Copy")};
inline constexpr UiText CutHint{"HistoryBrowser", QT_TRANSLATE_NOOP("HistoryBrowser", "Cut")};

inline constexpr UiText EmptyEntryCaption{
    "HistoryBrowser", QT_TRANSLATE_NOOP("HistoryBrowser", "<<< Empty slot >>>")};
// The labels of the two kinds of entry; %1 is the text's length or the number of files.
inline constexpr UiText TextLabel{"HistoryBrowser",
                                  QT_TRANSLATE_NOOP("HistoryBrowser", "Text (%1)")};
inline constexpr UiText FilesLabel{"HistoryBrowser",
                                   QT_TRANSLATE_NOOP("HistoryBrowser", "Files (%1)")};

} // namespace veltrane::ui::browser
