/*
 * Checks GlowButton's stored values, its painted pixels and its mouse signals. For the painting
 * tests the button is rendered into an image, and its pixels are compared with a gradient the
 * helpers work out separately from the same GlowColourSet. shownColours() tells which set is in
 * use: the button's own one, or a fixed one while it is pressed, under the mouse or disabled. The
 * mouse tests send events straight to the button and count the signals.
 */
#include "ui/common/GlowButton.h"

#include "MouseEvents.h"

#include <QImage>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Qt::StringLiterals;
using namespace veltrane;
using namespace veltrane::ui;

namespace {

// The size hint of a new button, which the gradient helpers also take as its real height.
// filledButton() therefore resizes to it.
constexpr int Width = 209;
constexpr int Height = 56;

QRgb mix(QRgb from, QRgb to, double t)
{
    // Adding 0.5 before the cut rounds to the nearest value: from 100 to 200 at t = 0.25 gives
    // 125.5 and so 125. t must lie between 0 and 1, or a channel may leave its range.
    const auto channel = [t](int a, int b) { return static_cast<int>(a + (b - a) * t + 0.5); };
    return qRgb(channel(qRed(from), qRed(to)), channel(qGreen(from), qGreen(to)),
                channel(qBlue(from), qBlue(to)));
}

// The gradient colour at a height in logical pixels: colour to colour-to over the upper half,
// mirror to mirror-to over the lower half.
QRgb gradientAt(const GlowColourSet& set, double y)
{
    const double middle = Height / 2.0;
    // The middle is 28 and belongs to the lower half, where the colour starts again from
    // mirrorColour. At 42 the share is (42 - 28) / 28 = 0.5, halfway to mirrorColourTo.
    return y < middle ? mix(set.colour, set.colourTo, y / middle)
                      : mix(set.mirrorColour, set.mirrorColourTo, (y - middle) / (Height - middle));
}

::testing::AssertionResult near(QRgb actual, QRgb expected)
{
    // Three steps per channel leave room for rounding in the painting. Alpha is not compared.
    const int tolerance = 3;
    if (std::abs(qRed(actual) - qRed(expected)) <= tolerance &&
        std::abs(qGreen(actual) - qGreen(expected)) <= tolerance &&
        std::abs(qBlue(actual) - qBlue(expected)) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << QColor(actual).name().toStdString() << " is not near "
                                         << QColor(expected).name().toStdString();
}

QImage rendered(GlowButton& button, int pixelRatio)
{
    // The image has the button's size in device pixels, 418 × 112 at ratio 2, while the button
    // goes on painting in logical ones. It starts transparent because a new QImage holds undefined
    // pixels.
    QImage image(button.size() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    button.render(&image);
    return image;
}

// Pixels left of the text, clear of the border and the inner rim, in both halves.
void expectGradient(const QImage& image, int pixelRatio, const GlowColourSet& set)
{
    // Three rows lie above the middle at 28 and three below it.
    for (const int y : {3, 12, 24, 30, 40, 52}) {
        SCOPED_TRACE(y);
        for (int sub = 0; sub < pixelRatio; ++sub) {
            const int py = y * pixelRatio + sub;
            // The colour is taken at the centre of the device pixel: row 12 at ratio 2 with sub =
            // 1 is device row 25, and 25.5 / 2 = 12.75.
            const double logicalY = (py + 0.5) / pixelRatio;
            EXPECT_TRUE(near(image.pixel(3 * pixelRatio, py), gradientAt(set, logicalY)));
        }
    }
}

GlowButton& filledButton(GlowButton& button)
{
    button.resize(Width, Height);
    button.setCaption(u"7. (09:05) text"_s);
    // The first line is empty on purpose: noteLines() must give it back and not drop it. The
    // button itself is returned so that calls can be chained.
    button.setNoteLines({QString(), u"Hello world"_s, u"... text length: 11 characters"_s});
    return button;
}

} // namespace

TEST(GlowButton, KeepsCaptionNotesAndColourSet)
{
    GlowButton button;
    // Read before filledButton(), so these are the values of a new button.
    EXPECT_EQ(button.colourSet(), NormalColourSet);
    EXPECT_EQ(button.sizeHint(), QSize(Width, Height));
    EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
    filledButton(button);
    EXPECT_EQ(button.caption(), u"7. (09:05) text"_s);
    EXPECT_EQ(button.noteLines(),
              (QStringList{QString(), u"Hello world"_s, u"... text length: 11 characters"_s}));
    button.setColourSet(CursorColourSet);
    EXPECT_EQ(button.colourSet(), CursorColourSet);
    EXPECT_EQ(button.shownColours(), CursorColourSet);
}

TEST(GlowButton, AsksForTahomaAtEightPoints)
{
    const QFont caption = GlowButton::captionFont();
    const QFont notes = GlowButton::noteFont();
    EXPECT_EQ(caption.family(), u"Tahoma"_s);
    EXPECT_EQ(caption.pointSize(), 8);
    EXPECT_TRUE(caption.bold());
    EXPECT_EQ(notes.family(), u"Tahoma"_s);
    EXPECT_EQ(notes.pointSize(), 8);
    EXPECT_FALSE(notes.bold());
}

TEST(GlowButton, PaintsTheGradientOfItsSetAtEachPixelRatio)
{
    const struct {
        const char* name;
        GlowColourSet set;
    } sets[] = {{"normal", NormalColourSet}, {"cursor", CursorColourSet}};
    for (const auto& c : sets) {
        for (const int ratio : {1, 2}) {
            SCOPED_TRACE(::testing::Message() << c.name << " at ratio " << ratio);
            GlowButton button;
            filledButton(button).setColourSet(c.set);
            const QImage image = rendered(button, ratio);
            expectGradient(image, ratio, c.set);
            // The border lies on whole pixels: one logical pixel, fully covered, at each ratio.
            for (int sub = 0; sub < ratio; ++sub) {
                // At ratio 2 the upper border fills device rows 0 and 1, the lower one rows 110
                // and 111.
                EXPECT_TRUE(near(image.pixel(100 * ratio, sub), c.set.border));
                EXPECT_TRUE(
                    near(image.pixel(100 * ratio, (Height - 1) * ratio + sub), c.set.border));
            }
            // The first row below the border must differ from it, or the border would be too
            // thick.
            EXPECT_FALSE(near(image.pixel(100 * ratio, ratio), c.set.border));
        }
    }
}

TEST(GlowButton, FixedLooksTakePrecedenceOverTheSet)
{
    GlowButton button;
    filledButton(button).setColourSet(CursorColourSet);

    // Each look is undone before the next is set, so one at a time competes with the cursor set.
    button.setDown(true);
    EXPECT_EQ(button.shownColours(), PressedColourSet);
    expectGradient(rendered(button, 1), 1, PressedColourSet);
    button.setDown(false);

    // Set by hand, as Qt would do when the pointer enters the button.
    button.setAttribute(Qt::WA_UnderMouse);
    EXPECT_EQ(button.shownColours(), HotColourSet);
    expectGradient(rendered(button, 1), 1, HotColourSet);
    button.setAttribute(Qt::WA_UnderMouse, false);

    button.setEnabled(false);
    EXPECT_EQ(button.shownColours(), DisabledColourSet);
    expectGradient(rendered(button, 1), 1, DisabledColourSet);
    EXPECT_EQ(button.colourSet(), CursorColourSet) << "the set itself stays";
}

TEST(GlowButton, ReportsEachMouseButtonOnItsOwnSignal)
{
    const struct {
        const char* name;
        Qt::MouseButton button;
        int clicks;
        int rightPresses;
        int rightReleases;
        int middleReleases;
    } cases[] = {
        {"left", Qt::LeftButton, 1, 0, 0, 0},
        {"right", Qt::RightButton, 0, 1, 1, 0},
        {"middle", Qt::MiddleButton, 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GlowButton button;
        filledButton(button).move(30, 40);
        QSignalSpy clicked(&button, &GlowButton::clicked);
        QSignalSpy rightPressed(&button, &GlowButton::rightPressed);
        QSignalSpy rightReleased(&button, &GlowButton::rightReleased);
        QSignalSpy middleReleased(&button, &GlowButton::middleReleased);
        // The local and the screen position differ by the button's place at 30, 40. The signals
        // must carry the screen one, so 40, 50 and not 10, 10.
        test::press(&button, {10, 10}, {40, 50}, c.button);
        test::release(&button, {12, 14}, {42, 54}, c.button);
        EXPECT_EQ(clicked.count(), c.clicks);
        EXPECT_EQ(rightPressed.count(), c.rightPresses);
        EXPECT_EQ(rightReleased.count(), c.rightReleases);
        EXPECT_EQ(middleReleased.count(), c.middleReleases);
        if (c.rightPresses > 0) {
            // The first emission's first argument. The press and the release report their own
            // positions, not a shared one.
            EXPECT_EQ(rightPressed.first().first().toPoint(), QPoint(40, 50));
            EXPECT_EQ(rightReleased.first().first().toPoint(), QPoint(42, 54));
        }
        if (c.middleReleases > 0) {
            EXPECT_EQ(middleReleased.first().first().toPoint(), QPoint(42, 54));
        }
    }
}

TEST(GlowButton, LeftReleaseOutsideIsNoClick)
{
    GlowButton button;
    filledButton(button);
    QSignalSpy clicked(&button, &GlowButton::clicked);
    test::press(&button, {10, 10}, {10, 10});
    EXPECT_TRUE(button.isDown());
    // 250 lies beyond the width of 209. The button must come up again without reporting a click.
    test::release(&button, {250, 10}, {250, 10});
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_FALSE(button.isDown());
}
