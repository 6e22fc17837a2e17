/*
 * Puts a popup window over a fake clipboard and desktop and checks when it shows, what its two
 * labels say, how it fades and how it answers clicks and drags. copy() changes the fake clipboard,
 * the capture pipeline signals the change, and the popup connected in makePopup() follows it. With
 * a capture delay of 0 the popup has reacted by the time copy() returns, so its first state can be
 * checked before any timer runs. fullyShown(), closed() and the signal spies then run the event
 * loop for the later steps. The last test reads popup content straight from a fake clipboard,
 * without a window.
 */
#include "ui/notify/PopupWindow.h"

#include "../common/Languages.h"
#include "../common/MouseEvents.h"
#include "../common/SessionWorld.h"
#include "capture/CapturePipeline.h"
#include "platform/ClipboardEncoding.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace veltrane;
using platform::ClipboardFormat;
using ui::notify::PopupWindow;

namespace {

using enum app::Language;

QList<ClipboardFormat> textFormats(const QString& text)
{
    return {{platform::format::UnicodeText, platform::encodeUnicodeText(text)}};
}

QList<ClipboardFormat> fileFormats(const QStringList& files)
{
    return {{platform::format::FileList, platform::encodeFileList(files)}};
}

// Six paths are more than the four that the content label lists, so the shortened list and the
// full count can be told apart.
QStringList sixFiles()
{
    QStringList files;
    for (int n = 1; n <= 6; ++n)
        files.append(u"/home/user/photo %1.jpg"_s.arg(n));
    return files;
}

// Short display times keep the tests quick; the order of events is the program's.
constexpr ui::notify::PopupTimings Quick{
    std::chrono::milliseconds(1), std::chrono::milliseconds(1200), std::chrono::milliseconds(1600)};

// A popup wired to the capture pipeline as the program wires it, over fakes; clipboard changes
// are handled at once.
class PopupWindowTest : public ::testing::Test, protected test::SessionWorld {
protected:
    PopupWindowTest()
    {
        // The popup member is already built when this body runs, so the popup option has to be
        // read from the live settings at each change and not kept from construction.
        session.state().settings.setValue(app::Option::CaptureDelay, 0);
        session.state().settings.setValue(app::Option::PopupOnChange, 1);
    }

    std::unique_ptr<PopupWindow> makePopup()
    {
        auto made = std::make_unique<PopupWindow>(
            ui::notify::PopupServices{session.state(), fake.desktop, drag}, Quick);
        // The popup is the receiver, so Qt ends the connection when the popup is destroyed, and a
        // test that replaces its popup leaves no call to the old one behind.
        QObject::connect(&pipeline, &capture::CapturePipeline::clipboardSeen, made.get(),
                         &PopupWindow::followClipboard);
        return made;
    }

    // Another program puts `formats` on the clipboard.
    void copy(const QList<ClipboardFormat>& formats, bool secret = false)
    {
        fake.clipboard.setContentFromOtherProgram(formats, secret);
    }

    // The fallback timer counts too: false means that none of the four can still change the window
    // later.
    bool anyTimerActive(const PopupWindow& window) const
    {
        return window.fadeInTimer().isActive() || window.displayTimer().isActive() ||
               window.fadeOutTimer().isActive() || window.fallbackTimer().isActive();
    }

    bool fullyShown()
    {
        // The fade advances on timer events, so this runs the event loop until the condition holds
        // and gives false if Qt's default wait of five seconds runs out. Visibility alone would
        // not do, because the popup is already visible at opacity 0.
        return QTest::qWaitFor([this] { return popup->isVisible() && popup->opacity() == 255; });
    }

    bool closed()
    {
        // Hiding comes after the last step of the fade out, so a caller may start waiting at any
        // point of the fade.
        return QTest::qWaitFor([this] { return !popup->isVisible(); });
    }

    // A press and a release at one spot of `area`.
    static void click(QWidget& area, Qt::MouseButton button)
    {
        // This spot lies inside either label as well as the window. Press and release share one
        // global position, so the pointer has travelled nothing and the pair cannot count as a
        // drag.
        const QPointF local(20, 10);
        const QPointF global = area.mapToGlobal(local);
        test::press(&area, local, global, button);
        test::release(&area, local, global, button);
    }

