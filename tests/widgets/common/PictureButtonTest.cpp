/*
 * Drives picture buttons with hand-made mouse events and checks which picture they show, when they
 * click and whether the shared drag state counts the mouse as held. The press and hover rules are
 * a table: each case builds its own TwoButtons, feeds it the steps through run() and compares the
 * end state. Two buttons share one DragState because a press on one has to freeze the hover
 * picture of the other. The remaining tests read painted pixels and follow the close button as its
 * window changes width.
 */
#include "ui/common/PictureButton.h"

#include "MouseEvents.h"

#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

using namespace veltrane;
using namespace veltrane::ui;

namespace {

// An icon of one flat colour in the size of the test buttons, so a single pixel of a grab tells
// which picture was painted.
QIcon solid(QRgb colour)
{
    QPixmap picture(17, 16);
    picture.fill(QColor(colour));
    return QIcon(picture);
}

// The colours have full alpha, so a painted pixel can be compared with them exactly, with no
// background mixed in.
constexpr QRgb NormalBlue = 0xFF0000C0;
constexpr QRgb HoverGreen = 0xFF00C000;
constexpr QRgb PressedYellow = 0xFFC0C000;

PictureSet colouredSet()
{
    return {solid(NormalBlue), solid(HoverGreen), solid(PressedYellow)};
}

// Two 17 × 16 buttons of one window sharing the process's drag state.
struct TwoButtons {
    // Declared before the buttons, which are constructed with it. Members go in reverse order, so
    // the buttons are destroyed before their parent window and it does not delete them a second
    // time.
    DragState drag;
    QWidget window;
    PictureButton first{drag, &window};
    PictureButton second{drag, &window};
    int firstClicks = 0;
    int secondClicks = 0;

    TwoButtons()
    {
        window.resize(100, 40);
        for (PictureButton* button : {&first, &second}) {
            button->setPictures(colouredSet());
            button->setFixedSize(17, 16);
        }
        // The first button covers x 10 to 26 and the second starts at 40, so they do not touch.
        first.move(10, 10);
        second.move(40, 10);
        QObject::connect(&first, &PictureButton::clicked, [this] { ++firstClicks; });
        QObject::connect(&second, &PictureButton::clicked, [this] { ++secondClicks; });
    }
};

enum class Action { Press, Release, RightPress, RightRelease, Enter, Leave };

struct Step {
    Action action;
    // 0 is the first button; another number means the second.
    int button;
    // Position within the button. Enter and Leave steps leave it out, as run() does not use it for
    // them.
    QPointF at{};
};

struct ProtocolCase {
    const char* name;
    std::vector<Step> steps;
    ButtonLook firstLook;
    ButtonLook secondLook;
    int firstClicks;
    // Whether the shared drag state still holds the mouse after the last step.
    bool mouseHeld;
};

// Plays one step on the button it names. The screen position is worked out from the local one, so
// the two agree even for points outside the button, such as x = 40 on a button 17 px wide.
void run(TwoButtons& buttons, const Step& step)
{
    PictureButton* button = step.button == 0 ? &buttons.first : &buttons.second;
    const QPointF global = button->mapToGlobal(step.at);
    switch (step.action) {
    case Action::Press:
        test::press(button, step.at, global);
        break;
    case Action::Release:
        test::release(button, step.at, global);
        break;
    case Action::RightPress:
        test::press(button, step.at, global, Qt::RightButton);
        break;
    case Action::RightRelease:
        test::release(button, step.at, global, Qt::RightButton);
        break;
    case Action::Enter:
        test::enter(button);
        break;
    case Action::Leave:
        test::leave(button);
        break;
    }
}

} // namespace

