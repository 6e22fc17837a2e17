// The pictures render at their sizes, the button looks are told apart, and window backgrounds
// carry pure red exactly outside their rounded corners.

#include "ui/common/pictures/Pictures.h"

#include <QBitmap>
#include <QImage>
#include <QRegion>

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <vector>

namespace veltrane::ui {
namespace {

constexpr std::array variants{Variant::Normal, Variant::Hover, Variant::Pressed};
constexpr std::array ratios{1.0, 2.0};

// Casts each index from 0 up to pictureCount, so it relies on the enumerators being numbered from
// zero without gaps.
std::vector<Picture> allPictures()
{
    std::vector<Picture> pictures;
    for (int i = 0; i < pictureCount; ++i) {
        pictures.push_back(static_cast<Picture>(i));
    }
    return pictures;
}

// QImage equality also compares the pixel format, so both sides of a comparison are brought to the
// same one here.
QImage imageOf(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage imageOf(Picture picture, Variant variant, qreal ratio)
{
    return imageOf(pixmap(picture, variant, ratio));
}

// The share of the picture that is covered, counting a half-transparent pixel as half.
double coverage(const QImage& image)
{
    // Alpha runs from 0 to 255, so a two-pixel image with alphas 255 and 128 gives 383 / 510,
    // about 0.75. An image without pixels would give NaN, which fails the callers' greater-than
    // checks.
    double sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            sum += qAlpha(image.pixel(x, y));
        }
    }
    return sum / (255.0 * image.width() * image.height());
}

// The whole value is compared, alpha included, so a half-transparent or slightly different shade
// of the colour is not counted.
int countPixels(const QImage& image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += image.pixel(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

TEST(Pictures, EveryPictureRendersAtItsSizeAtOneAndTwoTimes)
{
    for (const Picture picture : allPictures()) {
        for (const Variant variant : variants) {
            for (const qreal ratio : ratios) {
                SCOPED_TRACE(testing::Message()
                             << "picture " << static_cast<int>(picture) << " variant "
                             << static_cast<int>(variant) << " ratio " << ratio);
                const QPixmap rendered = pixmap(picture, variant, ratio);
                // The pixmap's size is in device pixels: a 17 by 16 picture at ratio 2 must be 34
                // by 32.
                EXPECT_EQ(rendered.size(), pictureSize(picture) * ratio);
                EXPECT_EQ(rendered.devicePixelRatio(), ratio);
                const QImage image = imageOf(rendered);
                // A low bar that only rules out an empty drawing: in a 16 by 16 picture it takes
                // about eight opaque pixels to pass.
                EXPECT_GT(coverage(image), 0.03);
                EXPECT_EQ(countPixels(image, transparentKey), 0)
                    << "a red pixel would turn into a hole in the window";
            }
        }
    }
}

TEST(Pictures, WindowControlsHaveTheirLayoutSizes)
{
    const struct {
        Picture picture;
        QSize size;
        bool variants;
    } cases[] = {
        {Picture::MenuButton, {32, 32}, true},          {Picture::ClearButton, {32, 32}, true},
        {Picture::ShowClipboardButton, {32, 32}, true}, {Picture::TrackingOnButton, {32, 32}, true},
        {Picture::TrackingOffButton, {32, 32}, true},   {Picture::AddButton, {32, 32}, true},
        {Picture::HistoryButton, {32, 32}, true},       {Picture::PinButton, {17, 16}, true},
        {Picture::CloseButton, {17, 16}, true},         {Picture::AcceptButton, {16, 16}, true},
        {Picture::AcceptInactive, {16, 16}, false},     {Picture::LayoutButton, {16, 16}, true},
        {Picture::CopyTextButton, {16, 16}, true},      {Picture::CutTextButton, {16, 16}, true},
        {Picture::UpperCaseButton, {16, 16}, true},     {Picture::LowerCaseButton, {16, 16}, true},
        {Picture::SaveButton, {16, 16}, true},          {Picture::RunButton, {16, 16}, true},
        {Picture::CopyFilesButton, {16, 16}, true},     {Picture::CutFilesButton, {16, 16}, true},
        {Picture::MoveFilesButton, {16, 16}, true},     {Picture::CopyIntoButton, {16, 16}, true},
        {Picture::DeleteFilesButton, {16, 16}, true},   {Picture::PropertiesButton, {16, 16}, true},
        {Picture::RenameButton, {16, 16}, true},        {Picture::ResizeGrip, {11, 11}, false},
        {Picture::ModeMenuButton, {9, 9}, false},       {Picture::TrayIcon, {32, 32}, false},
        {Picture::AppIcon, {256, 256}, false},
    };
    // Makes a new picture fail here until it gets a row. Only the number of rows is compared, so a
    // duplicated row could still hide a missing one.
    ASSERT_EQ(std::size(cases), static_cast<std::size_t>(pictureCount));
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.picture));
        EXPECT_EQ(pictureSize(c.picture), c.size);
        EXPECT_EQ(hasVariants(c.picture), c.variants);
    }
}