    // The initializer needs the session, the fakes and the pipeline, which the base class has
    // built by then. Being a member of the derived class, the popup is also destroyed before them.
    std::unique_ptr<PopupWindow> popup = makePopup();
};

TEST_F(PopupWindowTest, ItIsCreatedHiddenAtItsPlaceWithNothingTicking)
{
    EXPECT_FALSE(popup->isVisible());
    // The saved place is taken unchanged at creation; it is fitted to the work area when the popup
    // shows.
    EXPECT_EQ(popup->pos(), session.state().placement.popup);
    EXPECT_EQ(popup->size(), QSize(272, 90));
    EXPECT_EQ(popup->opacity(), 0);
    EXPECT_FALSE(anyTimerActive(*popup));

    const Qt::WindowFlags flags = popup->windowFlags();
    // Qt::Tool is made of several bits and testFlag() asks for all of them, so a plain window or
    // dialog would fail here.
    for (const Qt::WindowType flag : {Qt::Tool, Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint,
                                      Qt::WindowDoesNotAcceptFocus})
        EXPECT_TRUE(flags.testFlag(flag)) << flag;
    EXPECT_TRUE(popup->testAttribute(Qt::WA_ShowWithoutActivating));
    // The rounded corners are cut out of the window's shape.
    EXPECT_FALSE(popup->mask().contains(QPoint(0, 0)));
    // In a window of 272 by 90 the last pixel is (271, 89), the corner opposite to (0, 0).
    EXPECT_FALSE(popup->mask().contains(QPoint(271, 89)));
    EXPECT_TRUE(popup->mask().contains(QPoint(5, 5)));

    // The content label covers rows 8 to 60 and the count label rows 64 to 84, so they stay apart
    // and inside the height of 90.
    EXPECT_EQ(popup->contentLabel().geometry(), QRect(11, 8, 250, 53));
    EXPECT_EQ(popup->countLabel().geometry(), QRect(8, 64, 253, 21));
    EXPECT_EQ(popup->contentLabel().font().pointSize(), 8);
    EXPECT_EQ(popup->countLabel().font().pointSize(), 10);
    EXPECT_TRUE(popup->countLabel().font().bold());

    // The program's own times.
    const PopupWindow standard({session.state(), fake.desktop, drag});
    // This is the time between two steps of the fade, not the length of the whole fade.
    EXPECT_EQ(standard.fadeInTimer().interval(), 10);
    EXPECT_EQ(standard.fadeOutTimer().interval(), 10);
    EXPECT_EQ(standard.displayTimer().interval(), 2500);
    // The fallback is 500 ms longer than the display time, so when both start together the display
    // timer ends first.
    EXPECT_EQ(standard.fallbackTimer().interval(), 3000);
    EXPECT_TRUE(standard.fallbackTimer().isSingleShot());
}

// One clipboard content with the popup it should give. Where `shown` is false both expected texts
// are empty, because a popup that has never shown has empty labels.
struct ContentCase {
    const char* name;
    QList<ClipboardFormat> formats;
    bool secret;
    app::Language language;
    bool shown;
    QString content;
    // Checked when the popup shows.
    bool wordWrap;
    QString countLine;
};

TEST_F(PopupWindowTest, AClipboardChangeShowsWhatTheClipboardHolds)
{
    const QStringList files = sixFiles();
    // The label ends each listed path with a line break, the fourth included, and gives no sign of
    // the two paths left out.
    const QString fourPaths = files.first(4).join(u'\n') + u'\n';
    // Each CR LF pair counts as one character: 7 + 1 + 7 + 1 + 2 = 18 in the count line, although
    // the string holds 20 units. The content label keeps the pairs as they are.
    const QString crlfText = u"abcdefg\r\nhijklmn\r\nop"_s;
    const ContentCase cases[] = {
        {"three crlf lines of 20 units", textFormats(crlfText), false, English, true, crlfText,
         true, u"... text length: 18 characters"_s},
        {"markup is shown as text", textFormats(u"<b>x</b>"_s), false, English, true, u"<b>x</b>"_s,
         true, u"... text length: 8 characters"_s},
        {"six files", fileFormats(files), false, English, true, fourPaths, false,
         u"... total files: 6"_s},
        {"six files in Russian", fileFormats(files), false, Russian, true, fourPaths, false,
         u"... всего 6 файла(ов)"_s},
        {"an image only",
         {{0xC001, QByteArray("\x89PNG", 4)}},
         false,
         English,
         false,
         {},
         false,
         {}},
        {"secret text", textFormats(u"hunter2"_s), true, English, false, {}, false, {}},
    };
    for (const ContentCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::showInLanguage(session.state(), c.language);
        // Each row needs a fresh popup. The one from the row before would still be visible with
        // its text, and the rows that expect empty labels would fail.
        popup = makePopup();
        copy(c.formats, c.secret);
        // No waiting is needed, since the change is handled inside copy().
        EXPECT_EQ(popup->isVisible(), c.shown);
        EXPECT_EQ(popup->contentLabel().text(), c.content);
        EXPECT_EQ(popup->contentLabel().textFormat(), Qt::PlainText);
        if (c.shown) {
            EXPECT_EQ(popup->contentLabel().wordWrap(), c.wordWrap);
        }
        EXPECT_EQ(popup->countLabel().text(), c.countLine);
        // A popup that does not show has nothing ticking.
        EXPECT_EQ(anyTimerActive(*popup), c.shown);
    }
}

TEST_F(PopupWindowTest, AVisiblePopupShowsNewContentInPlace)
{
    copy(textFormats(u"first"_s));
    ASSERT_TRUE(fullyShown());
    copy(textFormats(u"second"_s));
    EXPECT_EQ(popup->contentLabel().text(), u"second"_s);
    EXPECT_EQ(popup->opacity(), 255);
    // The opacity was already full, so new text must not start another fade in.
    EXPECT_FALSE(popup->fadeInTimer().isActive());
    // Content without text or files leaves the labels as they are.
    copy({{0xC001, "image"}});
    EXPECT_EQ(popup->contentLabel().text(), u"second"_s);
    // The count still belongs to "second", which has 6 characters.
    EXPECT_EQ(popup->countLabel().text(), u"... text length: 6 characters"_s);
    EXPECT_TRUE(popup->isVisible());
}

TEST_F(PopupWindowTest, ItFadesInStaysAndFadesOutThenNothingTicks)
{
    copy(textFormats(u"hello"_s));
    EXPECT_TRUE(popup->isVisible());
    // No event has been processed since copy(), so the first step of the fade has not run and the
    // window is up but fully see-through.
    EXPECT_EQ(popup->opacity(), 0);
    EXPECT_TRUE(popup->fadeInTimer().isActive());
    ASSERT_TRUE(fullyShown());
    EXPECT_DOUBLE_EQ(popup->windowOpacity(), 1.0);
    EXPECT_FALSE(popup->fadeInTimer().isActive());
    EXPECT_TRUE(popup->displayTimer().isActive());

    QSignalSpy displayOver(&popup->displayTimer(), &QTimer::timeout);
    // wait() returns after the timeout has been delivered to its receivers, so the popup's own
    // answer to it can be checked at once.
    ASSERT_TRUE(displayOver.wait());
    EXPECT_TRUE(popup->fadeOutTimer().isActive());
    EXPECT_FALSE(popup->displayTimer().isActive());
    ASSERT_TRUE(closed());
    EXPECT_EQ(popup->opacity(), 0);
    EXPECT_DOUBLE_EQ(popup->windowOpacity(), 0.0);
    // The labels are emptied on closing, so clipboard text does not linger in a hidden window.
    EXPECT_TRUE(popup->contentLabel().text().isEmpty());
    EXPECT_TRUE(popup->countLabel().text().isEmpty());
    // The fallback must stop as well; otherwise it would fire on a popup that is already hidden.
    EXPECT_FALSE(anyTimerActive(*popup));

    // A change seen while hidden wakes nothing.
    popup->noticeClipboardChange();
    EXPECT_FALSE(anyTimerActive(*popup));
}

TEST_F(PopupWindowTest, AClickOnAFullyVisiblePopupDismissesIt)
{
    // One popup serves all three buttons, so each round also proves that a dismissed popup can
    // show again.
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(button);
        copy(textFormats(u"hello"_s));
        ASSERT_TRUE(fullyShown());
        const QPoint place = popup->pos();
        // The press lands on the child label, not on the window, so this also checks that clicks
        // on the labels reach the popup.
        click(popup->contentLabel(), button);
        EXPECT_TRUE(popup->fadeOutTimer().isActive());
        EXPECT_FALSE(popup->displayTimer().isActive());
        EXPECT_EQ(popup->pos(), place);
        // The fade out has to end before the next round, or the next copy() would revive this
        // popup instead of showing it anew.
        ASSERT_TRUE(closed());
        EXPECT_TRUE(popup->contentLabel().text().isEmpty());
        EXPECT_TRUE(popup->countLabel().text().isEmpty());
        EXPECT_FALSE(anyTimerActive(*popup));
        EXPECT_FALSE(drag.mouseHeld());
    }
}

