/*
 * Shows the capture slots as a grid of buttons under a toolbar, with one menu shared by the menu
 * button, the tray icon and a long right press. Signals from the slot table and the capture
 * pipeline come in and repaint the buttons; clicks and keys go out as calls to the services or as
 * signals asking for other windows. Whether m_tray is set decides if the window may hide at all,
 * and m_pinned whether it hides by itself. The constructor builds the controls and the menu before
 * the first setLanguage() and applyToolbarState(), which use them unchecked.
 */
#include "ui/main/MainWindow.h"

#include "app/AppState.h"
#include "app/Session.h"
#include "app/Version.h"
#include "capture/CapturePipeline.h"
#include "capture/SlotTable.h"
#include "platform/Platform.h"
#include "ui/common/BorderlessWindow.h"
#include "ui/common/FocusGroup.h"
#include "ui/common/GlowButton.h"
#include "ui/common/PictureButton.h"
#include "ui/common/Translation.h"
#include "ui/common/WindowOpacity.h"
#include "ui/common/pictures/Pictures.h"
#include "ui/main/MainWindowTexts.h"
#include "ui/main/Placement.h"

#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QShortcut>
#include <QSystemTrayIcon>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace veltrane::ui {
namespace {

// Milliseconds the right button must stay down before the menu opens in place of the editor.
constexpr int LongPressMs = 2000;
constexpr int ToolbarHeight = 32;
// How strongly a hidden toolbar button's picture shows through at its place.
constexpr qreal FaintOpacity = 0.3;

// Grid places of the slot buttons.
constexpr QSize SlotButtonSize{209, 56};
// Slots count from 1 and fill the grid row by row, odd numbers on the left. Slot 4 gives column 1
// and row 1, so it sits at (223, 97).
QPoint slotButtonPosition(int n)
{
    const int column = (n - 1) % 2;
    const int row = (n - 1) / 2;
    return {column == 0 ? 8 : 223, 35 + 62 * row};
}

int noteWidth(const QString& line)
{
    // Built on the first call and then kept: QFontMetrics needs the application object, which does
    // not exist yet while globals are initialised.
    static const QFontMetrics metrics(GlowButton::noteFont());
    return metrics.horizontalAdvance(line);
}

// What lies under a toolbar button while it is hidden: its own picture, faint, as a button that
// cannot be used now, so that the place neither gapes nor looks like a missing picture.
QPixmap faintPicture(Picture picture, qreal ratio)
{
    const QPixmap full = pixmap(picture, Variant::Normal, ratio);
    QPixmap faint(full.size());
    // The copy needs the same ratio as its source. At ratio 2 a 64-pixel picture covers 32 units;
    // without this line it would be drawn into only a quarter of the copy.
    faint.setDevicePixelRatio(full.devicePixelRatio());
    // A new pixmap has undefined contents, so it is cleared before the half-transparent drawing.
    faint.fill(Qt::transparent);
    QPainter painter(&faint);
    painter.setOpacity(FaintOpacity);
    painter.drawPixmap(0, 0, full);
    return faint;
}

void setTextColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

MainWindow::MainWindow(MainWindowServices services)
    : QWidget(nullptr, BorderlessWindow::flagsFor(WindowKind::StayOnTop)), m_services(services),
      m_frame(new BorderlessWindow(this, WindowKind::StayOnTop, services.drag,
                                   *services.platform.desktop)),
      m_slotButtons(&noteWidth)
{
    setWindowTitle(QString::fromUtf16(app::ProgramTitle));
    setFixedSize(Size);
    m_frame->setBackground(
        windowBackground(Size, {QColor(0x5B9EEF), ToolbarHeight}, devicePixelRatioF()));
    m_frame->addDraggableArea(this);
    // Once the user has dragged the window somewhere, showWindow() stops placing it beside the
    // tray icon. A release without movement does not count as a choice.
    connect(m_frame, &BorderlessWindow::dragReleased, this, [this](bool windowMoved) {
        if (windowMoved)
            m_services.state.placement.mainWindowChosen = true;
    });

    buildSlotButtons();
    buildToolbar();
    buildTrayMenu();

    // One press gives at most one menu: the timer fires once and waits for the next
    // startLongPress().
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(LongPressMs);
    connect(&m_longPress, &QTimer::timeout, this, &MainWindow::onLongPressDue);

    // With the window context a key works whichever control of this window has the focus.
    const auto shortcut = [this](QKeySequence keys, auto action) {
        auto* key = new QShortcut(keys, this);
        key->setContext(Qt::WindowShortcut);
        connect(key, &QShortcut::activated, this, action);
    };
    shortcut(Qt::Key_Escape, [this] { hideByEscape(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_A), [this] { setPinned(!m_pinned); });
    shortcut(Qt::Key_Left, [this] { moveCursor(CursorMove::Previous); });
    shortcut(Qt::Key_Right, [this] { moveCursor(CursorMove::Next); });
    shortcut(Qt::Key_Up, [this] { moveCursor(CursorMove::Up); });
    shortcut(Qt::Key_Down, [this] { moveCursor(CursorMove::Down); });
    shortcut(Qt::Key_Space, [this] {
        m_slotButtons.show(slotAt());
        applyColours();
    });
    // Return and the keypad's Enter are different keys to Qt, so both are bound.
    shortcut(Qt::Key_Return, [this] { actOnCursorSlot(&MainWindow::restoreSlot); });
    shortcut(Qt::Key_Enter, [this] { actOnCursorSlot(&MainWindow::restoreSlot); });
    // Insert takes the path of a short right click and so asks for the editor.
    shortcut(Qt::Key_Insert, [this] { actOnCursorSlot(&MainWindow::finishRightPress); });
    shortcut(Qt::Key_Delete, [this] { actOnCursorSlot(&MainWindow::removeSlot); });

    connect(&m_services.slots, &capture::SlotTable::slotsChanged, this,
            &MainWindow::repaintSlotButtons);
    // setLanguage() ends by repainting the slot buttons, so a handled change refreshes them along
    // with the texts.
    connect(&m_services.capture, &capture::CapturePipeline::changeHandled, this,
            &MainWindow::setLanguage);
    connect(&m_services.capture, &capture::CapturePipeline::clipboardSeen, this,
            [this](const capture::ClipboardSeen& seen) {
                setToolbar(toolbarAfter(m_toolbar, seen, m_services.state.trackingPaused));
            });
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &MainWindow::onFocusWindowChanged);
    // The group's callback leaves a hidden or pinned window alone; otherwise it hides it and takes
    // the cursor's colours off.
    m_services.focus.add(this, [this] {
        if (isVisible() && !m_pinned)
            hideWindow(true);
    });

    move(m_services.state.placement.mainWindow);
    applyToolbarState();
    setLanguage();
    // No focus change has been reported yet, so the window starts with the opacity of an inactive
    // one.
    applyOpacity(false);
    // Connected even when no tray is available now, so that followTray() can pick up one that
    // appears later.
    if (m_services.platform.tray)
        connect(m_services.platform.tray.get(), &platform::SystemTray::availabilityChanged, this,
                &MainWindow::followTray);
    if (hasTray())
        showTrayIcon();
    else
        stayWithoutTray();
}

MainWindow::~MainWindow()
{
    // The callback given to the focus group captures this window, so it must not outlive it.
    m_services.focus.remove(this);
}

void MainWindow::buildSlotButtons()
{
    for (int n = 1; n <= capture::SlotCount; ++n) {
        auto* button = new GlowButton(this);
        button->setGeometry(QRect(slotButtonPosition(n), SlotButtonSize));
        connect(button, &GlowButton::clicked, this, [this, n] { restoreSlot(n); });
        // The press starts the timer and the release ends it; finishRightPress() then decides
        // between the menu and the editor.
        connect(button, &GlowButton::rightPressed, this, [this, n] { startLongPress(n); });
        connect(button, &GlowButton::rightReleased, this, [this, n] { finishRightPress(n); });
        connect(button, &GlowButton::middleReleased, this, [this, n] { removeSlot(n); });
        m_buttons.at(static_cast<std::size_t>(n - 1)) = button;
    }
}

void MainWindow::buildToolbar()
{
    const qreal ratio = devicePixelRatioF();
    const auto place = [this, ratio](Picture picture, int x, auto action) {
        auto* button = new PictureButton(m_services.drag, this);
        button->setPictures(picturesOf(picture, ratio));
        button->setGeometry(x, 0, 32, 32);
        connect(button, &PictureButton::clicked, this, action);
        return button;
    };
    // The buttons that applyToolbarState() can hide. Their x values must match those given to
    // place() below, or the faint pictures would show beside the buttons.
    const std::pair<int, Picture> hideable[] = {
        {60, Picture::ClearButton}, {98, Picture::ShowClipboardButton}, {174, Picture::AddButton}};
    // Made before the buttons: later children lie on top of earlier ones, so a visible button
    // covers its faint picture.
    for (const auto& [x, picture] : hideable) {
        auto* faint = new QLabel(this);
        faint->setPixmap(faintPicture(picture, ratio));
        faint->setGeometry(x, 0, 32, 32);
        m_frame->addDraggableArea(faint);
    }
    // The menu is built after the toolbar, which works because m_menu is read only at the click.
    m_menuButton =
        place(Picture::MenuButton, 8, [this] { m_menu->popup(mapToGlobal(m_menuButton->pos())); });
    m_clear = place(Picture::ClearButton, 60, [this] { clearClipboard(); });
    // Slot numbers start at 1, so -1 tells the receiver that no slot is meant.
    m_showClipboard =
        place(Picture::ShowClipboardButton, 98, [this] { Q_EMIT editorRequested(-1); });
    m_tracking = place(Picture::TrackingOnButton, 136, [this] { toggleTracking(); });
    // Set 0 is shown while tracking runs and set 1 while it is paused; setLanguage() chooses
    // between them.
    m_tracking->setPictureSets({picturesOf(Picture::TrackingOnButton, ratio),
                                picturesOf(Picture::TrackingOffButton, ratio)});
    m_add = place(Picture::AddButton, 174, [this] { m_services.capture.captureNow(); });
    m_history = place(Picture::HistoryButton, 212, [this] { Q_EMIT historyRequested(); });
    // Enabled once a history browser is there to open.
    m_history->setEnabled(false);

    m_newVersion = new QLabel(this);
    m_newVersion->setGeometry(252, 16, 140, 13);
    m_newVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setTextColour(m_newVersion, Qt::white);
    // Entering and leaving the label reach eventFilter(), which recolours it.
    m_newVersion->installEventFilter(this);
    m_newVersion->setFont(GlowButton::noteFont());
    m_newVersion->hide();
    // Both conditions are read at the click. Without a tray the label explains why the window
    // stays, so it leads nowhere.
    m_frame->addClickableArea(m_newVersion, [this] {
        if (m_tray && m_about->isEnabled())
            Q_EMIT aboutRequested();
    });

    m_pin = new PictureButton(m_services.drag, this);
    m_pin->setGeometry(397, 0, 17, 16);
    const PictureSet pin = picturesOf(Picture::PinButton, ratio);
    // The pinned set has the pressed picture in its first place too, so a pinned window's pin
    // looks pushed in.
    m_pin->setPictureSets({pin, {pin.pressed, pin.hover, pin.pressed}});
    connect(m_pin, &PictureButton::clicked, this, [this] { setPinned(!m_pinned); });

    auto* hide = new CloseButton(m_services.drag, picturesOf(Picture::CloseButton, ratio), this);
    connect(hide, &PictureButton::clicked, this, &MainWindow::hideByButton);
}

// Builds the items without texts; setLanguage() fills them in. The menu belongs to the window, not
// to the tray icon, so it survives the icon's removal in followTray().
void MainWindow::buildTrayMenu()
{
    m_menu = new QMenu(this);
    m_startup = m_menu->addAction(QString());
    m_startup->setCheckable(true);
    connect(m_startup, &QAction::triggered, this, &MainWindow::toggleAutostart);
    m_languageMenu = m_menu->addMenu(QString());
    // An action group is exclusive by default, so ticking one language unticks the others.
    auto* languages = new QActionGroup(this);
    for (const InterfaceLanguage& language : InterfaceLanguages) {
        QAction* item = m_languageMenu->addAction(language.name.toString());
        item->setCheckable(true);
        languages->addAction(item);
        connect(item, &QAction::triggered, this,
                [this, chosen = language.language] { chooseLanguage(chosen); });
        // setLanguage() finds an item by the language's stored number, so InterfaceLanguages must
        // list the languages in that order.
        m_languageItems.append(item);
    }
    // Options, History and About wait for their windows.
    m_options = m_menu->addAction(QString());
    connect(m_options, &QAction::triggered, this, &MainWindow::optionsRequested);
    m_historyItem = m_menu->addAction(QString());
    connect(m_historyItem, &QAction::triggered, this, &MainWindow::historyRequested);
    m_menu->addSeparator();
    m_about = m_menu->addAction(QString());
    connect(m_about, &QAction::triggered, this, &MainWindow::aboutRequested);
    for (QAction* item : {m_options, m_historyItem, m_about})
        item->setEnabled(false);
    m_exit = m_menu->addAction(QString());
    connect(m_exit, &QAction::triggered, qApp, &QCoreApplication::quit);
    // Texts and ticks are brought up to date each time the menu opens.
    connect(m_menu, &QMenu::aboutToShow, this, &MainWindow::setLanguage);
}

// Asks whether the platform has a tray ready now. The other methods test m_tray instead, which
// says whether this window has put its icon there.
bool MainWindow::hasTray() const
{
    return m_services.platform.tray && m_services.platform.tray->isAvailable();
}

// Creates a new icon on each call, so the caller must make sure that m_tray is null. From here on
// the window may hide.
void MainWindow::showTrayIcon()
{
    m_tray = new QSystemTrayIcon(icon(Picture::TrayIcon), this);
    m_tray->setToolTip(QString::fromUtf16(app::ProgramTitle));
    m_tray->setContextMenu(m_menu);
    connect(m_tray, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Two quick clicks arrive as a double click; each shows the window.
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                    showWindow();
            });
    m_tray->show();
}