TEST(Pictures, ButtonLooksDifferAndOtherPicturesIgnoreTheVariant)
{
    for (const Picture picture : allPictures()) {
        for (const qreal ratio : ratios) {
            SCOPED_TRACE(testing::Message()
                         << "picture " << static_cast<int>(picture) << " ratio " << ratio);
            const QImage normal = imageOf(picture, Variant::Normal, ratio);
            const QImage hover = imageOf(picture, Variant::Hover, ratio);
            const QImage pressed = imageOf(picture, Variant::Pressed, ratio);
            if (hasVariants(picture)) {
                // Being different does not carry over from one pair to the next, so all three
                // pairs are compared.
                EXPECT_NE(normal, hover);
                EXPECT_NE(normal, pressed);
                EXPECT_NE(hover, pressed);
            } else {
                // Two comparisons are enough here: if hover and pressed both equal normal, they
                // equal each other.
                EXPECT_EQ(normal, hover);
                EXPECT_EQ(normal, pressed);
            }
        }
    }
}

TEST(Pictures, EveryPictureIsItsOwnDrawing)
{
    const std::vector<Picture> pictures = allPictures();
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        for (std::size_t j = i + 1; j < pictures.size(); ++j) {
            // Images of different sizes can never be equal, so comparing them would prove nothing.
            if (pictureSize(pictures[i]) != pictureSize(pictures[j])) {
                continue;
            }
            for (const Variant variant : variants) {
                EXPECT_NE(imageOf(pictures[i], variant, 1.0), imageOf(pictures[j], variant, 1.0))
                    << static_cast<int>(pictures[i]) << " and " << static_cast<int>(pictures[j]);
            }
        }
    }
}

// Walks the inactive picture's visible pixels and sorts them by whether the active glyph covers
// the same spot. The shared pixels show that the shape matches and is fainter; the saturation is
// averaged over both groups.
TEST(Pictures, InactiveAcceptIsTheCheckMarkGreyed)
{
    const QImage active = imageOf(Picture::AcceptButton, Variant::Normal, 1.0);
    const QImage inactive = imageOf(Picture::AcceptInactive, Variant::Normal, 1.0);
    int shared = 0;
    int inactiveOnly = 0;
    double activeAlpha = 0;
    double inactiveAlpha = 0;
    double inactiveSaturation = 0;
    for (int y = 0; y < inactive.height(); ++y) {
        for (int x = 0; x < inactive.width(); ++x) {
            const QRgb pixel = inactive.pixel(x, y);
            // Skips pixels below about a quarter opacity, so the soft edges of the drawing do not
            // count as part of its shape.
            if (qAlpha(pixel) < 64) {
                continue;
            }
            const QColor glyph = QColor::fromRgba(active.pixel(x, y));
            // The active look's shadow lies one pixel lower, so only its own glyph counts.
            if (glyph.alpha() >= 64 && glyph.lightness() > 200) {
                ++shared;
                // Both sums cover the same shared pixels, so comparing the totals is the same as
                // comparing the average opacities.
                activeAlpha += glyph.alpha();
                inactiveAlpha += qAlpha(pixel);
            } else {
                ++inactiveOnly;
            }
            inactiveSaturation += QColor::fromRgba(pixel).hslSaturationF();
        }
    }
    // Stops the test when the shapes barely overlap, since the limits below are relative to this
    // count and the average divides by it. With 40 shared pixels, at most 9 may lie outside the
    // active glyph.
    ASSERT_GT(shared, 10);
    EXPECT_LT(inactiveOnly, shared / 4) << "the same check mark";
    EXPECT_LT(inactiveAlpha, activeAlpha * 0.8) << "fainter than the active check mark";
    EXPECT_LT(inactiveSaturation / (shared + inactiveOnly), 0.35) << "grey";
}

TEST(Pictures, RenderedOnceAndCached)
{
    const QPixmap first = pixmap(Picture::HistoryButton, Variant::Hover, 2.0);
    // Copies of a QPixmap share its cache key while a newly rendered one gets its own, so an equal
    // key shows that the stored picture came back. The other ratio must have its own entry.
    EXPECT_EQ(pixmap(Picture::HistoryButton, Variant::Hover, 2.0).cacheKey(), first.cacheKey());
    EXPECT_NE(pixmap(Picture::HistoryButton, Variant::Hover, 1.0).cacheKey(), first.cacheKey());
}