TEST_F(PopupWindowTest, AClickWhileItFadesInDoesNothing)
{
    copy(textFormats(u"hello"_s));
    // Guards the premise of the test: no events have run yet, so the clicks below fall into the
    // fade in.
    ASSERT_LT(popup->opacity(), 255);
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        click(*popup, button);
    EXPECT_FALSE(drag.mouseHeld());
    EXPECT_FALSE(popup->fadeOutTimer().isActive());
    // The display time is already counting during the fade in, and the ignored clicks must not
    // stop it.
    EXPECT_TRUE(popup->displayTimer().isActive());
    ASSERT_TRUE(fullyShown());
    EXPECT_TRUE(popup->displayTimer().isActive());
}

TEST_F(PopupWindowTest, ADraggedPopupStaysAnotherDisplayTimeAtItsNewPlace)
{
    copy(textFormats(u"hello"_s));
    ASSERT_TRUE(fullyShown());
    QWidget& area = popup->countLabel();
    const QPoint start = popup->pos();
    const QPointF local(30, 10);
    const QPointF global = area.mapToGlobal(local);
    test::press(&area, local, global);
    // Holding the popup stops its countdown, so it does not start to fade under the pointer.
    EXPECT_FALSE(popup->displayTimer().isActive());

    // Ten pixels short of the left edge of the work area it snaps to that edge.
    const QPointF nearLeft = global + QPointF(10 - start.x(), -300);
    test::move(&area, local, nearLeft);
    // The offset from the press is (10 - start.x(), -300), which would put the popup at x = 10.
    // That is close enough to the edge to become 0, while y moves by the full -300.
    EXPECT_EQ(popup->pos(), QPoint(0, start.y() - 300));
    const QPointF free = global + QPointF(400, -300);
    test::move(&area, local, free);
    // The place is worked out from where the drag began, not from the last place, so the earlier
    // snap of ten pixels leaves no error here.
    EXPECT_EQ(popup->pos(), start + QPoint(400, -300));

    // The countdown waits while the popup is held, even when a change restarts it.
    copy(textFormats(u"while dragging"_s));
    QSignalSpy displayOver(&popup->displayTimer(), &QTimer::timeout);
    QSignalSpy fallback(&popup->fallbackTimer(), &QTimer::timeout);
    ASSERT_TRUE(displayOver.wait());
    // The fallback is single shot and may have fired during the wait above. Waiting for it again
    // would then time out, so the count is looked at first.
    ASSERT_TRUE(fallback.count() > 0 || fallback.wait());
    EXPECT_FALSE(popup->fadeOutTimer().isActive());
    EXPECT_EQ(popup->opacity(), 255);

    test::release(&area, local, free);
    EXPECT_EQ(popup->pos(), start + QPoint(400, -300));
    // The new place goes into the session state on release, and the popup option page or a restart
    // is not needed for it.
    EXPECT_EQ(session.state().placement.popup, popup->pos());
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(popup->displayTimer().isActive());
    EXPECT_FALSE(popup->fadeOutTimer().isActive());
    displayOver.clear();
    ASSERT_TRUE(displayOver.wait());
    EXPECT_TRUE(popup->fadeOutTimer().isActive());
    ASSERT_TRUE(closed());
    EXPECT_EQ(session.state().placement.popup, start + QPoint(400, -300));
}

