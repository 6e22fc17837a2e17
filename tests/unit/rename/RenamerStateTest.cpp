/*
 * Checks which groups of renamer controls are enabled or shown for a given state and three check
 * boxes. Both tests call controlsFor and compare the flags of the returned RenamerControls, so no
 * window is needed. In Editing the boxes decide the flags; in Running and Renamed they are ignored
 * and the state alone decides.
 */
#include "rename/RenamerState.h"

#include <gtest/gtest.h>

using namespace veltrane::rename;

namespace {

TEST(RenamerControls, EditingFollowsTheThreeBoxes)
{
    struct Case {
        bool useTemplate;
        bool deleteCharacters;
        bool replaceText;
        bool templateControls;
        bool deletionFields;
        bool replaceControls;
    };
    const Case cases[] = {
        {true, false, false, true, false, false},  // as the window opens
        {true, true, false, true, true, false},    // deletion needs both boxes
        {false, true, false, false, false, false}, // template off takes the deletion with it
        {false, false, true, false, false, true},  {true, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        // Message writes a bool as a word, so a failure in the second row is labelled
        // truetruefalse.
        SCOPED_TRACE(testing::Message() << c.useTemplate << c.deleteCharacters << c.replaceText);
        const RenamerControls controls =
            controlsFor(RenamerState::Editing, c.useTemplate, c.deleteCharacters, c.replaceText);
        EXPECT_TRUE(controls.settings);
        EXPECT_EQ(controls.templateControls, c.templateControls);
        EXPECT_EQ(controls.deletionFields, c.deletionFields);
        EXPECT_EQ(controls.replaceControls, c.replaceControls);
        EXPECT_TRUE(controls.actionsShown);
        EXPECT_FALSE(controls.cancelShown);
        EXPECT_FALSE(controls.progressShown);
    }
}

TEST(RenamerControls, RunningAndRenamedDisableEverySettingWhateverTheBoxes)
{
    for (const RenamerState state : {RenamerState::Running, RenamerState::Renamed}) {
        // With all three boxes on, Editing would enable every group, so a false flag here can only
        // come from the state.
        const RenamerControls controls = controlsFor(state, true, true, true);
        EXPECT_FALSE(controls.settings);
        EXPECT_FALSE(controls.templateControls);
        EXPECT_FALSE(controls.deletionFields);
        EXPECT_FALSE(controls.replaceControls);
        EXPECT_FALSE(controls.actionsShown);
        // Exactly one of the two shows: progress while Running, cancel once Renamed.
        EXPECT_EQ(controls.progressShown, state == RenamerState::Running);
        EXPECT_EQ(controls.cancelShown, state == RenamerState::Renamed);
    }
}

} // namespace