// Slots count from 1, the buttons from 0. The checked at() also catches slot 0, whose index wraps
// round to a huge number.
GlowButton& MainWindow::slotButton(int n) const
{
    return *m_buttons.at(static_cast<std::size_t>(n - 1));
}

// Works in two steps: an unplaced window first goes beside the tray icon, then the resulting place
// is fitted for showing. The editor's stored place moves along in both steps, so the second must
// read what the first wrote.
void MainWindow::showWindow()
{
    const QRect workArea = m_services.platform.desktop->workArea();
    app::WindowPlacement& placement = m_services.state.placement;
    // The icon's place is known once the tray has embedded it, which an X11 tray reports and a
    // StatusNotifierItem host does not.
    const QRect icon = m_tray ? m_tray->geometry() : QRect();
    if (!placement.mainWindowChosen && icon.isValid()) {
        const ShownPlacement near =
            placeNearTrayIcon(icon, size(), placement.editor.size(), workArea);
        move(near.mainWindow);
        placement.editor.moveTopLeft(near.editor);
        // Set so that this happens once; later shows keep the place the window has then.
        placement.mainWindowChosen = true;
    }
    const ShownPlacement placed = placeWhenShown(geometry(), placement.editor, workArea);
    placement.editor.moveTopLeft(placed.editor);
    move(placed.mainWindow);
    show();
    // A window that is already visible is not brought forward by show() alone, so it is raised and
    // activated as well.
    raise();
    activateWindow();
}

