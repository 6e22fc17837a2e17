#pragma once

#include "history/HistoryQueries.h"
#include "ui/about/AboutWindow.h"
#include "ui/common/CreatedOnUse.h"
#include "ui/common/DragState.h"
#include "ui/common/FocusGroup.h"
#include "ui/common/QtFolderPicker.h"
#include "ui/editor/EditorDialogs.h"
#include "ui/editor/EditorWindow.h"
#include "ui/history/HistoryBrowser.h"
#include "ui/hotkeys/HotkeyActions.h"
#include "ui/main/MainWindow.h"
#include "ui/notify/PopupWindow.h"
#include "ui/options/OptionsDialog.h"
#include "ui/options/OptionsMessages.h"
#include "update/PeriodicCheck.h"
#include "update/Signature.h"
#include "update/UpdateService.h"

#include <chrono>
#include <memory>
#include <optional>

namespace veltrane::app {
class Session;
enum class StartMode;
} // namespace veltrane::app
namespace veltrane::platform {
struct Platform;
}

namespace veltrane {

class ClipboardManager;

// How the update checks of a normal start are set up.
struct UpdateCheckSetup {
    update::PublicKey publicKey;
    std::chrono::milliseconds firstCheckDelay;
};

// The windows of a running clipboard manager and the wiring between them. The main window and its
// tray icon are there from the start, and so are the global hotkeys and the update checks; the
// editor, the history browser, the popup, the options dialog and the About window are built the
// first time they are asked for. A main-window-only start has the main window alone.
class ProgramWindows {
public:
    ProgramWindows(platform::Platform& platform, app::Session& session, ClipboardManager& manager,
                   app::StartMode mode, const UpdateCheckSetup& updates);
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    ui::MainWindow& mainWindow() { return m_mainWindow; }
    // What the global hotkeys run, for the other ways of asking for it; none in a
    // main-window-only start.
    ui::HotkeyActions* hotkeyActions() { return m_hotkeyActions ? &*m_hotkeyActions : nullptr; }

private:
    void wireNormalStart(const UpdateCheckSetup& updates);
    void openEditor(int n);
    void editorFollowsLanguage();

    std::unique_ptr<ui::editor::EditorWindow> createEditor();
    std::unique_ptr<history::HistoryQueries> createHistoryQueries();
    std::unique_ptr<ui::browser::HistoryBrowser> createHistoryBrowser();
    std::unique_ptr<ui::notify::PopupWindow> createPopup();
    std::unique_ptr<ui::options::OptionsDialog> createOptions();
    std::unique_ptr<ui::about::AboutWindow> createAbout();

    platform::Platform& m_platform;
    app::Session& m_session;
    ClipboardManager& m_manager;
    ui::DragState m_drag;
    ui::FocusGroup m_focus;
    ui::QtFolderPicker m_folderPicker;
    ui::editor::QtEditorDialogs m_editorDialogs;
    ui::options::QtOptionsMessages m_optionsMessages;
    std::optional<update::UpdateService> m_updates;
    ui::MainWindow m_mainWindow;
    std::optional<ui::HotkeyActions> m_hotkeyActions;
    std::optional<update::PeriodicCheck> m_periodicCheck;

    ui::CreatedOnUse<ui::editor::EditorWindow> m_editor{[this] { return createEditor(); }};
    ui::CreatedOnUse<history::HistoryQueries> m_historyQueries{
        [this] { return createHistoryQueries(); }};
    ui::CreatedOnUse<ui::browser::HistoryBrowser> m_historyBrowser{
        [this] { return createHistoryBrowser(); }};
    ui::CreatedOnUse<ui::notify::PopupWindow> m_popup{[this] { return createPopup(); }};
    ui::CreatedOnUse<ui::options::OptionsDialog> m_options{[this] { return createOptions(); }};
    ui::CreatedOnUse<ui::about::AboutWindow> m_about{[this] { return createAbout(); }};
};

} // namespace veltrane
