/*
 * Exercises the main window against a fake platform: captions, clicks, keys, focus, tray changes,
 * tooltips and toolbar pictures. Most tests copy texts into slots, show the window, act on it
 * through Qt events or its own methods, and then read the result from the slots, the clipboard and
 * the widgets. The session, slot table, pipeline and fakes come from SessionWorld and are shared
 * with the window, so a setting changed in the session state reaches it. Tests that depend on
 * focus must first wait until the window is really active.
 */
#include "ui/main/MainWindow.h"

#include "../common/Languages.h"
#include "../common/SessionWorld.h"
#include "app/Session.h"
#include "capture/CapturePipeline.h"
#include "capture/SlotTable.h"
#include "platform/ClipboardEncoding.h"
#include "platform/fake/FakePlatform.h"
#include "ui/common/FocusGroup.h"
#include "ui/common/GlowButton.h"
#include "ui/common/PictureButton.h"
#include "ui/common/pictures/Pictures.h"

#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace veltrane;
using ui::MainWindow;

namespace {

// A main window over fakes.
class MainWindowTest : public ::testing::Test, protected test::SessionWorld {
protected:
    // Another program copies `text` with a second format; the capture runs at once.
    void copy(const QString& text)
    {
        // The second format is made from the text itself, so a test can tell whose formats came
        // back to the clipboard.
        fake.clipboard.setContentFromOtherProgram(
            {{platform::format::UnicodeText, platform::encodeUnicodeText(text)},
             {0xC001, "<b>" + text.toUtf8() + "</b>"}});
        pipeline.captureNow();
    }