// Used slots are numbered 1 to usedCount(). With three in use, a call for slot 4 returns before
// anything is changed or hidden.
void MainWindow::restoreSlot(int n)
{
    if (n < 1 || n > m_services.slots.usedCount())
        return;
    m_services.capture.useSlot(n);
    repaintSlotButtons();
    // Putting an entry back finishes the visit, so the window goes away unless it is pinned or has
    // no tray icon to return by.
    if (!m_pinned && m_tray)
        hide();
    m_services.platform.memoryTrimmer->trim();
}

void MainWindow::removeSlot(int n)
{
    m_services.slots.remove(n);
    repaintSlotButtons();
}

// Hides a pinned window too, and ends the pinning. Without a tray hideWindow() does nothing, and
// the window is pinned instead.
void MainWindow::hideByButton()
{
    m_services.focus.handFocusFrom(this);
    hideWindow(true);
    setPinned(!m_tray);
}

// Like hideByButton(), but the cursor's colours stay, so the marked button is still marked at the
// next show.
void MainWindow::hideByEscape()
{
    m_services.focus.handFocusFrom(this);
    hideWindow(false);
    setPinned(!m_tray);
}

void MainWindow::hideWindow(bool unpaintCursor)
{
    // Without a tray nothing could bring the window back.
    if (!m_tray)
        return;
    hide();
    if (unpaintCursor) {
        m_slotButtons.paintAllNormal();
        applyColours();
    }
    m_services.platform.memoryTrimmer->trim();
}

