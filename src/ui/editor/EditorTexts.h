/*
 * Holds the captions, hints, dialog titles and messages of the slot editor as compile-time
 * constants in their source language. QT_TRANSLATE_NOOP only marks a string for the translation
 * tools and yields it unchanged, so the context "Editor" is given a second time as a field of its
 * own. The users call text() when they need the words, which is why a change of language has to
 * set captions and hints again.
 */
#pragma once

#include "ui/common/UiText.h"

namespace veltrane::ui::editor {

// The texts of the slot editor.
inline constexpr UiText TextPageCaption{"Editor", QT_TRANSLATE_NOOP("Editor", "Text")};
inline constexpr UiText FilesPageCaption{"Editor", QT_TRANSLATE_NOOP("Editor", "Files")};

// Shared by the accept buttons of both pages, as SaveHint is by the two save buttons.
inline constexpr UiText AcceptHint{"Editor", QT_TRANSLATE_NOOP("Editor", "Accept changes")};
inline constexpr UiText LayoutHint{
    "Editor", QT_TRANSLATE_NOOP("Editor", "Fix the keyboard layout (Ru <--> En)")};
inline constexpr UiText CopyTextHint{"Editor",
                                     QT_TRANSLATE_NOOP("Editor", "Copy text to the clipboard")};
inline constexpr UiText CutTextHint{"Editor",
                                    QT_TRANSLATE_NOOP("Editor", "Cut text to the clipboard")};
inline constexpr UiText UpperCaseHint{"Editor", QT_TRANSLATE_NOOP("Editor", "Uppercase")};
inline constexpr UiText LowerCaseHint{"Editor", QT_TRANSLATE_NOOP("Editor", "Lowercase")};
inline constexpr UiText SaveHint{"Editor", QT_TRANSLATE_NOOP("Editor", "Save to file")};

inline constexpr UiText RunHint{"Editor", QT_TRANSLATE_NOOP("Editor", "Run")};
inline constexpr UiText CopyFilesHint{"Editor",
                                      QT_TRANSLATE_NOOP("Editor", "Copy file(s) to the clipboard")};
inline constexpr UiText CutFilesHint{"Editor",
                                     QT_TRANSLATE_NOOP("Editor", "Cut file(s) to the clipboard")};
inline constexpr UiText MoveFilesHint{"Editor", QT_TRANSLATE_NOOP("Editor", "Move file(s) to ...")};
inline constexpr UiText CopyIntoHint{"Editor", QT_TRANSLATE_NOOP("Editor", "Copy file(s) to ...")};
inline constexpr UiText DeleteFilesHint{"Editor", QT_TRANSLATE_NOOP("Editor", "Delete file(s)")};
inline constexpr UiText PropertiesHint{"Editor",
                                       QT_TRANSLATE_NOOP("Editor", "Properties of the file(s)")};
inline constexpr UiText RenameHint{"Editor", QT_TRANSLATE_NOOP("Editor", "Rename file(s)")};

inline constexpr UiText PinHint{"Editor", QT_TRANSLATE_NOOP("Editor", "Pin")};

inline constexpr UiText SaveTitle{"Editor", QT_TRANSLATE_NOOP("Editor", "Save to file")};
// The path and the system's error text follow on lines of their own, hence the colon at the end.
inline constexpr UiText SaveFailed{"Editor",
                                   QT_TRANSLATE_NOOP("Editor", "The file could not be saved:")};
// Asked about the final name, after ".txt" may have been appended.
inline constexpr UiText ReplaceQuestion{
    "Editor", QT_TRANSLATE_NOOP("Editor", "The file already exists. Replace it?")};
// Followed by the error text of the list on the next line.
inline constexpr UiText RenameListFailed{
    "Editor", QT_TRANSLATE_NOOP("Editor", "The list of files for renaming could not be written:")};
inline constexpr UiText FolderTitle{"Editor", QT_TRANSLATE_NOOP("Editor", "Choose a folder")};
// The counter under the text: %1 display rows, %2 characters.
inline constexpr UiText CounterLine{"Editor",
                                    QT_TRANSLATE_NOOP("Editor", "Lines: %1; Characters: %2")};

} // namespace veltrane::ui::editor