    // Key presses and focus changes need an active window, and activation arrives through the
    // event loop. A failed wait ends only this helper; a test that must stop too wraps the call in
    // ASSERT_NO_FATAL_FAILURE.
    void showActive()
    {
        window.showWindow();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The window refers to objects of the SessionWorld base, which is built before this member and
    // destroyed after it.
    MainWindow window{{session.state(), session, slots, pipeline, fake.platform, drag, focus}};
};

TEST_F(MainWindowTest, CaptionsAndNotesFollowTheSlotsAndTheLanguage)
{
    copy(u"Hello\r\nworld"_s);
    EXPECT_TRUE(window.slotButton(1).isEnabled());
    EXPECT_TRUE(window.slotButton(1).caption().endsWith(u") text"_s));
    // The line break shows as one space and counts as one character: 5 + 1 + 5 = 11, although
    // "\r\n" makes the copied string 12 long.
    EXPECT_EQ(window.slotButton(1).noteLines(),
              QStringList({QString(), u"Hello world"_s, u"... text length: 11 characters"_s}));
    EXPECT_EQ(window.slotButton(2).caption(), u"<<< Empty slot >>>"_s);
    EXPECT_FALSE(window.slotButton(2).isEnabled());

    test::showInLanguage(session.state(), app::Language::Russian);
    window.setLanguage();
    EXPECT_TRUE(window.slotButton(1).caption().endsWith(u") текст"_s));
    EXPECT_EQ(window.slotButton(2).caption(), u"<<< Пустой слот >>>"_s);
    EXPECT_EQ(window.trayMenu().actions().first()->text(), u"Автозагрузка"_s);
}

TEST_F(MainWindowTest, AClickedSlotGoesBackWithEveryFormatAndMovesToTheEnd)
{
    for (const QString& text : {u"one"_s, u"two"_s, u"three"_s})
        copy(text);
    session.state().settings.setValue(app::Option::MoveToEndWhenUsed, 1);
    showActive();
    // Read after the window is shown, so that only trims from the click onwards can raise the
    // count.
    const int trims = fake.memoryTrimmer.trimCount();

    // The slots go from one, two, three to one, three, two: the used slot moves to the end, the
    // later one closes the gap, and the count stays 3.
    QTest::mouseClick(&window.slotButton(2), Qt::LeftButton);
    EXPECT_EQ(clipboardText(), u"two"_s);
    // A fatal check, because the next line indexes the second format and must not run on a shorter
    // list.
    ASSERT_EQ(fake.clipboard.content().size(), 2);
    EXPECT_EQ(fake.clipboard.content()[1].bytes, "<b>two</b>");
    EXPECT_EQ(slots.slot(3).text, u"two"_s);
    EXPECT_EQ(slots.slot(2).text, u"three"_s);
    EXPECT_EQ(slots.usedCount(), 3);
    EXPECT_FALSE(window.isVisible());
    EXPECT_GT(fake.memoryTrimmer.trimCount(), trims);
}

TEST_F(MainWindowTest, APinnedWindowStaysAndAMiddleClickRemovesTheSlot)
{
    for (const QString& text : {u"one"_s, u"two"_s, u"three"_s})
        copy(text);
    // With moving turned off, "one" is still in slot 1 when the middle click comes.
    session.state().settings.setValue(app::Option::MoveToEndWhenUsed, 0);
    showActive();
    window.setPinned(true);
    QTest::mouseClick(&window.slotButton(1), Qt::LeftButton);
    EXPECT_EQ(clipboardText(), u"one"_s);
    EXPECT_TRUE(window.isVisible());

    // Removing "one" shifts the others down, so "two" is in slot 1, "three" in slot 2, and slot 3
    // is empty.
    QTest::mouseClick(&window.slotButton(1), Qt::MiddleButton);
    EXPECT_EQ(slots.usedCount(), 2);
    EXPECT_EQ(slots.slot(1).text, u"two"_s);
    EXPECT_EQ(window.slotButton(3).caption(), u"<<< Empty slot >>>"_s);

    // Esc hides and unpins.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.isPinned());
}

TEST_F(MainWindowTest, KeysMoveTheCursorAndActOnItsSlot)
{
    for (const QString& text : {u"one"_s, u"two"_s, u"three"_s})
        copy(text);
    showActive();
    // The cursor starts on the empty slot 12: Space lands on the newest filled one.
    QTest::keyClick(&window, Qt::Key_Space);
    EXPECT_EQ(window.slotButtons().slotUnderCursor(), 3);
    EXPECT_EQ(window.slotButton(3).colourSet(), ui::CursorColourSet);
    EXPECT_EQ(window.slotButton(1).colourSet(), ui::NormalColourSet);
    // Left goes from slot 3 to slot 2. Delete removes "two" there, "three" moves down under the
    // cursor, and Return then copies it.
    QTest::keyClick(&window, Qt::Key_Left);
    EXPECT_EQ(window.slotButtons().slotUnderCursor(), 2);
    QTest::keyClick(&window, Qt::Key_Delete);
    EXPECT_EQ(slots.usedCount(), 2);
    EXPECT_EQ(slots.slot(2).text, u"three"_s);
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(clipboardText(), u"three"_s);
    EXPECT_FALSE(window.isVisible());
    // Hiding with Esc keeps the highlight; the hide button takes it away.
    showActive();
    window.hideByButton();
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(window.slotButton(n).colourSet(), ui::NormalColourSet) << n;
}

TEST_F(MainWindowTest, TrackingButtonPausesTheCaptureAndShowsTheAddButton)
{
    window.toggleTracking();
    EXPECT_TRUE(session.state().trackingPaused);
    // The window has not been shown in this test, so isVisible() would be false for any child.
    // isVisibleTo() asks whether the button would show along with its window.
    EXPECT_TRUE(window.addButton().isVisibleTo(&window));
    EXPECT_EQ(window.trackingButton().toolTip(), u"Start tracking the clipboard"_s);
    EXPECT_EQ(window.trackingButton().currentSet(), 1);
    window.toggleTracking();
    EXPECT_FALSE(session.state().trackingPaused);
    EXPECT_FALSE(window.addButton().isVisibleTo(&window));
    EXPECT_EQ(window.trackingButton().toolTip(), u"Stop tracking the clipboard"_s);
}

TEST_F(MainWindowTest, AWindowOutsideTheWorkAreaIsBroughtBackWhenShown)
{
    window.move(-300, 5000);
    window.showWindow();
    // The expected place is x = 1920 - 440 = 1480 and y = 1040 - 409 = 631. A window off the left
    // side is thus not moved to the nearest edge but to the lower right corner, and the new place
    // is stored too.
    EXPECT_EQ(window.pos(), QPoint(1920 - 440, 1040 - 409));
    EXPECT_EQ(session.state().placement.mainWindow, window.pos());
}

TEST_F(MainWindowTest, LosingTheFocusHidesTheWindowUnlessPinned)
{
    session.state().settings.setValue(app::Option::AlphaOnlyWhenInactive, 1);
    session.state().settings.setValue(app::Option::AlphaValue, 200);
    QWidget otherProgram;
    // A plain widget outside the focus group stands in for another program. Activating it takes
    // the focus from the main window.
    const auto focusElsewhere = [&] {
        otherProgram.show();
        otherProgram.activateWindow();
        return QTest::qWaitForWindowActive(&otherProgram);
    };

    showActive();
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 1.0);
    window.setPinned(true);
    ASSERT_TRUE(focusElsewhere());
    EXPECT_TRUE(window.isVisible());
    // 200 / 255 is about 0.784; the tolerance leaves room for rounding in the stored opacity.
    EXPECT_NEAR(window.windowOpacity(), 200.0 / 255.0, 0.01);

