/*
 * Runs a headless sway compositor with XWayland and a foot terminal, which the tests share through
 * instance(). SetUp works in a fixed order, because each step needs the one before: files and
 * configuration, sway, its sockets, the X display, then foot. environment() reflects what has been
 * found so far, so its result is complete only once the X display is known. Commands pass through
 * asSessionUser, which gives up root where the tests have it. Questions about windows are answered
 * by fetching sway's tree with swaymsg and searching it.
 */
#include "WaylandSession.h"

#include "harness/Files.h"
#include "harness/Wait.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <functional>

namespace veltrane::e2e {
namespace {

using namespace Qt::StringLiterals;

// Set by the constructor and cleared by the destructor, without owning the session; instance()
// gives null when there is none.
WaylandSession* current = nullptr;

bool runsAsRoot()
{
    return ::geteuid() == 0;
}

// Whether any window in a tree of sway's is as `wanted` says.
bool anyWindow(const QJsonObject& node, const std::function<bool(const QJsonObject&)>& wanted)
{
    // Outputs, workspaces and containers are nodes too and are also tested, so the predicate has
    // to check something that only the wanted window has.
    if (wanted(node))
        return true;
    // sway lists floating windows apart from tiled ones, so both lists are searched. A missing
    // list reads as an empty array.
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue& child : node[QLatin1String(children)].toArray()) {
            if (anyWindow(child.toObject(), wanted))
                return true;
        }
    }
    return false;
}

} // namespace

WaylandSession::WaylandSession(QString veltraneBinary, QString ownerTool)
    : m_veltraneBinary(std::move(veltraneBinary)), m_ownerTool(std::move(ownerTool))
{
    current = this;
}

WaylandSession::~WaylandSession()
{
    current = nullptr;
}

WaylandSession* WaylandSession::instance()
{
    return current;
}

// An ordinary user gets the command unchanged. For root, foot with /bin/sh becomes "setpriv
// --reuid=N --regid=N --clear-groups --pdeathsig KILL -- foot /bin/sh". The death signal is asked
// for here because the kernel drops an earlier setting when the user changes. setpriv then
// executes the program in its own process, so the pid stays the same.
std::pair<QString, QStringList> WaylandSession::asSessionUser(const QString& program,
                                                              const QStringList& arguments) const
{
    if (!runsAsRoot())
        return {program, arguments};
    const QString id = QString::number(SessionUser);
    return {u"setpriv"_s, QStringList{u"--reuid="_s + id, u"--regid="_s + id, u"--clear-groups"_s,
                                      u"--pdeathsig"_s, u"KILL"_s, u"--"_s, program} +
                              arguments};
}

// Takes a single file as well as a whole tree; for a file the iterator finds nothing more.
bool WaylandSession::handOver(const QString& path) const
{
    if (!runsAsRoot())
        return true;
    bool handed = ::chown(QFile::encodeName(path).constData(), SessionUser, SessionUser) == 0;
    QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QByteArray name = QFile::encodeName(it.next());
        // lchown changes a symbolic link itself and not its target. It stands before "&& handed"
        // so that the remaining entries are still handed over after one has failed.
        handed = ::lchown(name.constData(), SessionUser, SessionUser) == 0 && handed;
    }
    return handed;
}

// Built from nothing, so that only PATH comes from the environment of the test run.
QProcessEnvironment WaylandSession::environment() const
{
    QProcessEnvironment environment;
    environment.insert(u"PATH"_s, qEnvironmentVariable("PATH", u"/usr/local/bin:/usr/bin:/bin"_s));
    environment.insert(u"LANG"_s, u"C.UTF-8"_s);
    environment.insert(u"HOME"_s, m_root.filePath(u"home"_s));
    environment.insert(u"XDG_RUNTIME_DIR"_s, runtimeDir());
    environment.insert(u"WAYLAND_DISPLAY"_s, m_waylandDisplay);
    environment.insert(u"SWAYSOCK"_s, m_swaySocket);
    if (!m_xDisplay.isEmpty())
        environment.insert(u"DISPLAY"_s, m_xDisplay);
    // No desktop services on this bus: nothing starts one behind the test's back.
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s,
                       u"unix:path="_s + runtimeDir() + u"/no-bus"_s);
    return environment;
}

