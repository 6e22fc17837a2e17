/*
 * Checks what BorderlessWindow adds to a plain QWidget: window flags, dragging with snapping,
 * clickable areas, a shape cut out by key-coloured pixels and a painted background. Most drag
 * tests go through DraggedWindow, which sends mouse events in screen coordinates and reads the
 * result from the window position, the shared DragState and the application's override cursor.
 * Screen and work area come from a FakeDesktop, so the snapping numbers do not depend on the real
 * screen.
 */
#include "ui/common/BorderlessWindow.h"

#include "MouseEvents.h"
#include "platform/fake/FakeServices.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane;
using namespace veltrane::ui;

namespace {

// A 440 × 409 window at 500, 300 on a 1920 px screen whose task bar takes the bottom 40 px.
struct DraggedWindow {
    // The order matters: frame and label refer to window, so they are declared after it and
    // destroyed before it. Otherwise window would delete label, its child, although label is a
    // member.
    platform::fake::FakeDesktop desktop;
    DragState drag;
    QWidget window;
    BorderlessWindow frame{&window, WindowKind::StayOnTop, drag, desktop};
    QLabel label{u"caption"_s, &window};

    DraggedWindow()
    {
        desktop.setScreenGeometry(QRect(0, 0, 1920, 1080));
        desktop.setWorkArea(QRect(0, 0, 1920, 1040));
        window.setGeometry(500, 300, 440, 409);
        label.setGeometry(20, 20, 100, 20);
        frame.addDraggableArea(&window);
        window.show();
    }

    ~DraggedWindow()
    {
        // Override cursors form a stack shared by the whole application. A test that ends in the
        // middle of a drag would leave its cursor to the next one, so the stack is emptied.
        while (QGuiApplication::overrideCursor()) {
            QGuiApplication::restoreOverrideCursor();
        }
    }

    // Pointer positions in screen coordinates; the window stands at 500, 300 at the press.
    void pressAt(QWidget* area, const QPoint& global, Qt::MouseButton button = Qt::LeftButton)
    {
        test::press(area, area->mapFromGlobal(QPointF(global)), global, button);
    }
    void moveTo(QWidget* area, const QPoint& global)
    {
        // The local position is worked out anew at each call because the window moves under the
        // pointer. The screen position is what the tests reason with.
        test::move(area, area->mapFromGlobal(QPointF(global)), global);
    }
    void releaseAt(QWidget* area, const QPoint& global, Qt::MouseButton button = Qt::LeftButton)
    {
        test::release(area, area->mapFromGlobal(QPointF(global)), global, button);
    }
};

bool moveCursorShown()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor != nullptr && cursor->shape() == Qt::SizeAllCursor;
}

// A 5 × 5 corner with its outermost pixel red.
QPixmap cornerPicture(const QPoint& redPixel)
{
    QImage image(5, 5, QImage::Format_RGB32);
    // White keeps the other 24 pixels clear of the key colour, so exactly one is cut out.
    image.fill(Qt::white);
    image.setPixel(redPixel, transparentKey);
    return QPixmap::fromImage(image);
}

} // namespace

TEST(BorderlessWindow, EachKindHasItsWindowFlags)
{
    const struct {
        WindowKind kind;
        Qt::WindowFlags flags;
        bool showsWithoutActivating;
    } cases[] = {
        {WindowKind::StayOnTop, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint,
         false},
        {WindowKind::OwnTaskBarEntry, Qt::Window | Qt::FramelessWindowHint, false},
        {WindowKind::Notification,
         Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
             Qt::WindowDoesNotAcceptFocus,
         true},
    };
    platform::fake::FakeDesktop desktop;
    DragState drag;
    for (const auto& c : cases) {
        // The trace shows the kind as its number, to tell which case failed.
        SCOPED_TRACE(static_cast<int>(c.kind));
        QWidget window;
        BorderlessWindow frame(&window, c.kind, drag, desktop);
        // The whole set of flags is compared, so an additional flag fails as well as a missing
        // one.
        EXPECT_EQ(window.windowFlags(), c.flags);
        EXPECT_EQ(window.testAttribute(Qt::WA_ShowWithoutActivating), c.showsWithoutActivating);
        EXPECT_TRUE(window.isWindow());
    }
}

