/*
 * Works out which clipboard buttons are visible from their previous state and one pipeline report,
 * without touching a widget.
 */
#include "ui/main/Toolbar.h"

#include "capture/CapturePipeline.h"

namespace veltrane::ui {

ToolbarState toolbarAfter(ToolbarState before, const capture::ClipboardSeen& seen, bool paused)
{
    ToolbarState state = before;
    if (seen.captured) {
        state.clearVisible = seen.anyFormat;
        state.showVisible = seen.anyFormat && seen.offersEntry;
    }
    if (!seen.round)
        return state;
    state.clearVisible = true;
    if (seen.offersEntry)
        state.showVisible = true;
    // Comes after the step above, so secret content ends hidden even when it offers an entry.
    if (seen.secret)
        state.showVisible = false;
    if (paused)
        state.addVisible = seen.offersEntry;
    return state;
}

} // namespace veltrane::ui
