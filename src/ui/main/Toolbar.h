#pragma once

namespace veltrane::capture {
struct ClipboardSeen;
}

namespace veltrane::ui {

// Visibility of the main window's toolbar buttons that follow the clipboard.
struct ToolbarState {
    bool clearVisible = false; // "Clear clipboard"
    bool showVisible = false;  // "Show clipboard"
    bool addVisible = false;   // "Add the current clipboard"

    friend bool operator==(const ToolbarState&, const ToolbarState&) = default;
};

// The toolbar once the capture pipeline has seen the clipboard, tracking `paused` or not.
// A capture shows "Clear clipboard" when the clipboard holds anything and "Show clipboard" when
// it offers text or a file list. A round of changes then shows "Clear clipboard", shows "Show
// clipboard" when there is text or a file list, and while tracking is paused lets "Add the
// current clipboard" follow the content. Secret content is neither shown nor offered for adding.
ToolbarState toolbarAfter(ToolbarState before, const capture::ClipboardSeen& seen, bool paused);

} // namespace veltrane::ui