TEST_F(PopupWindowTest, AChangeWhileItFadesOutMakesItOpaqueAgain)
{
    copy(textFormats(u"hello"_s));
    // The opacity is below 255 during the fade in too, so the running fade-out timer is what tells
    // the two apart.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return popup->fadeOutTimer().isActive() && popup->opacity() < 255; }));
    copy(textFormats(u"again"_s));
    EXPECT_EQ(popup->opacity(), 255);
    EXPECT_FALSE(popup->fadeOutTimer().isActive());
    EXPECT_TRUE(popup->displayTimer().isActive());
    EXPECT_EQ(popup->contentLabel().text(), u"again"_s);

    // Also without the popup option the change keeps a visible popup up.
    session.state().settings.setValue(app::Option::PopupOnChange, 0);
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return popup->fadeOutTimer().isActive() && popup->opacity() < 255; }));
    copy(textFormats(u"not shown"_s));
    EXPECT_EQ(popup->opacity(), 255);
    EXPECT_TRUE(popup->displayTimer().isActive());
    // With the option off the change restores the opacity and the display time but does not
    // replace the text.
    EXPECT_EQ(popup->contentLabel().text(), u"again"_s);
}

// Normally the end of the display time starts the fade out. With that timer stopped only the
// fallback is left to do it, and without it the popup would stay on the screen.
TEST_F(PopupWindowTest, TheFallbackFadesOutAPopupWhoseDisplayTimeWasStopped)
{
    copy(textFormats(u"hello"_s));
    // A change before the first step of the fade in finds it see-through: no display time.
    session.state().settings.setValue(app::Option::PopupOnChange, 0);
    copy(textFormats(u"quick second"_s));
    ASSERT_EQ(popup->opacity(), 0);
    EXPECT_FALSE(popup->displayTimer().isActive());
    QSignalSpy fallback(&popup->fallbackTimer(), &QTimer::timeout);
    ASSERT_TRUE(fallback.wait());
    EXPECT_TRUE(popup->fadeOutTimer().isActive());
    ASSERT_TRUE(closed());
    EXPECT_FALSE(anyTimerActive(*popup));
}