TEST(PictureButton, FollowsThePressHoverAndReleaseRules)
{
    using enum Action;
    const ButtonLook normal = ButtonLook::Normal;
    const ButtonLook hover = ButtonLook::Hover;
    const ButtonLook pressed = ButtonLook::Pressed;
    // The release cases mark out the area that still clicks on a 17 × 16 button. To the right x =
    // 17 and 17.5 click and 18 does not; at the bottom y = 16 clicks. On the left and at the top
    // there is no such margin: x = -0.5 and y = -1 are outside already.
    const ProtocolCase cases[] = {
        {"enter shows the hover picture", {{Enter, 0}}, hover, normal, 0, false},
        {"leave shows the normal picture again",
         {{Enter, 0}, {Leave, 0}},
         normal,
         normal,
         0,
         false},
        {"a press shows the pressed picture and holds",
         {{Enter, 0}, {Press, 0, {5, 5}}},
         pressed,
         normal,
         0,
         true},
        {"a held button keeps its picture when left",
         {{Enter, 0}, {Press, 0, {5, 5}}, {Leave, 0}},
         pressed,
         normal,
         0,
         true},
        {"release inside clicks and shows hover",
         {{Enter, 0}, {Press, 0, {5, 5}}, {Release, 0, {8, 8}}},
         hover,
         normal,
         1,
         false},
        {"press, move off and release: no click, normal picture",
         {{Enter, 0}, {Press, 0, {5, 5}}, {Leave, 0}, {Release, 0, {40, 8}}},
         normal,
         normal,
         0,
         false},
        {"release exactly on the right edge clicks",
         {{Press, 0, {5, 5}}, {Release, 0, {17, 8}}},
         hover,
         normal,
         1,
         false},
        {"release exactly on the bottom edge clicks",
         {{Press, 0, {5, 5}}, {Release, 0, {8, 16}}},
         hover,
         normal,
         1,
         false},
        {"release within the pixel beyond the right edge clicks",
         {{Press, 0, {5, 5}}, {Release, 0, {17.5, 8}}},
         hover,
         normal,
         1,
         false},
        {"release two pixels beyond the right edge does not click",
         {{Press, 0, {5, 5}}, {Release, 0, {18, 8}}},
         normal,
         normal,
         0,
         false},
        {"release left of the button does not click",
         {{Press, 0, {5, 5}}, {Release, 0, {-0.5, 8}}},
         normal,
         normal,
         0,
         false},
        {"release above the button does not click",
         {{Press, 0, {5, 5}}, {Release, 0, {8, -1}}},
         normal,
         normal,
         0,
         false},
        {"a held button blocks the hover picture of another",
         {{Press, 0, {5, 5}}, {Leave, 0}, {Enter, 1}},
         pressed,
         normal,
         0,
         true},
        {"a held button blocks the leave of another",
         {{Enter, 1}, {Press, 0, {5, 5}}, {Leave, 1}},
         pressed,
         hover,
         0,
         true},
        {"after the release the other button hovers again",
         {{Press, 0, {5, 5}}, {Leave, 0}, {Release, 0, {35, 5}}, {Enter, 1}},
         normal,
         hover,
         0,
         false},
        {"the right button neither presses nor clicks",
         {{Enter, 0}, {RightPress, 0, {5, 5}}, {RightRelease, 0, {5, 5}}},
         hover,
         normal,
         0,
         false},
        {"a right release does not end a left press",
         {{Press, 0, {5, 5}}, {RightRelease, 0, {5, 5}}},
         pressed,
         normal,
         0,
         true},
    };
    for (const ProtocolCase& c : cases) {
        SCOPED_TRACE(c.name);
        // New for each case, since some cases end with the mouse held and that would block the
        // hover picture in the next one.
        TwoButtons buttons;
        for (const Step& step : c.steps) {
            run(buttons, step);
        }
        EXPECT_EQ(buttons.first.look(), c.firstLook);
        EXPECT_EQ(buttons.second.look(), c.secondLook);
        EXPECT_EQ(buttons.firstClicks, c.firstClicks);
        // No case presses the second button, so a click counted there would have leaked over from
        // the first.
        EXPECT_EQ(buttons.secondClicks, 0);
        EXPECT_EQ(buttons.drag.mouseHeld(), c.mouseHeld);
    }
}

TEST(PictureButton, PaintsThePictureOfItsLookAndState)
{
    TwoButtons buttons;
    PictureButton& button = buttons.first;
    // Renders the button off screen, so the window need not be shown, and reads a pixel near the
    // middle.
    const auto shown = [&button] { return button.grab().toImage().pixel(8, 8); };
    EXPECT_EQ(shown(), NormalBlue);
    test::enter(&button);
    EXPECT_EQ(shown(), HoverGreen);
    test::press(&button, {5, 5}, button.mapToGlobal(QPointF(5, 5)));
    EXPECT_EQ(shown(), PressedYellow);
    test::release(&button, {5, 5}, button.mapToGlobal(QPointF(5, 5)));
    EXPECT_EQ(shown(), HoverGreen);

    // A second state with its own pictures; a missing picture falls back to the normal one.
    constexpr QRgb PinnedGrey = 0xFF404040;
    // The release above left the button in its hover look, and the second set has no hover
    // picture. Its normal grey is therefore what the fallback must paint.
    button.setPictureSets({colouredSet(), {solid(PinnedGrey), {}, {}}});
    EXPECT_EQ(button.currentSet(), 0);
    button.setCurrentSet(1);
    EXPECT_EQ(button.currentSet(), 1);
    EXPECT_EQ(shown(), PinnedGrey);
    // With two sets the valid indexes are 0 and 1; 2 is ignored and the current set stays.
    button.setCurrentSet(2);
    EXPECT_EQ(button.currentSet(), 1);
    // The look outlived the change of sets: back in the first set the hover picture shows with no
    // new enter event.
    button.setCurrentSet(0);
    EXPECT_EQ(shown(), HoverGreen);
}

TEST(PictureButton, CloseButtonStaysAtTheTopRight)
{
    DragState drag;
    QWidget window;
    window.resize(440, 409);
    CloseButton close(drag, colouredSet(), &window);
    // Shown before the second resize, because Qt holds back the resize event of a hidden widget
    // until it is shown.
    window.show();
    // The button is 17 px wide and keeps 8 px free on its right: 440 - 17 - 8 = 415, and after the
    // resize 500 - 17 - 8 = 475.
    EXPECT_EQ(close.geometry(), QRect(415, 0, 17, 16));
    window.resize(500, 409);
    EXPECT_EQ(close.geometry(), QRect(475, 0, 17, 16));

    int clicks = 0;
    QObject::connect(&close, &PictureButton::clicked, [&clicks] { ++clicks; });
    test::press(&close, {3, 3}, close.mapToGlobal(QPointF(3, 3)));
    // The right and bottom edges at once: the corner point (17, 16) still counts as inside.
    test::release(&close, {17, 16}, close.mapToGlobal(QPointF(17, 16)));
    EXPECT_EQ(clicks, 1);
}
