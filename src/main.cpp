// The one program file: the clipboard manager and its helper processes, chosen by the first
// argument.

#include "ClipboardManager.h"
#include "ProgramWindows.h"
#include "app/ActionNames.h"
#include "app/Restart.h"
#include "app/Session.h"
#include "app/StartMode.h"
#include "app/TerminationSignals.h"
#include "app/Version.h"
#include "control/ActionCommand.h"
#include "control/ClipboardCommands.h"
#include "control/CommandLine.h"
#include "control/ControlClient.h"
#include "control/ControlServer.h"
#include "platform/PeerCredentials.h"
#include "platform/Platform.h"
#include "ui/common/Translation.h"
#include "ui/progress/CopyHelper.h"
#include "ui/rename/Renamer.h"
#include "update/Installer.h"
#include "update/Signature.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <memory>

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

// The first periodic update check comes a minute after the start; the end-to-end tests bring it
// forward with VELTRANE_UPDATE_FIRST_CHECK_MS.
std::chrono::milliseconds firstUpdateCheckDelay()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("VELTRANE_UPDATE_FIRST_CHECK_MS", &ok);
    return ok && ms >= 0 ? std::chrono::milliseconds(ms) : veltrane::update::FirstCheckDelay;
}

QString controlSocketPath()
{
    return veltrane::control::controlSocketPath(veltrane::platform::sessionRuntimeFolder());
}

// The channel by which the command line reaches this instance: `veltrane action NAME`, bound to a
// key by the desktop, runs a hotkey action here; `veltrane list`, `get`, `search` and the others
// read and use the slots and the history. The program works on without it.
std::unique_ptr<veltrane::control::ControlServer>
takeCommands(veltrane::ui::HotkeyActions& actions, veltrane::platform::Platform& platform,
             veltrane::ClipboardManager& manager)
{
    veltrane::control::CommandTable commands;
    commands.add(veltrane::control::ActionCommandWord,
                 veltrane::control::actionCommand([&actions](int id) { actions.run(id); }));
    veltrane::control::addClipboardCommands(
        commands, {manager.slots(), manager.capture(), *platform.clipboard, manager.history()});
    auto server = std::make_unique<veltrane::control::ControlServer>(
        std::move(commands), veltrane::platform::createPeerCredentials());
    server->listen(controlSocketPath());
    return server;
}

int runClipboardManager(int argc, char** argv, StartMode mode)
{
    QApplication app(argc, argv);
    auto platform = veltrane::platform::createPlatform(veltrane::app::hotkeyDescriptions());
    veltrane::app::Session session(*platform, mode, QCoreApplication::applicationFilePath());
    // A second start ends here, before it has shown anything.
    if (!session.claimInstance())
        return 0;

    // From here on a termination request ends the program in the orderly way.
    veltrane::app::TerminationSignals signals;
    QObject::connect(&signals, &veltrane::app::TerminationSignals::received, &app,
                     &QCoreApplication::quit);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationDisplayName(QString::fromUtf16(veltrane::app::ProgramTitle));
    session.start();
    veltrane::ui::useLanguage(session.state().settings.language);
    veltrane::ClipboardManager manager(*platform, session);
    veltrane::ProgramWindows windows(
        *platform, session, manager, mode,
        {veltrane::update::releasePublicKey(), firstUpdateCheckDelay()});
    // A main-window-only start has no hotkey actions, nor takes commands.
    std::unique_ptr<veltrane::control::ControlServer> commands;
    if (veltrane::ui::HotkeyActions* actions = windows.hotkeyActions())
        commands = takeCommands(*actions, *platform, manager);
    manager.start();
    // Building the windows freed more heap than it keeps (rendered pictures, font set-up); it goes
    // back to the system before the program settles in the tray.
    platform->memoryTrimmer->trim();
    const int exitCode = QApplication::exec();
    session.saveOptions();
    return exitCode;
}

// The copy helper shows a progress window and error messages of its own.
int runCopyHelper(int argc, char** argv, const QStringList& arguments)
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QString::fromUtf16(veltrane::app::ProgramTitle));
    auto platform = veltrane::platform::createPlatform();
    const veltrane::app::Session session(*platform, StartMode::CopyHelper,
                                         QCoreApplication::applicationFilePath());
    veltrane::ui::useLanguage(session.savedLanguage());
    return veltrane::ui::progress::runCopyHelper(arguments, platform->memoryTrimmer.get());
}

int runRenamer(int argc, char** argv, const QStringList& arguments)
{
    QApplication app(argc, argv);
    auto platform = veltrane::platform::createPlatform();
    const veltrane::app::Session session(*platform, StartMode::Renamer,
                                         QCoreApplication::applicationFilePath());
    veltrane::ui::useLanguage(session.savedLanguage());
    return veltrane::ui::renamer::runRenamer(arguments, *platform);
}

// A command of the command line only asks the running instance: it needs no window system, and it
// never takes the instance lock or starts a clipboard manager of its own.
int runCommandLine(int argc, char** argv, const QStringList& arguments)
{
    const QCoreApplication app(argc, argv);
    QFile in;
    QFile out;
    QFile err;
    in.open(stdin, QIODevice::ReadOnly | QIODevice::Unbuffered);
    out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered);
    err.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
    const veltrane::control::ControlClient client(controlSocketPath(), std::chrono::seconds(5));
    return veltrane::control::runCommandLine(arguments, client, in, out, err);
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
        return veltrane::update::UpdateInstaller(*platform, self,
                                                 veltrane::update::releasePublicKey(), {})
            .install(arguments.mid(1));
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
    veltrane::platform::chooseWindowSystem();
    if (mode == StartMode::Normal || mode == StartMode::MainWindowOnly)
        return runClipboardManager(argc, argv, mode);
    if (mode == StartMode::CopyHelper)
        return runCopyHelper(argc, argv, arguments);
    if (mode == StartMode::Renamer)
        return runRenamer(argc, argv, arguments);
    if (mode == StartMode::Command)
        return runCommandLine(argc, argv, arguments);
    return runHelper(argc, argv, mode, arguments);
}
