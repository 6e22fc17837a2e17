/*
 * Supplies the renamer window with its captions and list items as compile-time constants, each
 * pairing the "Renamer" translation context with an English source text. QT_TRANSLATE_NOOP marks a
 * literal for Qt's translation tools and leaves it unchanged, so nothing is translated here; the
 * window asks for text() when it fills its controls and again after a change of language. The
 * arrays at the end fill combo boxes whose chosen index is cast to a setting's enum, so the order
 * of their entries matters as much as their words.
 */
#pragma once

#include "ui/common/UiText.h"

#include <array>

namespace veltrane::ui::renamer {

using ui::UiText;

// The captions of the renamer window.
namespace texts {
// The context stands twice because the macro's copy is read by the extraction tool and the first
// one is kept in the constant. The two have to match, or a translation is filed under one context
// and looked up under another.
inline constexpr UiText Title{"Renamer",
                              QT_TRANSLATE_NOOP("Renamer", "Rename files by template - Veltrane")};
inline constexpr UiText TemplateGroup{"Renamer", QT_TRANSLATE_NOOP("Renamer", "Template:")};
inline constexpr UiText UseTemplate{"Renamer",
                                    QT_TRANSLATE_NOOP("Renamer", "Rename files by template")};
// Same context and source text as TemplateGroup, so both captions share a single translation.
inline constexpr UiText TemplateLabel{"Renamer", QT_TRANSLATE_NOOP("Renamer", "Template:")};
inline constexpr UiText InsertLabel{
    "Renamer", QT_TRANSLATE_NOOP("Renamer", "Insert data at the cursor position:")};
// The lozenges belong to the source text, so a translation has to carry them to keep them on the
// button.
inline constexpr UiText InsertButton{"Renamer", QT_TRANSLATE_NOOP("Renamer", "◊ Insert data... ◊")};
inline constexpr UiText DecimalCounter{"Renamer",
                                       QT_TRANSLATE_NOOP("Renamer", "Use a decimal counter")};
inline constexpr UiText HexCounter{"Renamer",
                                   QT_TRANSLATE_NOOP("Renamer", "Use a hexadecimal counter")};
inline constexpr UiText StartLabel{"Renamer", QT_TRANSLATE_NOOP("Renamer", "Start with:")};
inline constexpr UiText DigitsLabel{"Renamer", QT_TRANSLATE_NOOP("Renamer", "Number of digits:")};
inline constexpr UiText DeleteCharacters{"Renamer",
                                         QT_TRANSLATE_NOOP("Renamer", "Delete characters")};
inline constexpr UiText DeleteFromLabel{"Renamer", QT_TRANSLATE_NOOP("Renamer", "Start at:")};
inline constexpr UiText DeleteCountLabel{"Renamer",
                                         QT_TRANSLATE_NOOP("Renamer", "Characters to delete:")};
inline constexpr UiText ReplaceGroup{"Renamer", QT_TRANSLATE_NOOP("Renamer", "Text replacement:")};
inline constexpr UiText ReplaceText{"Renamer",
                                    QT_TRANSLATE_NOOP("Renamer", "Find and replace text:")};
inline constexpr UiText FindLabel{"Renamer", QT_TRANSLATE_NOOP("Renamer", "Find:")};
inline constexpr UiText ReplacementLabel{"Renamer", QT_TRANSLATE_NOOP("Renamer", "Replace:")};
inline constexpr UiText CaseSensitive{"Renamer", QT_TRANSLATE_NOOP("Renamer", "Case sensitive")};
inline constexpr UiText PriorityGroup{"Renamer", QT_TRANSLATE_NOOP("Renamer", "Priority:")};
inline constexpr UiText NameCaseLabel{"Renamer",
                                      QT_TRANSLATE_NOOP("Renamer", "Case of the file name:")};
inline constexpr UiText ExtCaseLabel{"Renamer",
                                     QT_TRANSLATE_NOOP("Renamer", "Case of the extension:")};
// The replacement box starts right after this caption and keeps its right edge, so a longer
// translation makes the box narrower.
inline constexpr UiText ForbiddenLabel{
    "Renamer", QT_TRANSLATE_NOOP("Renamer", "Change forbidden characters to:")};
inline constexpr UiText TotalFiles{"Renamer", QT_TRANSLATE_NOOP("Renamer", "Total files:")};
inline constexpr UiText Preview{"Renamer", QT_TRANSLATE_NOOP("Renamer", "Preview")};
// Caption of the button that gives files their old names back after a run; it does not interrupt a
// running rename.
inline constexpr UiText CancelRenaming{"Renamer", QT_TRANSLATE_NOOP("Renamer", "Undo renaming")};
inline constexpr UiText Rename{"Renamer", QT_TRANSLATE_NOOP("Renamer", "Rename")};
inline constexpr UiText CopyToClipboard{
    "Renamer", QT_TRANSLATE_NOOP("Renamer", "Copy the renamed files to the clipboard")};
inline constexpr UiText CloseAfterRename{
    "Renamer", QT_TRANSLATE_NOOP("Renamer", "Close the window after renaming")};
// Shown when the hand-over list cannot be read, followed by the system's reason; the window
// then opens with an empty list.
inline constexpr UiText ListUnreadable{
    "Renamer", QT_TRANSLATE_NOOP("Renamer", "The list of files to rename could not be read: ")};

// The items of the three lists, in the order of their values.
inline constexpr std::array<UiText, 2> PriorityItems{{
    {"Renamer", QT_TRANSLATE_NOOP("Renamer", "Template")},
    {"Renamer", QT_TRANSLATE_NOOP("Renamer", "Text replacement")},
}};
// An entry's index is cast to rename::NameCaseMode, so a new entry needs the same position in that
// enum. Apart from the first, the English texts are written in the case they stand for, a hint
// that a translation keeps by following the same pattern.
inline constexpr std::array<UiText, 6> NameCaseItems{{
    {"Renamer", QT_TRANSLATE_NOOP("Renamer", "No change")},
    {"Renamer", QT_TRANSLATE_NOOP("Renamer", "UPPERCASE")},
    {"Renamer", QT_TRANSLATE_NOOP("Renamer", "lowercase")},
    {"Renamer", QT_TRANSLATE_NOOP("Renamer", "Only the first letter capital")},
    {"Renamer", QT_TRANSLATE_NOOP("Renamer", "oNLY THE FIRST LETTER SMALL")},
    {"Renamer", QT_TRANSLATE_NOOP("Renamer", "Every Word Starts With A Capital Letter")},
}};
// The index is cast to rename::ExtCaseMode, an enum separate from that of the name. The three
// texts repeat entries of NameCaseItems and therefore share their translations.
inline constexpr std::array<UiText, 3> ExtCaseItems{{
    {"Renamer", QT_TRANSLATE_NOOP("Renamer", "No change")},
    {"Renamer", QT_TRANSLATE_NOOP("Renamer", "UPPERCASE")},
    {"Renamer", QT_TRANSLATE_NOOP("Renamer", "lowercase")},
}};
} // namespace texts

} // namespace veltrane::ui::renamer
