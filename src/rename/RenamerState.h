#pragma once

namespace veltrane::rename {

// The renamer window's three states: the settings can be edited; a rename or an undo is running;
// the files carry their new names and only the undo is offered.
enum class RenamerState { Editing, Running, Renamed };

// Which of the window's controls are enabled and which are shown.
struct RenamerControls {
    // The use-template and replace-text boxes, the priority list, both case lists, the
    // forbidden-character field and their labels.
    bool settings = true;
    // Everything the use-template box governs: the template field, the insert-data button, the
    // counter buttons, the start and digits fields, the preview label and the delete-characters
    // box, with their labels.
    bool templateControls = true;
    // The deletion start and count fields and their labels.
    bool deletionFields = false;
    // The find and replacement fields and the case-sensitive box, with their labels.
    bool replaceControls = false;

    // Preview, Rename and the copy-to-clipboard and close-after-rename boxes.
    bool actionsShown = true;
    bool cancelShown = false;
    bool progressShown = false;

    friend bool operator==(const RenamerControls&, const RenamerControls&) = default;
};

// The controls of `state` for the current values of the three boxes. Outside Editing every
// setting is disabled; a run shows only its progress, the Renamed state only the undo button.
RenamerControls controlsFor(RenamerState state, bool useTemplate, bool deleteCharacters,
                            bool replaceText);

} // namespace veltrane::rename