// The toolbar button and the menu item lead to the same window, so they are switched together.
void MainWindow::setHistoryAvailable(bool available)
{
    m_history->setEnabled(available);
    m_historyItem->setEnabled(available);
}

void MainWindow::setOptionsAvailable(bool available)
{
    m_options->setEnabled(available);
}

// This also decides whether a click on the new-version label does anything.
void MainWindow::setAboutAvailable(bool available)
{
    m_about->setEnabled(available);
}

void MainWindow::setNewVersionShown(bool shown)
{
    // Remembered even without a tray, so that followTray() can restore the label's proper
    // visibility when one comes.
    m_newVersionShown = shown;
    // Without a tray the label stays, telling why the window does not hide.
    if (m_tray)
        m_newVersion->setVisible(shown);
}

// m_tray must already be null here: setLanguage() chooses the label's text by it, and hideWindow()
// refuses to hide because of it.
void MainWindow::stayWithoutTray()
{
    // Without a tray the window is the only way in: it shows, stays, and says why.
    setPinned(true);
    m_newVersion->show();
    setLanguage();
    showWindow();
}

void MainWindow::followTray(bool available)
{
    // A report that matches the present state is ignored; acting on a repeated "available" would
    // create a second icon.
    if (available == (m_tray != nullptr))
        return;
    if (!available) {
        delete m_tray;
        // Cleared before stayWithoutTray(), which relies on it.
        m_tray = nullptr;
        stayWithoutTray();
        return;
    }
    // A panel came (a late start at log-on, or a restart): the window goes back to hiding, even
    // when it has the focus, as it got that by showing at the start.
    showTrayIcon();
    // Undoes the pin set by stayWithoutTray(). The icon exists by now, which hideWindow() below
    // requires.
    setPinned(false);
    m_newVersion->setVisible(m_newVersionShown);
    setLanguage();
    hideWindow(false);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The new-version label is a link to the About window: it looks like one under the pointer.
    if (watched == m_newVersion &&
        (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        // Leaving, or having no tray, makes this false, which brings back the white text and the
        // normal pointer.
        const bool link = event->type() == QEvent::Enter && m_tray;
        setTextColour(m_newVersion, link ? Qt::black : Qt::white);
        if (link)
            m_newVersion->setCursor(Qt::PointingHandCursor);
        else
            m_newVersion->unsetCursor();
    }
    return QWidget::eventFilter(watched, event);
}

// Only records the state and swaps the picture. The focus callback and restoreSlot() read it later
// to decide about hiding.
void MainWindow::setPinned(bool pinned)
{
    m_pinned = pinned;
    m_pin->setCurrentSet(pinned ? 1 : 0);
}

void MainWindow::toggleTracking()
{
    // A reference into the shared state: the hotkey for adding the clipboard reads the same flag.
    bool& paused = m_services.state.trackingPaused;
    paused = !paused;
    // A copy of the present toolbar, so that only the add button changes: shown when tracking
    // pauses, hidden when it resumes.
    ToolbarState toolbar = m_toolbar;
    toolbar.addVisible = paused;
    setToolbar(toolbar);
    setLanguage();
}

void MainWindow::clearClipboard()
{
    m_services.platform.clipboard->clear();
    setToolbar({});
}

// Brings changed settings into view: language, hints and autostart through setLanguage(), and the
// opacity by working out anew whether the window is active.
void MainWindow::applyOptions()
{
    setLanguage();
    onFocusWindowChanged();
}

// Rewrites texts, hints, ticks and the tracking picture from the current state, so it can be
// called repeatedly and also serves as a general refresh. It does not switch the language itself;
// chooseLanguage() does that first. Setting ticks here does not emit triggered, so neither
// toggleAutostart() nor chooseLanguage() is started by it.
void MainWindow::setLanguage()
{
    const app::Language language = m_services.state.settings.language;
    // With hints off the buttons have none: a tooltip with no time to show still shows.
    const bool hints = m_services.state.settings.isOn(app::Option::ShowHints);
    const auto hint = [hints](const QString& text) { return hints ? text : QString(); };
    m_startup->setText(mainwindow::StartupItem.text());
    m_startup->setChecked(m_services.state.settings.autostart);
    m_languageMenu->setTitle(mainwindow::LanguageMenu.text());
    m_options->setText(mainwindow::OptionsItem.text());
    m_historyItem->setText(mainwindow::HistoryItem.text());
    m_about->setText(mainwindow::AboutItem.text());
    m_exit->setText(mainwindow::ExitItem.text());
    m_languageItems.at(app::storedNumber(language))->setChecked(true);
    m_menuButton->setToolTip(hint(mainwindow::MenuHint.text()));
    m_clear->setToolTip(hint(mainwindow::ClearHint.text()));
    m_showClipboard->setToolTip(hint(mainwindow::ShowClipboardHint.text()));
    m_tracking->setToolTip(hint(mainwindow::trackingHint(m_services.state.trackingPaused)));
    m_tracking->setCurrentSet(m_services.state.trackingPaused ? 1 : 0);
    m_add->setToolTip(hint(mainwindow::AddHint.text()));
    m_history->setToolTip(hint(mainwindow::HistoryHint.text()));
    m_pin->setToolTip(hint(mainwindow::PinHint.text()));
    m_newVersion->setText(m_tray ? mainwindow::NewVersionLabel.text()
                                 : mainwindow::NoTrayLabel.text());
    // The hint explains the missing tray, so it goes away once an icon exists.
    m_newVersion->setToolTip(m_tray ? QString() : hint(mainwindow::NoTrayHint.text()));
    repaintSlotButtons();
}

// First m_slotButtons works out the contents from the slots, then these are copied to the
// controls. Colours are left alone; applyColours() sets them.
void MainWindow::repaintSlotButtons()
{
    m_slotButtons.repaintSlotButtons(slotAt());
    for (int n = 1; n <= capture::SlotCount; ++n) {
        const SlotButtonContent& content = m_slotButtons.button(n);
        GlowButton& button = slotButton(n);
        button.setEnabled(content.enabled);
        button.setCaption(content.caption);
        button.setNoteLines(content.notes);
    }
}

void MainWindow::setToolbar(const ToolbarState& toolbar)
{
    m_toolbar = toolbar;
    applyToolbarState();
}

// Where a button is hidden, the faint picture beneath it shows through.
void MainWindow::applyToolbarState()
{
    m_clear->setVisible(m_toolbar.clearVisible);
    m_showClipboard->setVisible(m_toolbar.showVisible);
    m_add->setVisible(m_toolbar.addVisible);
}

void MainWindow::applyColours()
{
    for (int n = 1; n <= capture::SlotCount; ++n)
        slotButton(n).setColourSet(n == m_slotButtons.cursorButton() ? CursorColourSet
                                                                     : NormalColourSet);
}

// The window is fully opaque only when it is active and the option limits transparency to inactive
// windows. Otherwise the setting applies as a share of 255: 128 gives about 0.5. A value of 0 is
// raised to 1, about 0.004, so the window never gets an opacity of zero.
void MainWindow::applyOpacity(bool active)
{
    const app::Settings& settings = m_services.state.settings;
    const bool opaque = active && settings.isOn(app::Option::AlphaOnlyWhenInactive);
    setWindowOpacityWhereSupported(
        *this, *m_services.platform.desktop,
        opaque ? 1.0 : std::max(1, settings.value(app::Option::AlphaValue)) / 255.0);
}

void MainWindow::onFocusWindowChanged()
{
    const QWindow* focus = QGuiApplication::focusWindow();
    // With the focus in another program, focusWindow() is null, and windowHandle() is null before
    // the native window exists. The first test keeps two nulls from counting as active.
    applyOpacity(focus && focus == windowHandle());
}

void MainWindow::startLongPress(int n)
{
    m_longPressSlot = n;
    m_longPress.start();
}

// The button may have been let go or the pointer moved away during the wait, so both are checked
// again before the menu opens.
void MainWindow::onLongPressDue()
{
    if (!(QApplication::mouseButtons() & Qt::RightButton) || m_longPressSlot < 1)
        return;
    const GlowButton& button = slotButton(m_longPressSlot);
    // QRect::right() is left plus width minus 1. A button 209 wide at x = 100 has right() = 308,
    // so the test below accepts x from 101 to 307.
    const QRect area(button.mapToGlobal(QPoint(0, 0)), button.size());
    const QPoint pointer = QCursor::pos();
    // Strictly inside: the four edges do not count.
    if (pointer.x() <= area.left() || pointer.x() >= area.right() || pointer.y() <= area.top() ||
        pointer.y() >= area.bottom())
        return;
    // exec() returns only when the menu closes but handles events meanwhile. A button release
    // arriving in that time finds this flag and does not open the editor as well.
    m_longPressMenu = true;
    m_menu->exec(pointer);
    m_longPressMenu = false;
}

// Ends a right press. Stopping the timer first keeps a short press from opening the menu later; a
// release belonging to an open menu is used up here. What remains is a short press, which asks for
// the editor if the slot is in use.
void MainWindow::finishRightPress(int n)
{
    m_longPress.stop();
    if (m_longPressMenu) {
        m_longPressMenu = false;
        return;
    }
    if (n >= 1 && n <= m_services.slots.usedCount())
        Q_EMIT editorRequested(n);
}

SlotAt MainWindow::slotAt() const
{
    // Hands out references into the slot table, so no slot is copied and a later call sees its
    // current contents.
    return [&slots = m_services.slots](int n) -> const capture::ClipSlot& { return slots.slot(n); };
}

void MainWindow::moveCursor(CursorMove move)
{
    m_slotButtons.move(move, slotAt());
    applyColours();
}

// The keys share this check, so on an empty slot Return, Insert and Delete do nothing.
void MainWindow::actOnCursorSlot(void (MainWindow::*action)(int))
{
    const int n = m_slotButtons.slotUnderCursor();
    if (isFilled(m_services.slots.slot(n)))
        (this->*action)(n);
}

// Goes by the stored setting, not by the tick, which Qt has already flipped when this runs. If
// writing the entry fails, the setting becomes false and the tick is taken off again.
void MainWindow::toggleAutostart()
{
    platform::AutostartEntry& entry = *m_services.platform.autostart;
    if (m_services.state.settings.autostart)
        entry.remove();
    else
        entry.write(m_services.state.program.file);
    // The tick shows what is there now, also when the change failed.
    m_services.state.settings.autostart = entry.programPath().has_value();
    m_startup->setChecked(m_services.state.settings.autostart);
}

// The order counts: the setting and the active language change first, as setLanguage() reads them,
// and listeners hear of it when this window is already translated. The options are saved last.
void MainWindow::chooseLanguage(app::Language language)
{
    m_services.state.settings.language = language;
    useLanguage(language);
    setLanguage();
    Q_EMIT languageChosen();
    m_services.session.saveOptions();
}

void MainWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        setLanguage();
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // Keeps the stored place up to date for moves by the user and by code alike, so the
    // constructor can start from it.
    m_services.state.placement.mainWindow = pos();
}

} // namespace veltrane::ui
