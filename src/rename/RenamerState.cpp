#include "rename/RenamerState.h"

namespace veltrane::rename {

RenamerControls controlsFor(RenamerState state, bool useTemplate, bool deleteCharacters,
                            bool replaceText)
{
    RenamerControls controls;
    const bool editing = state == RenamerState::Editing;
    controls.settings = editing;
    controls.templateControls = editing && useTemplate;
    // The deletion fields need both boxes: the delete-characters box sits inside the template
    // group, so switching the template off takes the deletion with it.
    controls.deletionFields = editing && useTemplate && deleteCharacters;
    controls.replaceControls = editing && replaceText;
    controls.actionsShown = editing;
    controls.cancelShown = state == RenamerState::Renamed;
    controls.progressShown = state == RenamerState::Running;
    return controls;
}

} // namespace veltrane::rename
