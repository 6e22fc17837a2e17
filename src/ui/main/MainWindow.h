#pragma once

#include "app/Language.h"
#include "ui/main/SlotButtons.h"
#include "ui/main/Toolbar.h"

#include <QTimer>
#include <QWidget>

#include <array>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QSystemTrayIcon;

namespace veltrane::app {
struct AppState;
class Session;
} // namespace veltrane::app
namespace veltrane::capture {
class CapturePipeline;
class SlotTable;
} // namespace veltrane::capture
namespace veltrane::platform {
struct Platform;
}

namespace veltrane::ui {

class BorderlessWindow;
class DragState;
class FocusGroup;
class GlowButton;
class PictureButton;

// What the main window works with.
struct MainWindowServices {
    app::AppState& state;
    app::Session& session;
    capture::SlotTable& slots;
    capture::CapturePipeline& capture;
    platform::Platform& platform;
    DragState& drag;
    // The windows that keep the main window up while one of them has the focus.
    FocusGroup& focus;
};

// The popup the user calls up to reuse a slot: twelve slot buttons, a toolbar, the pin, and the
// tray icon with its menu. It stays hidden most of the time and hides itself again when the
// program loses the focus, unless it is pinned.
class MainWindow final : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize Size{440, 409};

    explicit MainWindow(MainWindowServices services);
    ~MainWindow() override;

    // Brings the window up inside the work area and to the foreground.
    void showWindow();
    // A left click on slot `n`: its snapshot goes back on the clipboard.
    void restoreSlot(int n);
    // A middle click on slot `n`: the slot and its files go, the newer slots close the gap.
    void removeSlot(int n);
    // The hide button: hides, unpins, and takes the cursor colours off the buttons.
    void hideByButton();
    // Esc: as the hide button, but the cursor colours stay.
    void hideByEscape();
    void setPinned(bool pinned);
    // The history button and menu item open the history browser.
    void setHistoryAvailable(bool available);
    // The menu's "Options..." opens the options dialog.
    void setOptionsAvailable(bool available);
    // The menu's "About" and the new-version label open the About window.
    void setAboutAvailable(bool available);
    // The new-version label shows while the update server names a new version.
    void setNewVersionShown(bool shown);
    QLabel& newVersionLabel() const { return *m_newVersion; }
    bool isPinned() const { return m_pinned; }

    void toggleTracking();
    // Empties the clipboard; the toolbar buttons that follow its content go.
    void clearClipboard();
    // Takes up changed options: language, tooltips and opacity.
    void applyOptions();
    // Applies the interface language to every text of the window and rebuilds the slot buttons.
    void setLanguage();
    void repaintSlotButtons();

    const SlotButtons& slotButtons() const { return m_slotButtons; }
    const ToolbarState& toolbar() const { return m_toolbar; }
    GlowButton& slotButton(int n) const;
    QMenu& trayMenu() const { return *m_menu; }
    QSystemTrayIcon* trayIcon() const { return m_tray; }
    PictureButton& addButton() const { return *m_add; }
    PictureButton& trackingButton() const { return *m_tracking; }
    PictureButton& historyButton() const { return *m_history; }

Q_SIGNALS:
    // The slot editor is to open on slot `n` (right button), or on the clipboard (n = -1).
    void editorRequested(int n);
    // The user chose the interface language from the menu.
    void languageChosen();
    // The history button or menu item.
    void historyRequested();
    // The menu item "Options...".
    void optionsRequested();
    // The menu item "About" or a click on the new-version label.
    void aboutRequested();

protected:
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSlotButtons();
    void buildToolbar();
    void buildTrayMenu();
    void setToolbar(const ToolbarState& toolbar);
    void applyToolbarState();
    void applyColours();
    void applyOpacity(bool active);
    void onFocusWindowChanged();
    void startLongPress(int n);
    void onLongPressDue();
    void finishRightPress(int n);
    void moveCursor(CursorMove move);
    SlotAt slotAt() const;
    void actOnCursorSlot(void (MainWindow::*action)(int));
    void toggleAutostart();
    void chooseLanguage(app::Language language);
    void hideWindow(bool unpaintCursor);
    // The tray icon, from which a hidden window comes back, exists while the desktop has a tray.
    bool hasTray() const;
    void showTrayIcon();
    void stayWithoutTray();
    void followTray(bool available);

    MainWindowServices m_services;
    BorderlessWindow* m_frame;
    SlotButtons m_slotButtons;
    std::array<GlowButton*, 12> m_buttons{};
    PictureButton* m_menuButton = nullptr;
    PictureButton* m_clear = nullptr;
    PictureButton* m_showClipboard = nullptr;
    PictureButton* m_tracking = nullptr;
    PictureButton* m_add = nullptr;
    PictureButton* m_history = nullptr;
    PictureButton* m_pin = nullptr;
    QLabel* m_newVersion = nullptr;
    QMenu* m_menu = nullptr;
    QMenu* m_languageMenu = nullptr;
    QAction* m_startup = nullptr;
    // One item a language, in the order of ui::InterfaceLanguages.
    QList<QAction*> m_languageItems;
    QAction* m_options = nullptr;
    QAction* m_historyItem = nullptr;
    QAction* m_about = nullptr;
    QAction* m_exit = nullptr;
    QSystemTrayIcon* m_tray = nullptr;
    QTimer m_longPress;
    int m_longPressSlot = 0;
    bool m_longPressMenu = false;
    bool m_pinned = false;
    ToolbarState m_toolbar;
    bool m_newVersionShown = false;
};

} // namespace veltrane::ui