TEST(Pictures, TrayAndApplicationIconsAtTheSizesDesktopsAskFor)
{
    const struct {
        Picture picture;
        std::vector<int> sides;
    } cases[] = {
        {Picture::TrayIcon, {16, 22, 32, 48}},
        {Picture::AppIcon, {16, 32, 48, 128, 256}},
    };
    for (const auto& c : cases) {
        const QIcon shown = icon(c.picture);
        for (const int side : c.sides) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(c.picture) << " at " << side);
            const QSize size(side, side);
            // QIcon can scale a larger pixmap down to the requested size, so the size must also be
            // listed as one the icon itself offers.
            EXPECT_TRUE(shown.availableSizes().contains(size));
            const QImage image = imageOf(shown.pixmap(size, 1.0));
            // QIcon may return a smaller pixmap than requested; the loops below read side by side
            // pixels and need the exact size.
            ASSERT_EQ(image.size(), size);
            EXPECT_GT(coverage(image), 0.5);
            // The mark is drawn in the window's blue.
            long red = 0;
            // White and grey pixels add equally to both sums, so only the tinted ones decide the
            // comparison.
            long blue = 0;
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) {
                    red += qRed(image.pixel(x, y));
                    blue += qBlue(image.pixel(x, y));
                }
            }
            EXPECT_GT(blue, red);
        }
    }
}

// One window's size and style for the parameterised tests. The name also becomes part of the
// test's name, so it must be unique and hold only letters, digits and underscores.
struct BackgroundCase {
    const char* name;
    QSize size;
    BackgroundStyle style;
};

// GoogleTest finds this through the namespace of its argument, so it has to stay beside the
// struct; otherwise failures would print the raw bytes of the case.
void PrintTo(const BackgroundCase& c, std::ostream* os)
{
    *os << c.name;
}

// Style fields left out of a row keep their defaults. Each base or band colour given here has more
// blue than red, which the check for blending with red depends on.
const BackgroundCase backgroundCases[] = {
    {"MainWindow", {440, 409}, {.base = QColor(0x5B9EEF), .bandHeight = 32}},
    {"NotificationPopup", {272, 90}, {.base = QColor(0x5B9EEF)}},
    {"HistoryBrowserOpen", {462, 409}, {.base = QColor(0xBFDBFF)}},
    {"AboutWindow",
     {433, 160},
     {.base = QColor(139, 190, 245), .bandHeight = 73, .band = QColor(91, 158, 239)}},
    {"LargeRadius", {100, 60}, {.base = QColor(0x5B9EEF), .cornerRadius = 12}},
};

class WindowBackground : public testing::TestWithParam<BackgroundCase> {};

bool isKey(const QImage& image, int x, int y)
{
    return image.pixel(x, y) == transparentKey;
}

TEST_P(WindowBackground, RedExactlyOutsideTheRoundedCorners)
{
    const BackgroundCase& c = GetParam();
    const int r = c.style.cornerRadius;
    for (const qreal ratio : ratios) {
        SCOPED_TRACE(ratio);
        const QPixmap rendered = windowBackground(c.size, c.style, ratio);
        ASSERT_EQ(rendered.size(), c.size * ratio);
        EXPECT_EQ(rendered.devicePixelRatio(), ratio);
        const QImage image = imageOf(rendered);
        const int w = image.width();
        const int h = image.height();
        // The corner square's side in image pixels: radius 12 at ratio 2 gives 24. The checks
        // below need a radius above zero, so square corners have a separate test.
        const int side = static_cast<int>(r * ratio);

        // Corner squares counted from each corner towards the inside: (x, y) -> image pixel.
        const auto corner = [&](int which, int x, int y) {
            // Even numbers are the left corners and numbers below 2 the top ones. In a 272 by 90
            // image, corner 3 maps (0, 0) to (271, 89).
            return isKey(image, which % 2 == 0 ? x : w - 1 - x, which < 2 ? y : h - 1 - y);
        };
        for (int which = 0; which < 4; ++which) {
            SCOPED_TRACE(which);
            EXPECT_TRUE(corner(which, 0, 0));
            // Steps one logical pixel along the edge, which is two image pixels at ratio 2, so a
            // single enlarged pixel does not pass as a curve.
            EXPECT_TRUE(corner(which, static_cast<int>(ratio), 0)) << "a curve, not one pixel";
            // The red has to end within the radius along both edges, and the square's innermost
            // pixel belongs to the window.
            EXPECT_FALSE(corner(which, side - 1, 0));
            EXPECT_FALSE(corner(which, 0, side - 1));
            EXPECT_FALSE(corner(which, side - 1, side - 1));
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) {
                    const bool red = corner(which, x, y);
                    EXPECT_EQ(red, corner(0, x, y))
                        << "corners mirror each other at " << x << "," << y;
                    // With the next check, this makes the red a solid staircase from the corner: a
                    // red pixel's neighbours towards both edges are red too, so there are no gaps
                    // or stray pixels.
                    if (red && x > 0) {
                        EXPECT_TRUE(corner(which, x - 1, y)) << x << "," << y;
                    }
                    if (red && y > 0) {
                        EXPECT_TRUE(corner(which, x, y - 1)) << x << "," << y;
                    }
                }
            }
        }

        int redInCorners = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const QRgb pixel = image.pixel(x, y);
                // The cut-away area is marked by colour and not by alpha, so even the red pixels
                // must be opaque.
                ASSERT_EQ(qAlpha(pixel), 255) << x << "," << y;
                const bool inCorner = (x < side || x >= w - side) && (y < side || y >= h - side);
                if (pixel == transparentKey) {
                    ASSERT_TRUE(inCorner) << "red outside the corners at " << x << "," << y;
                    ++redInCorners;
                } else {
                    // A smoothed edge would mix in the red: half of 0x5B9EEF with pure red has
                    // about 173 red against 120 blue, and would fail here.
                    ASSERT_GT(qBlue(pixel), qRed(pixel)) << "blended with red at " << x << "," << y;
                }
            }
        }
        // Four mirrored corners contribute equal numbers of red pixels.
        EXPECT_EQ(redInCorners % 4, 0);
    }
}