TEST_F(PopupWindowTest, ASavedPlaceOutsideTheWorkAreaIsPulledInsideWhenShown)
{
    fake.desktop.setWorkArea(QRect(60, 30, 1860, 1010));
    session.state().placement.popup = QPoint(-300, 5000);
    // The place is read at creation, so the popup has to be made again after the state was
    // changed.
    popup = makePopup();
    EXPECT_EQ(popup->pos(), QPoint(-300, 5000));
    copy(textFormats(u"hello"_s));
    // x rises from -300 to the left edge at 60. The area ends at 30 + 1010 = 1040, so a popup 90
    // high gets y = 950 instead of 5000.
    EXPECT_EQ(popup->pos(), QPoint(60, 1040 - 90));
    EXPECT_EQ(session.state().placement.popup, popup->pos());
}

TEST(PopupContentRead, SecretOrUnreadableContentGivesNothing)
{
    platform::fake::FakeClipboard clipboard;
    QObject context;
    const auto readPopupContent = [&](platform::Clipboard& from) {
        capture::PopupContent read;
        // This text stands until the callback replaces it, so an empty text in a result proves
        // that an answer came. The callback writes to a local variable and therefore has to run
        // before readPopupContent() returns.
        read.text = u"not answered"_s;
        capture::readPopupContent(from, &context,
                                  [&](const capture::PopupContent& content) { read = content; });
        return read;
    };
    clipboard.setContentFromOtherProgram(
        {{platform::format::UnicodeText, platform::encodeUnicodeText(u"a name"_s)},
         {platform::format::FileList, platform::encodeFileList({u"/tmp/a name"_s})}});
    // Text and files offered together are both reported; neither hides the other.
    capture::PopupContent content = readPopupContent(clipboard);
    EXPECT_TRUE(content.hasText);
    EXPECT_EQ(content.text, u"a name"_s);
    EXPECT_TRUE(content.hasFiles);
    EXPECT_EQ(content.files, QStringList{u"/tmp/a name"_s});

    clipboard.setContentFromOtherProgram(
        {{platform::format::UnicodeText, platform::encodeUnicodeText(u"hunter2"_s)}}, true);
    content = readPopupContent(clipboard);
    EXPECT_FALSE(content.hasText);
    EXPECT_TRUE(content.text.isEmpty());

    clipboard.setContentFromOtherProgram(
        {{platform::format::UnicodeText, platform::encodeUnicodeText(u"plain"_s)}});
    // The clipboard still offers text here, but reading it fails, and the answer must be the same
    // as for nothing to show.
    clipboard.setReadFails(true);
    content = readPopupContent(clipboard);
    EXPECT_FALSE(content.hasText);
    EXPECT_FALSE(content.hasFiles);
}

} // namespace
