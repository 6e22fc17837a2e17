#include "DesktopSession.h"

#include "Files.h"
#include "ToolRunner.h"
#include "Wait.h"

#include <QDeadlineTimer>
#include <QDir>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

namespace veltrane::e2e {

using namespace Qt::StringLiterals;

namespace {

DesktopSession* g_instance = nullptr;

// Reads up to the first line feed from `fd`, for at most `timeoutMs`.
QByteArray readLine(int fd, int timeoutMs)
{
    QByteArray line;
    const QDeadlineTimer deadline(timeoutMs);
    while (!line.contains('\n') && !deadline.hasExpired()) {
        pollfd request{fd, POLLIN, 0};
        const int ready = poll(&request, 1, static_cast<int>(deadline.remainingTime()));
        if (ready <= 0)
            continue;
        char buffer[256];
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count <= 0)
            break;
        line.append(buffer, count);
    }
    return line.contains('\n') ? line.left(line.indexOf('\n')).trimmed() : QByteArray();
}

} // namespace

DesktopSession::DesktopSession() : m_logs(QDir::tempPath() + u"/veltrane-e2e-session-XXXXXX"_s)
{
    g_instance = this;
}

DesktopSession::~DesktopSession()
{
    TearDown();
    g_instance = nullptr;
}

DesktopSession* DesktopSession::instance()
{
    return g_instance;
}

void DesktopSession::SetUp()
{
    ASSERT_TRUE(m_logs.isValid()) << m_logs.errorString().toStdString();

    const QString number = startAndReadLine(u"xvfb"_s, u"Xvfb"_s, [](int fd) {
        return QStringList{u"-displayfd"_s,   QString::number(fd), u"-screen"_s, u"0"_s,
                           u"1920x1080x24"_s, u"-nolisten"_s,      u"tcp"_s};
    });
    ASSERT_FALSE(number.isEmpty()) << "Xvfb gave no display number:\n"
                                   << log(u"xvfb"_s).toStdString();
    m_display = u':' + number;

    m_busAddress = startAndReadLine(u"dbus"_s, u"dbus-daemon"_s, [](int fd) {
        return QStringList{u"--session"_s, u"--nofork"_s, u"--print-address=%1"_s.arg(fd)};
    });
    ASSERT_FALSE(m_busAddress.isEmpty()) << "dbus-daemon gave no address:\n"
                                         << log(u"dbus"_s).toStdString();

    startTray();
}

void DesktopSession::startTray()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, m_display);
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, m_busAddress);
    QProcess* trayer =
        startDaemon(u"trayer"_s, u"trayer"_s,
                    {u"--edge"_s, u"top"_s, u"--align"_s, u"right"_s, u"--widthtype"_s, u"pixel"_s,
                     u"--width"_s, u"200"_s, u"--height"_s, u"32"_s, u"--SetDockType"_s, u"false"_s,
                     u"--SetPartialStrut"_s, u"false"_s},
                    environment);
    ASSERT_NE(trayer, nullptr) << log(u"trayer"_s).toStdString();
    // The panel shows once trayer runs its main loop, after it took the tray selection.
    const QString pid = QString::number(trayer->processId());
    ToolResult search;
    const bool shown = waitUntil([&] {
        search =
            runTool(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--pid"_s, pid}, environment);
        return search.ok() && !search.out.trimmed().isEmpty();
    });
    ASSERT_TRUE(shown) << "trayer shows no panel: " << search.describe().toStdString() << '\n'
                       << log(u"trayer"_s).toStdString();
}

void DesktopSession::TearDown()
{
    // Reverse order: the tray and the bus before the X server they use.
    while (!m_daemons.empty()) {
        QProcess& process = *m_daemons.back();
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(5000)) {
                process.kill();
                process.waitForFinished(5000);
            }
        }
        m_daemons.pop_back();
    }
}

QProcessEnvironment DesktopSession::environment() const
{
    QProcessEnvironment environment;
    environment.insert(u"DISPLAY"_s, m_display);
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, m_busAddress);
    return environment;
}

QList<pid_t> DesktopSession::pids() const
{
    QList<pid_t> result;
    for (const auto& daemon : m_daemons)
        result.append(static_cast<pid_t>(daemon->processId()));
    return result;
}

QString DesktopSession::startAndReadLine(const QString& name, const QString& program,
                                         const std::function<QStringList(int fd)>& arguments)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return {};
    const QProcess* daemon = startDaemon(name, program, arguments(fds[1]),
                                         QProcessEnvironment::systemEnvironment(), fds[1]);
    close(fds[1]);
    const QByteArray line = daemon ? readLine(fds[0], DefaultWaitMs) : QByteArray();
    close(fds[0]);
    return QString::fromUtf8(line);
}

QProcess* DesktopSession::startDaemon(const QString& name, const QString& program,
                                      const QStringList& arguments,
                                      const QProcessEnvironment& environment, int inheritedFd)
{
    auto daemon = std::make_unique<QProcess>();
    daemon->setProgram(program);
    daemon->setArguments(arguments);
    daemon->setProcessEnvironment(environment);
    daemon->setStandardInputFile(QProcess::nullDevice());
    daemon->setProcessChannelMode(QProcess::MergedChannels);
    daemon->setStandardOutputFile(m_logs.filePath(name + u".log"_s));
    daemon->setChildProcessModifier([inheritedFd] {
        if (inheritedFd >= 0)
            fcntl(inheritedFd, F_SETFD, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    daemon->start();
    QProcess* started = daemon->waitForStarted(DefaultWaitMs) ? daemon.get() : nullptr;
    m_daemons.push_back(std::move(daemon));
    return started;
}

QString DesktopSession::log(const QString& name) const
{
    return QString::fromUtf8(readFile(m_logs.filePath(name + u".log"_s)).value_or(QByteArray()));
}

} // namespace veltrane::e2e