    window.setPinned(false);
    // The other widget still has the focus here, so the window must get it back before it can lose
    // it again.
    showActive();
    ASSERT_TRUE(focusElsewhere());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(MainWindowTest, WithoutATrayTheWindowShowsAtStartAndStays)
{
    // The tray goes before the second window is built, so this tests the start without a tray and
    // not a later change.
    fake.tray.setAvailable(false);
    MainWindow trayless{{session.state(), session, slots, pipeline, fake.platform, drag, focus}};
    ASSERT_EQ(trayless.trayIcon(), nullptr);
    EXPECT_TRUE(trayless.isVisible());
    EXPECT_TRUE(trayless.isPinned());
    EXPECT_EQ(trayless.newVersionLabel().text(), u"No system tray"_s);
    // Nothing could bring it back: the hide commands leave it.
    trayless.hideByButton();
    QTest::keyClick(&trayless, Qt::Key_Escape);
    EXPECT_TRUE(trayless.isVisible());
    EXPECT_TRUE(trayless.isPinned());
}

TEST_F(MainWindowTest, ATrayThatComesLaterTakesTheWindowBackToHidingAndOneThatGoesPinsIt)
{
    fake.tray.setAvailable(false);
    // The fixture's window was built while there was a tray. It follows the change by itself, with
    // no call from the test.
    ASSERT_EQ(window.trayIcon(), nullptr);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isPinned());
    EXPECT_TRUE(window.newVersionLabel().isVisible());

    // The panel starts a little after the program, whose window took the focus when it showed.
    ASSERT_NO_FATAL_FAILURE(showActive());
    fake.tray.setAvailable(true);
    ASSERT_NE(window.trayIcon(), nullptr);
    EXPECT_TRUE(window.trayIcon()->isVisible());
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.isPinned());
    EXPECT_FALSE(window.newVersionLabel().isVisible());

    // A panel that goes away leaves the window as the way in, saying why.
    test::showInLanguage(session.state(), app::Language::Russian);
    // The test does not call setLanguage() on the window, yet the label must come out in Russian.
    fake.tray.setAvailable(false);
    EXPECT_EQ(window.trayIcon(), nullptr);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isPinned());
    EXPECT_EQ(window.newVersionLabel().text(), u"Нет системного трея"_s);
}

TEST_F(MainWindowTest, TheHistoryButtonAndItemAskForTheBrowserOnceThereIsOne)
{
    QSignalSpy requested(&window, &MainWindow::historyRequested);
    EXPECT_FALSE(window.historyButton().isEnabled());

    window.setHistoryAvailable(true);
    showActive();
    QTest::mouseClick(&window.historyButton(), Qt::LeftButton);
    const auto items = window.trayMenu().actions();
    // The item is found by its English text, so this relies on the language being English when the
    // test starts.
    const auto historyItem = std::find_if(items.begin(), items.end(), [](const QAction* item) {
        return item->text() == u"History"_s;
    });
    ASSERT_NE(historyItem, items.end());
    EXPECT_TRUE((*historyItem)->isEnabled());
    (*historyItem)->trigger();
    // One request comes from the button and one from the menu item.
    EXPECT_EQ(requested.count(), 2);
}