TEST(BorderlessWindow, DragMovesTheWindowWithSnapping)
{
    DraggedWindow w;
    QWidget* window = &w.window;
    // The press lands 100 px right of and 20 px below the window's corner, and the drag keeps that
    // distance: the pointer at 700, 400 puts the window at 600, 380.
    w.pressAt(window, {600, 320});
    EXPECT_TRUE(w.drag.mouseHeld());
    EXPECT_TRUE(moveCursorShown());

    w.moveTo(window, {700, 400});
    EXPECT_EQ(window->pos(), QPoint(600, 380));
    // 95 - 100 gives x = -5, close enough to the edge to become 0. The pointer at 75 gives -25,
    // which is too far and stays.
    w.moveTo(window, {95, 400});
    EXPECT_EQ(window->pos(), QPoint(0, 380)) << "5 px left of the work area snaps";
    w.moveTo(window, {75, 400});
    EXPECT_EQ(window->pos(), QPoint(-25, 380)) << "25 px left of the work area stays";
    // The top would be 643 - 20 = 623 and the bottom 623 + 409 = 1032, 8 px short of the work
    // area's end at 1040. Snapping moves the top to 631.
    w.moveTo(window, {700, 643});
    EXPECT_EQ(window->pos(), QPoint(600, 631)) << "8 px above the task bar snaps";

    w.releaseAt(window, {700, 643});
    EXPECT_FALSE(w.drag.mouseHeld());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    w.moveTo(window, {900, 700});
    EXPECT_EQ(window->pos(), QPoint(600, 631)) << "no drag after the release";
}

TEST(BorderlessWindow, SmallScreenSnapsCloser)
{
    DraggedWindow w;
    w.desktop.setScreenGeometry(QRect(0, 0, 1024, 768));
    w.desktop.setWorkArea(QRect(0, 0, 1024, 728));
    w.window.move(300, 100);
    w.pressAt(&w.window, {400, 120});
    // The work area ends at 728. The pointer at 331 gives top 311 and bottom 720, a gap of 8 px
    // that snaps on the large screen but not here. At 334 the bottom is 723, and the gap of 5 px
    // closes with the top at 319.
    w.moveTo(&w.window, {400, 331});
    EXPECT_EQ(w.window.pos(), QPoint(300, 311)) << "8 px above the task bar stays";
    w.moveTo(&w.window, {400, 334});
    EXPECT_EQ(w.window.pos(), QPoint(300, 319)) << "5 px above the task bar snaps";
    w.releaseAt(&w.window, {400, 334});
}

TEST(BorderlessWindow, OnlyRegisteredAreasAndTheLeftButtonDrag)
{
    {
        SCOPED_TRACE("right press on the background");
        DraggedWindow w;
        w.pressAt(&w.window, {600, 320}, Qt::RightButton);
        EXPECT_FALSE(w.drag.mouseHeld());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        w.moveTo(&w.window, {700, 400});
        EXPECT_EQ(w.window.pos(), QPoint(500, 300));
    }
    {
        SCOPED_TRACE("a label registered as draggable area");
        DraggedWindow w;
        w.frame.addDraggableArea(&w.label);
        // The label covers 520 to 619 across and 320 to 339 down on the screen, so this point is
        // inside it. Dragging the label moves the whole window by the same 100 px.
        w.pressAt(&w.label, {530, 330});
        EXPECT_TRUE(w.drag.mouseHeld());
        w.moveTo(&w.label, {630, 430});
        EXPECT_EQ(w.window.pos(), QPoint(600, 400));
        w.releaseAt(&w.label, {630, 430});
        EXPECT_FALSE(w.drag.mouseHeld());
    }
    {
        SCOPED_TRACE("drag switched off");
        DraggedWindow w;
        // With the permission refused, the press must not even begin a drag: the mouse does not
        // count as held.
        w.frame.setDragAllowed([] { return false; });
        w.pressAt(&w.window, {600, 320});
        w.moveTo(&w.window, {700, 400});
        EXPECT_FALSE(w.drag.mouseHeld());
        EXPECT_EQ(w.window.pos(), QPoint(500, 300));
    }
}

TEST(BorderlessWindow, ClickableAreaActsOnlyWhenTheWindowStayedPut)
{
    DraggedWindow w;
    int actions = 0;
    std::vector<bool> releases;
    w.frame.addClickableArea(&w.label, [&actions] { ++actions; });
    QObject::connect(&w.frame, &BorderlessWindow::dragReleased,
                     [&releases](bool moved) { releases.push_back(moved); });

    w.pressAt(&w.label, {530, 330});
    // The first press and release leave the window at 500, 300, so the second press hits the same
    // spot of the label. That one moves 30 px each way: it counts as a drag, and the action stays
    // at one run.
    w.releaseAt(&w.label, {530, 330});
    EXPECT_EQ(actions, 1);

    w.pressAt(&w.label, {530, 330});
    w.moveTo(&w.label, {560, 360});
    w.releaseAt(&w.label, {560, 360});
    EXPECT_EQ(actions, 1);
    // dragReleased comes after both, and its argument tells whether the window moved.
    EXPECT_EQ(releases, (std::vector<bool>{false, true}));
}

