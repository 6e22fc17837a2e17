/*
 * Renders the pictures from SVG resources and paints window backgrounds. A Picture value selects a
 * table row, whose plate decides whether a button is composed of plate, shadow and glyph or the
 * file is drawn alone. Repeated pixmap requests are answered from QPixmapCache. Painting uses
 * logical coordinates at every pixel ratio; only the frame and corners of a background are written
 * straight into the image, after all painting, so that they keep hard edges.
 */
#include "ui/common/pictures/Pictures.h"

#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QStringView>
#include <QSvgRenderer>

#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

// The resource sits in a static library, so it is registered by hand before the first use.
static bool registerPictureResources()
{
    // The macro declares an external function, which would not link if declared inside a
    // namespace, so this helper stays outside veltrane::ui.
    Q_INIT_RESOURCE(pictures);
    return true;
}

namespace veltrane::ui {
namespace {

// What lies behind a button's glyph in its hover and pressed looks.
enum class Plate { None, Toolbar, Small, Close, Command };

struct PictureFile {
    QStringView file;
    // The glyph of the pressed look when it is not the same drawing.
    QStringView pressedFile;
    // In logical pixels. The tray and application icons are rendered at other sizes as well.
    QSize size;
    // Also decides whether the picture has variants: None means a single look.
    Plate plate;
};

constexpr QSize toolbarSize(32, 32);
constexpr QSize smallSize(17, 16);
constexpr QSize commandSize(16, 16);

// Rows are found by position, so their order must follow the Picture enum: PinButton is 7 and its
// row has index 7. A forgotten row still compiles and leaves an empty file name at the end.
const std::array<PictureFile, pictureCount>& pictureFiles()
{
    static const std::array<PictureFile, pictureCount> files{{
        {u"menu.svg", {}, toolbarSize, Plate::Toolbar},
        {u"clear.svg", {}, toolbarSize, Plate::Toolbar},
        {u"show-clipboard.svg", {}, toolbarSize, Plate::Toolbar},
        {u"tracking-on.svg", {}, toolbarSize, Plate::Toolbar},
        {u"tracking-off.svg", {}, toolbarSize, Plate::Toolbar},
        {u"add.svg", {}, toolbarSize, Plate::Toolbar},
        {u"history.svg", {}, toolbarSize, Plate::Toolbar},
        {u"pin.svg", u"pinned.svg", smallSize, Plate::Small},
        {u"close.svg", {}, smallSize, Plate::Close},
        {u"accept.svg", {}, commandSize, Plate::Command},
        {u"accept-inactive.svg", {}, commandSize, Plate::None},
        {u"layout.svg", {}, commandSize, Plate::Command},
        {u"copy-text.svg", {}, commandSize, Plate::Command},
        {u"cut-text.svg", {}, commandSize, Plate::Command},
        {u"upper-case.svg", {}, commandSize, Plate::Command},
        {u"lower-case.svg", {}, commandSize, Plate::Command},
        {u"save.svg", {}, commandSize, Plate::Command},
        {u"run.svg", {}, commandSize, Plate::Command},
        {u"copy-files.svg", {}, commandSize, Plate::Command},
        {u"cut-files.svg", {}, commandSize, Plate::Command},
        {u"move-files.svg", {}, commandSize, Plate::Command},
        {u"copy-into.svg", {}, commandSize, Plate::Command},
        {u"delete-files.svg", {}, commandSize, Plate::Command},
        {u"properties.svg", {}, commandSize, Plate::Command},
        {u"rename.svg", {}, commandSize, Plate::Command},
        {u"resize-grip.svg", {}, QSize(11, 11), Plate::None},
        {u"mode-menu.svg", {}, QSize(9, 9), Plate::None},
        {u"tray.svg", {}, QSize(32, 32), Plate::None},
        {u"veltrane.svg", {}, QSize(256, 256), Plate::None},
    }};
    return files;
}

const PictureFile& fileOf(Picture picture)
{
    return pictureFiles()[static_cast<std::size_t>(picture)];
}

QString resourcePath(QStringView file)
{
    return u":/veltrane/pictures/"_s.append(file);
}

// Anything but Hover gets the pressed plate, so callers must not ask for the Normal look.
QStringView plateFile(Plate plate, Variant variant)
{
    const bool hover = variant == Variant::Hover;
    switch (plate) {
    case Plate::Toolbar:
        return hover ? u"toolbar-hover.svg" : u"toolbar-pressed.svg";
    case Plate::Small:
        return hover ? u"small-hover.svg" : u"small-pressed.svg";
    case Plate::Close:
        return hover ? u"close-hover.svg" : u"close-pressed.svg";
    case Plate::Command:
        return hover ? u"command-hover.svg" : u"command-pressed.svg";
    case Plate::None:
        break;
    }
    return {};
}

QImage emptyImage(QSize size, qreal devicePixelRatio)
{
    // The product is rounded to whole pixels: 17 × 16 at ratio 1.5 becomes 26 × 24.
    QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    // A new QImage holds uninitialised memory, which would show through wherever nothing is drawn.
    image.fill(Qt::transparent);
    return image;
}

void renderSvg(QPainter& painter, QStringView file, const QRectF& target)
{
    // Parses the file on each call, a cost the cache in pixmap spares on repeated requests.
    QSvgRenderer renderer(resourcePath(file));
    renderer.render(&painter, target);
}

// A button: its plate, then its glyph with a soft shadow below it; pressed, the glyph sinks by
// one pixel and loses the shadow.
QImage renderButton(const PictureFile& entry, Variant variant, qreal devicePixelRatio)
{
    const QRectF bounds(QPointF(0, 0), QSizeF(entry.size));
    const QStringView glyphFile = variant == Variant::Pressed && !entry.pressedFile.isEmpty()
                                      ? entry.pressedFile
                                      : entry.file;
    // The glyph gets an image of its own because the shadow is made from its shape, without the
    // plate.
    QImage glyph = emptyImage(entry.size, devicePixelRatio);
    {
        QPainter painter(&glyph);
        renderSvg(painter, glyphFile, bounds);
    }

    QImage image = emptyImage(entry.size, devicePixelRatio);
    QPainter painter(&image);
    if (variant != Variant::Normal) {
        renderSvg(painter, plateFile(entry.plate, variant), bounds);
    }
    if (variant == Variant::Pressed) {
        // The shift is one logical pixel, so two device pixels at ratio 2.
        painter.drawImage(QPointF(0, 1), glyph);
        return image;
    }
    // The copy detaches once it is painted on, so the glyph keeps its own colours.
    QImage shadow = glyph;
    {
        QPainter tint(&shadow);
        // SourceIn keeps the glyph's coverage and replaces its colour: a fully covered pixel gets
        // alpha 110, a half covered one about 55, an empty one stays empty.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(bounds, QColor(10, 42, 90, 110));
    }
    painter.drawImage(QPointF(0, 1), shadow);
    if (variant == Variant::Normal) {
        // Set after the shadow is drawn, so it dims the glyph alone; under the pointer the glyph
        // gains full strength.
        painter.setOpacity(0.92);
    }
    painter.drawImage(QPointF(0, 0), glyph);
    return image;
}

QImage render(Picture picture, Variant variant, QSize size, qreal devicePixelRatio)
{
    // A local static is initialised once, before the first file is read.
    [[maybe_unused]] static const bool registered = registerPictureResources();

    const PictureFile& entry = fileOf(picture);
    // A picture with a plate takes its size from the table; `size` counts only for the others.
    if (entry.plate != Plate::None) {
        return renderButton(entry, variant, devicePixelRatio);
    }
    QImage image = emptyImage(size, devicePixelRatio);
    QPainter painter(&image);
    renderSvg(painter, entry.file, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

// Whether the logical pixel (x, y) of a corner square of side `radius`, counted from the
// window's corner, lies outside the rounded corner: its centre is farther from the circle's centre
// than a quarter pixel inside the radius, which gives an even 3-2-1 step at radius 5.
bool outsideCorner(int x, int y, int radius)
{
    // At radius 5, pixel (2, 0) gives 2.5² + 4.5² = 26.5, above 4.75² = 22.5625, and is outside;
    // pixel (3, 0) gives 22.5 and is inside.
    const double dx = radius - (x + 0.5);
    const double dy = radius - (y + 0.5);
    const double reach = radius - 0.25;
    return dx > 0 && dy > 0 && dx * dx + dy * dy > reach * reach;
}

void fillLogicalPixel(QImage& image, int x, int y, qreal ratio, QRgb colour)
{
    // The end of one pixel is the start of the next, so there are no gaps or overlaps: at ratio
    // 1.5, pixel 0 covers device column 0 and pixel 1 covers columns 1 and 2.
    const int left = static_cast<int>(std::floor(x * ratio));
    const int top = static_cast<int>(std::floor(y * ratio));
    const int right = static_cast<int>(std::floor((x + 1) * ratio));
    const int bottom = static_cast<int>(std::floor((y + 1) * ratio));
    for (int row = top; row < bottom && row < image.height(); ++row) {
        // The colours passed in are opaque, and an opaque QRgb has the same bits in the
        // premultiplied format, so it can be stored unconverted.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int column = left; column < right && column < image.width(); ++column) {
            line[column] = colour;
        }
    }
}

} // namespace

QSize pictureSize(Picture picture)
{
    return fileOf(picture).size;
}

bool hasVariants(Picture picture)
{
    return fileOf(picture).plate != Plate::None;
}

QPixmap pixmap(Picture picture, Variant variant, qreal devicePixelRatio)
{
    // Gives all variants of such a picture one cache entry.
    if (!hasVariants(picture)) {
        variant = Variant::Normal;
    }
    const QString key = u"veltrane-picture/%1/%2/%3"_s.arg(static_cast<int>(picture))
                            .arg(static_cast<int>(variant))
                            .arg(devicePixelRatio);
    QPixmap cached;
    // The cache may drop entries when it is full; a miss then renders the picture again.
    if (QPixmapCache::find(key, &cached)) {
        return cached;
    }
    cached = QPixmap::fromImage(render(picture, variant, pictureSize(picture), devicePixelRatio));
    QPixmapCache::insert(key, cached);
    return cached;
}

QIcon icon(Picture picture)
{
    QIcon result;
    if (picture == Picture::TrayIcon || picture == Picture::AppIcon) {
        // Each size is drawn from the SVG rather than scaled from another, and bypasses pixmap,
        // which renders at the table's size only.
        for (const int side : {16, 22, 24, 32, 44, 48, 64, 96, 128, 256}) {
            const QSize size(side, side);
            result.addPixmap(QPixmap::fromImage(render(picture, Variant::Normal, size, 1.0)));
        }
        return result;
    }
    result.addPixmap(pixmap(picture, Variant::Normal, 1.0));
    result.addPixmap(pixmap(picture, Variant::Normal, 2.0));
    return result;
}

QPixmap windowBackground(QSize size, const BackgroundStyle& style, qreal devicePixelRatio)
{
    const int width = size.width();
    const int height = size.height();
    // Keeps the body's height, `height - band`, from going negative.
    const int band = std::clamp(style.bandHeight, 0, height);
    // The factors are percentages: darker(112) divides the colour's brightness by 1.12,
    // lighter(106) multiplies it by 1.06.
    const QColor bandColour = style.band.isValid() ? style.band : style.base.darker(112);

    QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(style.base);
    {
        // The block ends the painter before the pixels are written directly.
        QPainter painter(&image);
        QLinearGradient body(0, band, 0, height);
        body.setColorAt(0, style.base.lighter(106));
        body.setColorAt(1, style.base.darker(104));
        painter.fillRect(QRectF(0, band, width, height - band), body);
        if (band > 0) {
            QLinearGradient top(0, 0, 0, band);
            top.setColorAt(0, bandColour.lighter(105));
            top.setColorAt(1, bandColour.darker(103));
            painter.fillRect(QRectF(0, 0, width, band), top);
            painter.fillRect(QRectF(0, band - 1, width, 1), bandColour.darker(110));
            painter.fillRect(QRectF(0, band, width, 1), QColor(255, 255, 255, 60));
        }
        // The highlight sits on row 1 because the frame later covers row 0.
        painter.fillRect(QRectF(0, 1, width, 1), QColor(255, 255, 255, 70));
    }

    // The frame and the corners are set per logical pixel: frame pixels are the ones on the
    // edge or next to the red outside of a corner.
    const int radius = std::clamp(style.cornerRadius, 0, std::min(width, height) / 2);
    // Positions beyond the window count as outside, which makes edge pixels frame pixels through
    // the neighbour test below.
    const auto outside = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return true;
        }
        // Mirrors the other corners onto the top left one: at width 100, x = 97 becomes 2.
        const int cx = x < radius ? x : width - 1 - x;
        const int cy = y < radius ? y : height - 1 - y;
        return cx < radius && cy < radius && outsideCorner(cx, cy, radius);
    };
    const QRgb frame = style.base.darker(135).rgb();
    const auto paint = [&](int x, int y) {
        if (outside(x, y)) {
            fillLogicalPixel(image, x, y, devicePixelRatio, transparentKey);
        } else if (outside(x - 1, y) || outside(x + 1, y) || outside(x, y - 1) ||
                   outside(x, y + 1)) {
            fillLogicalPixel(image, x, y, devicePixelRatio, frame);
        }
    };
    // Corners and frame lie within this distance of an edge, so the interior is skipped: 6 pixels
    // at radius 5, 1 at radius 0.
    const int reach = radius + 1;
    for (int y = 0; y < height; ++y) {
        const bool nearEdge = y < reach || y >= height - reach;
        for (int x = 0; x < width; ++x) {
            if (nearEdge || x < reach || x >= width - reach) {
                paint(x, y);
            }
        }
    }
    return QPixmap::fromImage(image);
}

} // namespace veltrane::ui
