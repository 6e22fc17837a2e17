// The one program file: the clipboard manager and its helper processes, chosen by the first
// argument.

#include "ClipboardManager.h"
#include "app/Restart.h"
#include "app/Session.h"
#include "app/StartMode.h"
#include "app/TerminationSignals.h"
#include "files/CopyHelper.h"
#include "history/HistoryQueries.h"
#include "platform/Platform.h"
#include "rename/window/Renamer.h"
#include "ui/common/DragState.h"
#include "ui/common/FocusGroup.h"
#include "ui/common/QtFolderPicker.h"
#include "ui/editor/EditorDialogs.h"
#include "ui/editor/EditorTexts.h"
#include "ui/editor/EditorWindow.h"
#include "ui/history/HistoryBrowser.h"
#include "ui/hotkeys/HotkeyActions.h"
#include "ui/main/MainWindow.h"
#include "ui/notify/PopupWindow.h"
#include "ui/options/OptionsDialog.h"
#include "ui/options/OptionsMessages.h"
#include "update/PeriodicCheck.h"
#include "update/Signature.h"
#include "update/UpdateServer.h"
#include "update/UpdateService.h"
#include "update/window/AboutWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QStringList>
#include <QSystemTrayIcon>

#include <chrono>
#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;
using veltrane::app::StartMode;

namespace {

QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// The key that a new program file's signature must match. VELTRANE_UPDATE_PUBLIC_KEY (64 hex
// digits) replaces the built-in one, so that tests can sign their own releases; whoever sets a
// process's environment controls that process anyway.
veltrane::update::PublicKey updatePublicKey()
{
    const QString hex = qEnvironmentVariable("VELTRANE_UPDATE_PUBLIC_KEY");
    return veltrane::update::publicKeyFromHex(hex).value_or(veltrane::update::builtInPublicKey());
}

// The first periodic update check comes a minute after the start; the end-to-end tests bring it
// forward with VELTRANE_UPDATE_FIRST_CHECK_MS.
std::chrono::milliseconds firstUpdateCheckDelay()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("VELTRANE_UPDATE_FIRST_CHECK_MS", &ok);
    return ok && ms >= 0 ? std::chrono::milliseconds(ms) : veltrane::update::FirstCheckDelay;
}

