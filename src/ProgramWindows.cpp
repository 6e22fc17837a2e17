/*
 * Connects the main window's requests, the clipboard's changes, the hotkeys and the update service
 * to the windows that answer them. The constructor makes the main window, and wireNormalStart adds
 * the rest in a normal start. The other windows sit in CreatedOnUse members: get() calls the
 * matching create method on first use, while ifCreated() lets a handler skip a window nobody has
 * opened. The create methods pass on the same state, manager and drag objects, so the windows work
 * on shared data. Members are destroyed in reverse order of declaration, so what a window refers
 * to has to be declared before it.
 */
#include "ProgramWindows.h"

#include "ClipboardManager.h"
#include "app/Session.h"
#include "app/StartMode.h"
#include "history/HistoryWorker.h"
#include "platform/Platform.h"
#include "ui/editor/EditorTexts.h"
#include "ui/notify/PopupRules.h"
#include "ui/options/HotkeyRegistration.h"
#include "update/UpdateServer.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace veltrane {

ProgramWindows::ProgramWindows(platform::Platform& platform, app::Session& session,
                               ClipboardManager& manager, app::StartMode mode,
                               const UpdateCheckSetup& updates)
    : m_platform(platform), m_session(session), m_manager(manager),
      m_folderPicker(ui::editor::FolderTitle.text()),
      m_mainWindow(
          {session.state(), session, manager.slots(), manager.capture(), platform, m_drag, m_focus})
{
    // The main window alone has no other window.
    if (mode == app::StartMode::Normal)
        wireNormalStart(updates);
}

// The lazily built windows go first, while what they use is still there.
ProgramWindows::~ProgramWindows() = default;

// Runs once, from the constructor. Most connections use the main window as their context object
// and end with it. The steps that fill the optional members have an order: each is emplaced before
// the connection or object that dereferences it.
void ProgramWindows::wireNormalStart(const UpdateCheckSetup& updates)
{
    app::AppState& state = m_session.state();
    using ui::MainWindow;
    QObject::connect(&m_mainWindow, &MainWindow::editorRequested, &m_mainWindow,
                     [this](int n) { openEditor(n); });
    QObject::connect(&m_mainWindow, &MainWindow::languageChosen, &m_mainWindow,
                     [this] { editorFollowsLanguage(); });
    QObject::connect(&m_mainWindow, &MainWindow::historyRequested, &m_mainWindow,
                     [this] { m_historyBrowser.get().open(); });
    QObject::connect(&m_mainWindow, &MainWindow::optionsRequested, &m_mainWindow,
                     [this] { m_options.get().open(); });
    QObject::connect(&m_mainWindow, &MainWindow::aboutRequested, &m_mainWindow,
                     [this] { m_about.get().open(); });
    // Before a move of the data folder the browser's reading connections close, so that the
    // history's writer closes last and leaves one database file to move.
    QObject::connect(&m_manager.history(), &history::HistoryWorker::closing, &m_mainWindow, [this] {
        // ifCreated(), not get(): otherwise closing the history would open new reading connections
        // just to close them.
        if (auto* queries = m_historyQueries.ifCreated())
            queries->close();
    });
    // Set here because this start alone connects the requests above; in a main-window-only start
    // nothing would answer them.
    m_mainWindow.setHistoryAvailable(true);
    m_mainWindow.setOptionsAvailable(true);
    m_mainWindow.setAboutAvailable(true);

    // The popup is made for the first content it shows; before that, nothing is on the screen
    // for a change to keep there.
    QObject::connect(&m_manager.capture(), &capture::CapturePipeline::clipboardSeen, &m_mainWindow,
                     [this](const capture::ClipboardSeen& seen) {
                         // Once the popup exists it is told of each change seen, so that it can
                         // follow the clipboard. Until then popsUpFor decides from the change and
                         // the settings whether it gets built at all.
                         if (m_popup.ifCreated() ||
                             ui::notify::popsUpFor(seen, m_session.state().settings))
                             m_popup.get().followClipboard(seen);
                     });

    // The hotkeys work from the start; the options dialog takes them over once it is built.
    ui::options::registerHotkeys(
        *m_platform.hotkeys, ui::options::savedHotkeys(ui::options::optionFileOf(state.settings)));
    // Has to be filled before the connection below takes its address; until then hotkeyActions()
    // returns null.
    m_hotkeyActions.emplace(ui::HotkeyActionServices{
        state, *m_platform.clipboard, m_manager.capture(), m_mainWindow, [this] {
            // The popup is requested in the callback, so it is built and shown only when the
            // content has been read.
            capture::readPopupContent(
                *m_platform.clipboard, &m_mainWindow,
                [this](const capture::PopupContent& content) { m_popup.get().showPopup(content); });
        }});
    QObject::connect(m_platform.hotkeys.get(), &platform::GlobalHotkeys::activated,
                     &*m_hotkeyActions, &ui::HotkeyActions::run);

    // Comes before the periodic check, which holds a reference to this service, and before any
    // About window, which gets one too.
    m_updates.emplace(update::UpdateServices{state, *m_platform.launcher, updates.publicKey},
                      update::readUpdateServer(state.dataFile(u"option"_s)));
    m_periodicCheck.emplace(state, *m_updates, updates.firstCheckDelay);
    // The signal only says that something changed; the flag itself is read from the shared state.
    QObject::connect(&*m_updates, &update::UpdateService::statusChanged, &m_mainWindow, [this] {
        m_mainWindow.setNewVersionShown(m_session.state().newVersionAvailable);
    });
    // The started copy swaps the new version in once this program has ended.
    QObject::connect(&*m_updates, &update::UpdateService::handedOver, QCoreApplication::instance(),
                     &QCoreApplication::quit, Qt::QueuedConnection);
}