TEST(BorderlessWindow, HidingTheWindowEndsItsDrag)
{
    DraggedWindow w;
    w.pressAt(&w.window, {600, 320});
    ASSERT_TRUE(w.drag.mouseHeld());
    // No release will reach a hidden window, so hiding has to give back the held mouse and the
    // cursor itself.
    w.window.hide();
    EXPECT_FALSE(w.drag.mouseHeld());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(BorderlessWindow, RedPixelsAreCutOutOfTheWindow)
{
    platform::fake::FakeDesktop desktop;
    DragState drag;
    QWidget window;
    window.resize(40, 30);
    BorderlessWindow frame(&window, WindowKind::StayOnTop, drag, desktop);
    frame.setBackground(QColor(0xFFE0E8F0));
    window.show();
    EXPECT_TRUE(window.mask().isEmpty()) << "no red pixel, no shape";

    // The pictures go top left, top right, bottom left, bottom right, each with its red pixel at
    // the outer end. In a 40 × 30 window the last one starts at 35, 25, so its pixel 4, 4 falls on
    // 39, 29.
    frame.setCornerPictures({cornerPicture({0, 0}), cornerPicture({4, 0}), cornerPicture({0, 4}),
                             cornerPicture({4, 4})});
    // An empty mask contains no pixel, so this would call everything cut out. The checks for
    // pixels that remain are what prove that a shape was set.
    const auto cutOut = [&window](const QPoint& pixel) { return !window.mask().contains(pixel); };
    EXPECT_TRUE(cutOut({0, 0}));
    EXPECT_TRUE(cutOut({39, 0}));
    EXPECT_TRUE(cutOut({0, 29}));
    EXPECT_TRUE(cutOut({39, 29}));
    EXPECT_FALSE(cutOut({1, 1}));
    EXPECT_FALSE(cutOut({20, 15}));
    EXPECT_FALSE(cutOut({38, 29}));

    window.resize(60, 50);
    EXPECT_TRUE(cutOut({59, 49})) << "the corners follow the size";
    EXPECT_FALSE(cutOut({58, 49}));
    // This was the corner at the old size and must be back in the window.
    EXPECT_FALSE(cutOut({39, 29}));

    // A picture background: its red pixels are cut out wherever they are.
    QImage picture(60, 50, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setPixel(30, 25, transparentKey);
    // Without this the corner pictures would still cut out 0, 0. The picture has the window's
    // size, so its red pixel keeps its coordinates.
    frame.setCornerPictures({});
    frame.setBackground(QPixmap::fromImage(picture));
    EXPECT_TRUE(cutOut({30, 25}));
    EXPECT_FALSE(cutOut({0, 0}));
}

TEST(BorderlessWindow, PaintsTheBackgroundUnderTheWindowsOwnPainting)
{
    platform::fake::FakeDesktop desktop;
    DragState drag;
    QWidget window;
    window.resize(40, 30);
    BorderlessWindow frame(&window, WindowKind::OwnTaskBarEntry, drag, desktop);
    // Both colours carry full alpha, as the pixels read back from the grabbed window are compared
    // whole.
    constexpr QRgb Background = 0xFF3060A0;
    constexpr QRgb Picture = 0xFF20C040;
    frame.setBackground(QColor(Background));
    EXPECT_EQ(window.grab().toImage().pixel(20, 15), Background);

    // Half as wide as the window: x = 35 lies beyond the picture's own 20 px and shows its colour
    // only if the picture is made to cover the rest.
    QPixmap half(20, 30);
    half.fill(QColor(Picture));
    frame.setBackground(half);
    const QImage shot = window.grab().toImage();
    EXPECT_EQ(shot.pixel(5, 15), Picture) << "the picture covers the whole window";
    EXPECT_EQ(shot.pixel(35, 15), Picture);

    // The child spans 10 to 19 both ways, so the pixel at 15, 15 must show it and not the
    // background.
    QLabel child(&window);
    child.setGeometry(10, 10, 10, 10);
    child.setAutoFillBackground(true);
    child.setPalette(QPalette(QColor(Qt::black)));
    EXPECT_EQ(window.grab().toImage().pixel(15, 15), 0xFF000000u);
}
