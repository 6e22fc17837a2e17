#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace veltrane::ui {

// The program's own pictures, drawn from the SVG files beside this loader.
enum class Picture {
    MenuButton,
    ClearButton,
    ShowClipboardButton,
    TrackingOnButton,
    TrackingOffButton,
    AddButton,
    HistoryButton,
    PinButton,
    CloseButton,
    // The slot editor's and the move/copy/delete dialog's 16 x 16 command buttons.
    AcceptButton,
    // The greyed check mark that lies under the accept button while it is hidden.
    AcceptInactive,
    LayoutButton,
    CopyTextButton,
    CutTextButton,
    UpperCaseButton,
    LowerCaseButton,
    SaveButton,
    RunButton,
    CopyFilesButton,
    CutFilesButton,
    MoveFilesButton,
    CopyIntoButton,
    DeleteFilesButton,
    PropertiesButton,
    RenameButton,
    // The slot editor's 11 x 11 grip at its bottom right corner.
    ResizeGrip,
    // The small downward triangle on the dialog's mode menu button.
    ModeMenuButton,
    TrayIcon,
    AppIcon,
};

inline constexpr int pictureCount = static_cast<int>(Picture::AppIcon) + 1;

// The three looks of a picture button. The pin's pressed look is also its pinned look.
enum class Variant { Normal, Hover, Pressed };

// Pure red is the transparent colour of every window: its pixels become see-through.
inline constexpr QRgb transparentKey = 0xFFFF0000;

// The size of a picture in logical pixels.
QSize pictureSize(Picture picture);

// True for the picture buttons, which have a normal, a hover and a pressed look.
bool hasVariants(Picture picture);

// The picture rendered at its size for the given device pixel ratio; pictures without variants
// ignore the variant. Rendered once and cached.
QPixmap pixmap(Picture picture, Variant variant = Variant::Normal, qreal devicePixelRatio = 1.0);

// The picture's normal look at its size; the tray icon and the application icon at every size a
// desktop asks for (16 to 256 pixels).
QIcon icon(Picture picture);

struct BackgroundStyle {
    QColor base;
    // A darker band across the top, such as the main window's toolbar; 0 for none.
    int bandHeight = 0;
    // The band's colour; when invalid it is derived from the base colour.
    QColor band = {};
    // 0 keeps the corners square.
    int cornerRadius = 5;
};

// A window background of any size: a soft vertical gradient on the base colour, a one-pixel
// frame, and pure red outside the rounded corners. The red area is decided per logical pixel, so
// a mask made from a rendering at ratio 1 fits every ratio, and no pixel is blended with red.
QPixmap windowBackground(QSize size, const BackgroundStyle& style, qreal devicePixelRatio = 1.0);

} // namespace veltrane::ui