int runClipboardManager(int argc, char** argv, StartMode mode)
{
    QApplication app(argc, argv);
    auto platform = veltrane::platform::createPlatform();
    veltrane::app::Session session(*platform, mode, QCoreApplication::applicationFilePath());
    // A second start ends here, before it has shown anything.
    if (!session.claimInstance())
        return 0;

    // From here on a termination request ends the program in the orderly way.
    veltrane::app::TerminationSignals signals;
    QObject::connect(&signals, &veltrane::app::TerminationSignals::received, &app,
                     &QCoreApplication::quit);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationDisplayName(u"Veltrane v1.8"_s);
    session.start();
    veltrane::ClipboardManager manager(*platform, session);
    veltrane::ui::DragState drag;
    veltrane::ui::FocusGroup focus;
    veltrane::ui::MainWindow mainWindow({session.state(), session, manager.slots(),
                                         manager.capture(), *platform, drag, focus,
                                         QSystemTrayIcon::isSystemTrayAvailable()});
    // The main window alone has no editor.
    veltrane::ui::QtFolderPicker folderPicker(
        veltrane::ui::editor::FolderTitle.in(session.state().settings.language));
    veltrane::ui::editor::QtEditorDialogs editorDialogs;
    std::optional<veltrane::ui::editor::EditorWindow> editor;
    if (mode == StartMode::Normal) {
        editor.emplace(veltrane::ui::editor::EditorServices{
            session.state(), manager.slots(), manager.editorLink(), *platform, folderPicker, drag,
            focus, editorDialogs});
        QObject::connect(&mainWindow, &veltrane::ui::MainWindow::editorRequested, &*editor,
                         [&editor](int n) {
                             if (n < 0)
                                 editor->openClipboard();
                             else
                                 editor->openSlot(n);
                         });
        QObject::connect(&mainWindow, &veltrane::ui::MainWindow::languageChosen, &*editor,
                         &veltrane::ui::editor::EditorWindow::setLanguage);
    }
    std::optional<veltrane::history::HistoryQueries> historyQueries;
    std::optional<veltrane::ui::browser::HistoryBrowser> historyBrowser;
    if (mode == StartMode::Normal) {
        historyQueries.emplace(session.state().dataFile(u"history"_s));
        historyBrowser.emplace(veltrane::ui::browser::HistoryBrowserServices{
            session.state(), manager.history(), *historyQueries, *platform->clipboard, drag,
            *platform->desktop});
        QObject::connect(&mainWindow, &veltrane::ui::MainWindow::historyRequested, &*historyBrowser,
                         &veltrane::ui::browser::HistoryBrowser::open);
        mainWindow.setHistoryAvailable(true);
    }
    // The popup announces captures; the options dialog owns the global hotkeys.
    std::optional<veltrane::ui::notify::PopupWindow> popup;
    veltrane::ui::options::QtOptionsMessages optionsMessages;
    std::optional<veltrane::ui::options::OptionsDialog> options;
    std::optional<veltrane::ui::HotkeyActions> hotkeyActions;
    if (mode == StartMode::Normal) {
        popup.emplace(
            veltrane::ui::notify::PopupServices{session.state(), *platform->desktop, drag});
        QObject::connect(&manager.capture(), &veltrane::capture::CapturePipeline::changeNoticed,
                         &*popup, &veltrane::ui::notify::PopupWindow::noticeClipboardChange);
        QObject::connect(&manager.capture(), &veltrane::capture::CapturePipeline::popupRequested,
                         &*popup, &veltrane::ui::notify::PopupWindow::showPopup);

        hotkeyActions.emplace(veltrane::ui::HotkeyActionServices{
            session.state(), *platform->clipboard, manager.capture(), mainWindow,
            [&] { popup->showPopup(veltrane::capture::readPopupContent(*platform->clipboard)); }});
        QObject::connect(platform->hotkeys.get(), &veltrane::platform::GlobalHotkeys::activated,
                         &*hotkeyActions, &veltrane::ui::HotkeyActions::run);
        options.emplace(veltrane::ui::options::OptionsServices{
            session, *platform, *platform->hotkeys, &manager.history(), folderPicker, drag,
            optionsMessages});
        QObject::connect(&mainWindow, &veltrane::ui::MainWindow::optionsRequested, &*options,
                         &veltrane::ui::options::OptionsDialog::open);
        QObject::connect(&*options, &veltrane::ui::options::OptionsDialog::languageApplied,
                         &mainWindow, &veltrane::ui::MainWindow::setLanguage);
        QObject::connect(&*options, &veltrane::ui::options::OptionsDialog::languageApplied,
                         &*editor, &veltrane::ui::editor::EditorWindow::setLanguage);
        QObject::connect(&*options, &veltrane::ui::options::OptionsDialog::settingsApplied,
                         &mainWindow, &veltrane::ui::MainWindow::applyOptions);
        mainWindow.setOptionsAvailable(true);
    }
    // The About window and the update checks.
    QNetworkAccessManager network;
    std::optional<veltrane::update::UpdateService> updates;
    std::optional<veltrane::update::AboutWindow> about;
    std::optional<veltrane::update::PeriodicCheck> periodicCheck;
    if (mode == StartMode::Normal) {
        updates.emplace(veltrane::update::UpdateServices{session.state(), network,
                                                         *platform->launcher, updatePublicKey()},
                        veltrane::update::readUpdateServer(session.state().dataFile(u"option"_s)));
        about.emplace(
            veltrane::update::AboutServices{session.state(), *updates, drag, *platform->desktop});
        periodicCheck.emplace(session.state(), *updates, firstUpdateCheckDelay());
        QObject::connect(&mainWindow, &veltrane::ui::MainWindow::aboutRequested, &*about,
                         &veltrane::update::AboutWindow::open);
        QObject::connect(
            &*updates, &veltrane::update::UpdateService::statusChanged, &mainWindow,
            [&] { mainWindow.setNewVersionShown(session.state().newVersionAvailable); });
        // The started copy swaps the new version in once this program has ended.
        QObject::connect(&*updates, &veltrane::update::UpdateService::handedOver, &app,
                         &QCoreApplication::quit, Qt::QueuedConnection);
        mainWindow.setAboutAvailable(true);
    }
    manager.start();
    const int exitCode = QApplication::exec();
    session.saveOptions();
    return exitCode;
}

// The copy helper shows a progress window and error messages of its own.
int runCopyHelper(int argc, char** argv, const QStringList& arguments)
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(u"Veltrane v1.8"_s);
    auto platform = veltrane::platform::createPlatform();
    const veltrane::app::Session session(*platform, StartMode::CopyHelper,
                                         QCoreApplication::applicationFilePath());
    return veltrane::files::runCopyHelper(arguments, session.savedLanguage(),
                                          platform->memoryTrimmer.get());
}

int runRenamer(int argc, char** argv, const QStringList& arguments)
{
    QApplication app(argc, argv);
    auto platform = veltrane::platform::createPlatform();
    const veltrane::app::Session session(*platform, StartMode::Renamer,
                                         QCoreApplication::applicationFilePath());
    return veltrane::rename::runRenamer(arguments, session.savedLanguage(), *platform);
}

int runHelper(int argc, char** argv, StartMode mode, const QStringList& arguments)
{
    QCoreApplication app(argc, argv);
    auto platform = veltrane::platform::createPlatform();
    const auto self = veltrane::app::ProgramPaths::of(QCoreApplication::applicationFilePath());
    switch (mode) {
    case StartMode::Reboot:
        return veltrane::app::runReboot(*platform, self);
    case StartMode::Update:
        return veltrane::app::UpdateInstaller(*platform, self, {}).install(arguments.value(1));
    default:
        std::fputs("veltrane: this build has no window for this command\n", stderr);
        return 2;
    }
}

} // namespace

int main(int argc, char** argv)
{
    const QStringList arguments = argumentsOf(argc, argv);
    const StartMode mode = veltrane::app::startModeFor(arguments);
    if (mode == StartMode::Normal || mode == StartMode::MainWindowOnly)
        return runClipboardManager(argc, argv, mode);
    if (mode == StartMode::CopyHelper)
        return runCopyHelper(argc, argv, arguments);
    if (mode == StartMode::Renamer)
        return runRenamer(argc, argv, arguments);
    return runHelper(argc, argv, mode, arguments);
}