TEST_P(WindowBackground, MaskFromTheFirstRatioFitsTheSecond)
{
    const BackgroundCase& c = GetParam();
    const QImage single = imageOf(windowBackground(c.size, c.style, 1.0));
    const QImage twice = imageOf(windowBackground(c.size, c.style, 2.0));
    for (int y = 0; y < twice.height(); ++y) {
        for (int x = 0; x < twice.width(); ++x) {
            // Integer division maps each 2 by 2 block of the double image to one pixel of the
            // single one, so (5, 7) is compared with (2, 3). The curve therefore has to keep its
            // coarse steps at ratio 2, or a mask made at ratio 1 would cut it wrongly.
            ASSERT_EQ(isKey(twice, x, y), isKey(single, x / 2, y / 2)) << x << "," << y;
        }
    }

    // By default createMaskFromColor masks out the pixels of the given colour, so the region holds
    // what remains of the window.
    const QRegion visible(
        windowBackground(c.size, c.style).createMaskFromColor(QColor::fromRgb(transparentKey)));
    EXPECT_FALSE(visible.contains(QPoint(0, 0)));
    EXPECT_FALSE(visible.contains(QPoint(c.size.width() - 1, c.size.height() - 1)));
    // The middle of the top edge lies between the corners and must stay visible right up to the
    // border.
    EXPECT_TRUE(visible.contains(QPoint(c.size.width() / 2, 0)));
    EXPECT_TRUE(visible.contains(QPoint(c.size.width() / 2, c.size.height() / 2)));
}

TEST_P(WindowBackground, KeepsTheBaseAndBandColours)
{
    const BackgroundCase& c = GetParam();
    const QImage image = imageOf(windowBackground(c.size, c.style));
    const int band = c.style.bandHeight;
    // Allows each channel to be off by 16, so a red value of 91 matches anything from 75 to 107.
    const auto near = [](QRgb pixel, const QColor& colour) {
        return std::abs(qRed(pixel) - colour.red()) <= 16 &&
               std::abs(qGreen(pixel) - colour.green()) <= 16 &&
               std::abs(qBlue(pixel) - colour.blue()) <= 16;
    };
    const int x = c.size.width() / 2;
    // Samples halfway between the band's lower edge and the window's bottom: a band of 32 in a
    // height of 409 gives row 220. Without a band this is the middle of the window.
    const QRgb body = image.pixel(x, (band + c.size.height()) / 2);
    EXPECT_TRUE(near(body, c.style.base)) << std::hex << body;
    if (band > 0) {
        const QRgb top = image.pixel(x, band / 2);
        EXPECT_LT(qGray(top), qGray(body)) << "the band is darker than the body";
        // A case without a valid band colour is checked only for being darker than the body.
        if (c.style.band.isValid()) {
            EXPECT_TRUE(near(top, c.style.band)) << std::hex << top;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, WindowBackground, testing::ValuesIn(backgroundCases),
                         [](const auto& param) { return std::string(param.param.name); });

// With a radius of zero nothing is cut away, so the key colour must not appear anywhere in the
// image at either ratio.
TEST(WindowBackgroundSquare, NoRedWithoutCorners)
{
    const BackgroundStyle square{.base = QColor(0x5B9EEF), .cornerRadius = 0};
    for (const qreal ratio : ratios) {
        const QImage image = imageOf(windowBackground(QSize(440, 409), square, ratio));
        EXPECT_EQ(countPixels(image, transparentKey), 0) << ratio;
    }
}

} // namespace
} // namespace veltrane::ui