void ProgramWindows::openEditor(int n)
{
    ui::editor::EditorWindow& editor = m_editor.get();
    // A negative number stands for the clipboard itself: -1 opens its content, 3 opens slot 3.
    if (n < 0)
        editor.openClipboard();
    else
        editor.openSlot(n);
}

// An editor built later takes the language then.
void ProgramWindows::editorFollowsLanguage()
{
    if (auto* editor = m_editor.ifCreated())
        editor->setLanguage();
}

std::unique_ptr<ui::editor::EditorWindow> ProgramWindows::createEditor()
{
    // The drag and focus objects are the ones the main window was given, and the edited-slot
    // tracker belongs to the manager, so it outlives this window.
    return std::make_unique<ui::editor::EditorWindow>(
        ui::editor::EditorServices{m_session.state(), m_manager.slots(), m_manager.editedSlot(),
                                   m_platform, m_folderPicker, m_drag, m_focus, m_editorDialogs});
}

std::unique_ptr<history::HistoryQueries> ProgramWindows::createHistoryQueries()
{
    // Names the same "history" file in the data folder that the manager's HistoryWorker writes.
    // These are separate connections for reading, which is why they are closed when the worker
    // announces its closing.
    return std::make_unique<history::HistoryQueries>(m_session.state().dataFile(u"history"_s));
}

std::unique_ptr<ui::browser::HistoryBrowser> ProgramWindows::createHistoryBrowser()
{
    // Taking the queries with get() creates them together with the browser. They are declared
    // before the browser and so are destroyed after it.
    return std::make_unique<ui::browser::HistoryBrowser>(ui::browser::HistoryBrowserServices{
        m_session.state(), m_manager.history(), m_historyQueries.get(), *m_platform.clipboard,
        m_drag, *m_platform.desktop});
}

std::unique_ptr<ui::notify::PopupWindow> ProgramWindows::createPopup()
{
    return std::make_unique<ui::notify::PopupWindow>(
        ui::notify::PopupServices{m_session.state(), *m_platform.desktop, m_drag});
}

std::unique_ptr<ui::options::OptionsDialog> ProgramWindows::createOptions()
{
    // The history worker goes in as a pointer, unlike the other services, which are passed as
    // objects.
    auto options = std::make_unique<ui::options::OptionsDialog>(ui::options::OptionsServices{
        m_session, m_platform, *m_platform.hotkeys, &m_manager.history(), m_folderPicker, m_drag,
        m_optionsMessages});
    using ui::options::OptionsDialog;
    // A language applied in the dialog has to reach two windows: the main window through this
    // connection and an already built editor through the next. One chosen in the main window needs
    // just the editor's update, wired in wireNormalStart.
    QObject::connect(options.get(), &OptionsDialog::languageApplied, &m_mainWindow,
                     &ui::MainWindow::setLanguage);
    QObject::connect(options.get(), &OptionsDialog::languageApplied, &m_mainWindow,
                     [this] { editorFollowsLanguage(); });
    QObject::connect(options.get(), &OptionsDialog::settingsApplied, &m_mainWindow,
                     &ui::MainWindow::applyOptions);
    return options;
}

std::unique_ptr<ui::about::AboutWindow> ProgramWindows::createAbout()
{
    // Dereferences m_updates, which is empty in a main-window-only start. That holds because the
    // one request leading here is connected in wireNormalStart, which also fills it.
    return std::make_unique<ui::about::AboutWindow>(
        ui::about::AboutServices{m_session.state(), *m_updates, m_drag, *m_platform.desktop});
}

} // namespace veltrane