void WaylandSession::SetUp()
{
    ASSERT_TRUE(m_root.isValid());
    QDir root(m_root.path());
    ASSERT_TRUE(root.mkdir(u"runtime"_s) && root.mkdir(u"home"_s) && root.mkdir(u"logs"_s) &&
                root.mkdir(u"bin"_s));
    const QString program = m_root.filePath(u"bin/veltrane"_s);
    // The copies lie in the tree that is handed over below, so the session user can run them even
    // if it cannot enter the build directories.
    ASSERT_TRUE(QFile::copy(m_veltraneBinary, program) && QFile::copy(m_ownerTool, ownerTool()));
    ASSERT_EQ(::chmod(QFile::encodeName(runtimeDir()).constData(), 0700), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(m_root.path()).constData(), 0755), 0);
    const QString config = m_root.filePath(u"sway.conf"_s);
    ASSERT_TRUE(writeFile(config, "xwayland enable\n"
                                  "output HEADLESS-1 resolution 1280x800\n"
                                  "bindsym Ctrl+Shift+F9 exec " +
                                      QFile::encodeName(program) +
                                      " action clear-clipboard\n"
                                      // Configured, but started only by a test that wants it.
                                      "bar {\n    id " +
                                      BarId.toUtf8() + "\n    swaybar_command true\n}\n"));
    // Has to follow everything written above, or the session user would not own those files.
    ASSERT_TRUE(handOver(m_root.path()));

    QProcessEnvironment swayEnvironment = environment();
    // These would name sockets that do not exist yet. sway is to make its own in the runtime
    // directory, where the wait below looks for them.
    swayEnvironment.remove(u"WAYLAND_DISPLAY"_s);
    swayEnvironment.remove(u"SWAYSOCK"_s);
    swayEnvironment.insert(u"WLR_BACKENDS"_s, u"headless"_s);
    swayEnvironment.insert(u"WLR_RENDERER"_s, u"pixman"_s);
    swayEnvironment.insert(u"WLR_LIBINPUT_NO_DEVICES"_s, u"1"_s);
    QProcess* sway = startDaemon(u"sway"_s, u"sway"_s, {u"-c"_s, config});
    sway->setProcessEnvironment(swayEnvironment);
    sway->start();
    ASSERT_TRUE(sway->waitForStarted()) << "sway did not start";

    // sway makes its sockets once it is ready for clients.
    QDir runtime(runtimeDir());
    // Both sockets are needed: one for Wayland clients, the other for swaymsg. Of wayland-1 and
    // wayland-1.lock only the first is a display.
    ASSERT_TRUE(waitUntil([&] {
        const QStringList displays = runtime.entryList({u"wayland-*"_s}, QDir::System);
        const QStringList ipc = runtime.entryList({u"sway-ipc.*.sock"_s}, QDir::System);
        for (const QString& name : displays) {
            if (!name.endsWith(u".lock"_s))
                m_waylandDisplay = runtime.filePath(name);
        }
        if (!ipc.isEmpty())
            m_swaySocket = runtime.filePath(ipc.first());
        return !m_waylandDisplay.isEmpty() && !m_swaySocket.isEmpty();
    })) << "sway made no sockets; see "
        << m_root.filePath(u"logs/sway.log"_s).toStdString();

    // XWayland's display is known to the programs sway starts.
    const QString displayFile = runtimeDir() + u"/display"_s;
    swaymsg({u"exec"_s, u"printf %s \"$DISPLAY\" > "_s + displayFile});
    // The shell creates the file before printf fills it, so existing is not enough. The shortest
    // display, such as ":0", has two characters.
    ASSERT_TRUE(waitUntil([&] { return readFile(displayFile).value_or(QByteArray()).size() > 1; }));
    m_xDisplay = QString::fromUtf8(*readFile(displayFile));

    // The session user may have no login shell of its own.
    QProcess* foot = startDaemon(u"foot"_s, u"foot"_s, {u"/bin/sh"_s});
    foot->setProcessEnvironment(environment());
    foot->start();
    ASSERT_TRUE(waitUntil([&] { return footHasFocus(); }))
        << "foot never had the focus: "
        << readFile(m_root.filePath(u"logs/foot.log"_s)).value_or(QByteArray()).toStdString()
        << swaymsg({u"-t"_s, u"get_tree"_s}).toStdString();
}