TEST_F(MainWindowTest, EscapeHandsTheFocusToAnOpenEditorInsteadOfHidingItToo)
{
    // A slot editor open beside the window hides, unpinned, when the focus leaves both.
    QWidget editor;
    // The callback is what the focus group runs to hide the editor, so an editor still visible at
    // the end shows that the focus never left the group.
    focus.add(&editor, [&editor] { editor.hide(); });
    editor.show();
    window.setPinned(false);
    showActive();

    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&editor));
    EXPECT_TRUE(editor.isVisible());
    // The editor is a local and the focus group outlives it, so it has to be taken out before it
    // is destroyed.
    focus.remove(&editor);
}

TEST_F(MainWindowTest, WithHintsOffNoToolbarButtonHasATooltip)
{
    const auto tooltips = [this] {
        QStringList texts;
        for (const ui::PictureButton* button : window.findChildren<ui::PictureButton*>())
            texts.append(button->toolTip());
        return texts;
    };
    // Shows that the search finds buttons with tooltips; otherwise the empty result below would
    // prove nothing.
    ASSERT_TRUE(tooltips().contains(u"Clear the clipboard"_s));

    session.state().settings.setValue(app::Option::ShowHints, 0);
    window.applyOptions();
    // The joined string is empty only if every single tooltip is.
    EXPECT_EQ(tooltips().join(QString()), QString());

    session.state().settings.setValue(app::Option::ShowHints, 1);
    window.applyOptions();
    EXPECT_TRUE(tooltips().contains(u"Clear the clipboard"_s));
}

TEST_F(MainWindowTest, TheNewVersionLabelLooksLikeALinkUnderThePointer)
{
    QLabel& label = window.newVersionLabel();
    window.setNewVersionShown(true);
    // Sends the event straight to the label, without a real pointer. sendEvent() returns after the
    // label has handled it, so the colour and cursor can be read at once.
    const auto hover = [&label](QEvent::Type type) {
        if (type == QEvent::Enter) {
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QCoreApplication::sendEvent(&label, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(&label, &leave);
        }
        return std::pair(label.palette().color(QPalette::WindowText), label.cursor().shape());
    };
    EXPECT_EQ(hover(QEvent::Enter), std::pair(QColor(Qt::black), Qt::PointingHandCursor));
    EXPECT_EQ(hover(QEvent::Leave), std::pair(QColor(Qt::white), Qt::ArrowCursor));

    // Without a tray the label only says why the window stays: it is no link.
    fake.tray.setAvailable(false);
    EXPECT_EQ(hover(QEvent::Enter), std::pair(QColor(Qt::white), Qt::ArrowCursor));
}

// Under a hidden toolbar button lies its own picture, faint, not a dark square.
TEST_F(MainWindowTest, AHiddenToolbarButtonLeavesItsPictureFaintInItsPlace)
{
    // An empty clipboard hides the clear button, which uncovers the label beneath it.
    window.clearClipboard();
    const QLabel* under = nullptr;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        // The label is known only by its place, so this rectangle has to change if the clear
        // button moves.
        if (label->geometry() == QRect(60, 0, 32, 32))
            under = label;
    }
    ASSERT_NE(under, nullptr);
    // ARGB32 keeps colours unmultiplied by alpha, so a faint pixel can be compared with a strong
    // one channel by channel.
    const QImage place = under->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage clear =
        ui::pixmap(ui::Picture::ClearButton).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(place.size(), clear.size());
    // Where the button's picture is strong, the place shows the same colour, faint.
    int strong = 0;
    for (int y = 0; y < clear.height(); ++y) {
        for (int x = 0; x < clear.width(); ++x) {
            const QColor full = QColor::fromRgba(clear.pixel(x, y));
            if (full.alpha() < 200)
                continue;
            ++strong;
            const QColor shown = QColor::fromRgba(place.pixel(x, y));
            EXPECT_GT(shown.alpha(), 0);
            // For a fully opaque pixel the limit is 255 / 2 = 127, so the faint one may have an
            // alpha of 1 to 126.
            EXPECT_LT(shown.alpha(), full.alpha() / 2);
            // Colours lose precision at low alpha, hence the tolerance of 16 in each channel.
            for (const auto channel : {&QColor::red, &QColor::green, &QColor::blue})
                EXPECT_NEAR((shown.*channel)(), (full.*channel)(), 16) << x << ',' << y;
        }
    }
    // Without a strong pixel the loop would check nothing and still pass.
    EXPECT_GT(strong, 0);
}

} // namespace