// Prepares the process but does not start it: the caller sets the environment first and then calls
// start(). m_daemons owns it, and the pointer holds until TearDown.
QProcess* WaylandSession::startDaemon(const QString& name, const QString& program,
                                      const QStringList& arguments)
{
    auto process = std::make_unique<QProcess>();
    const auto [command, commandArguments] = asSessionUser(program, arguments);
    process->setProgram(command);
    process->setArguments(commandArguments);
    process->setStandardOutputFile(m_root.filePath(u"logs/"_s + name + u".log"_s));
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setWorkingDirectory(m_root.path());
    // Ends with the test binary, should that crash.
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_daemons.push_back(std::move(process));
    return m_daemons.back().get();
}

// Blocks until swaymsg ends and does not report failure. The output is then usually empty,
// windowTree() gives an empty object and the window checks answer false.
QString WaylandSession::swaymsg(const QStringList& arguments) const
{
    QProcess process;
    const auto [command, commandArguments] = asSessionUser(u"swaymsg"_s, arguments);
    process.setProcessEnvironment(environment());
    process.start(command, commandArguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// app_id is set for native Wayland windows; X11 windows have none, so those are found by their
// title.
bool WaylandSession::footHasFocus() const
{
    return anyWindow(windowTree(), [](const QJsonObject& window) {
        return window[u"focused"].toBool() && window[u"app_id"].toString() == u"foot"_s;
    });
}

bool WaylandSession::focusFoot() const
{
    swaymsg({u"[app_id=\"foot\"] focus"_s});
    return waitUntil([&] { return footHasFocus(); });
}

// sway reads the title as a regular expression that may match part of a name, while the check
// afterwards wants the whole name. A title with a double quote would end the criterion early.
bool WaylandSession::focus(const QString& title) const
{
    swaymsg({u"[title=\"%1\"] focus"_s.arg(title)});
    return waitUntil([&] {
        return anyWindow(windowTree(), [&](const QJsonObject& window) {
            return window[u"focused"].toBool() && window[u"name"].toString() == title;
        });
    });
}

// A window on a workspace that is not shown does not count.
bool WaylandSession::hasWindow(const QString& title) const
{
    return anyWindow(windowTree(), [&](const QJsonObject& window) {
        return window[u"name"].toString() == title && window[u"visible"].toBool();
    });
}

QJsonObject WaylandSession::windowTree() const
{
    return QJsonDocument::fromJson(swaymsg({u"-t"_s, u"get_tree"_s}).toUtf8()).object();
}

QList<pid_t> WaylandSession::pids() const
{
    QList<pid_t> pids;
    for (const auto& daemon : m_daemons)
        pids.append(static_cast<pid_t>(daemon->processId()));
    return pids;
}

// Also works after a SetUp that stopped halfway, since ending a process that is not running does
// nothing.
void WaylandSession::TearDown()
{
    // Last started, first ended: foot before the compositor it shows on.
    for (auto it = m_daemons.rbegin(); it != m_daemons.rend(); ++it) {
        (*it)->terminate();
        // A daemon that ignores the request for five seconds is killed, and the second wait
        // collects it before its QProcess is destroyed.
        if (!(*it)->waitForFinished(5000))
            (*it)->kill();
        (*it)->waitForFinished(5000);
    }
    m_daemons.clear();
}

} // namespace veltrane::e2e
