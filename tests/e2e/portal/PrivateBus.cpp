/*
 * Runs a dbus-daemon of its own for as long as the object lives. start() writes a configuration
 * into the temporary folder, launches the daemon on it and reads back the address it prints. The
 * destructor ends the process.
 */
#include "PrivateBus.h"

#include "harness/Wait.h"

#include <QFile>

#include <sys/prctl.h>

#include <csignal>

using namespace Qt::StringLiterals;

namespace veltrane::e2e {
namespace {

// A session bus that listens in `folder`, lets every connection own any name and talk to any
// other, and has no service folders.
QByteArray configFor(const QString& folder)
{
    return R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=)" +
           folder.toUtf8() + R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
}

} // namespace

PrivateBus::~PrivateBus()
{
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(DefaultWaitMs))
        m_daemon.kill();
    // Returns at once if terminate() was enough; after kill() it reaps the process before m_daemon
    // is destroyed.
    m_daemon.waitForFinished(DefaultWaitMs);
}

bool PrivateBus::start()
{
    if (!m_folder.isValid()) {
        m_error = m_folder.errorString();
        return false;
    }
    const QString config = m_folder.filePath(u"bus.conf"_s);
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) || file.write(configFor(m_folder.path())) < 0) {
        m_error = file.errorString();
        return false;
    }
    // Flushes the buffered text, so the daemon finds the whole configuration.
    file.close();
    m_daemon.setProgram(u"dbus-daemon"_s);
    // Without forking, the daemon stays this QProcess's child, so terminate() reaches it. With
    // unix:dir= it picks the socket name itself, hence the printed address.
    m_daemon.setArguments({u"--config-file="_s + config, u"--nofork"_s, u"--print-address"_s});
    m_daemon.setStandardInputFile(QProcess::nullDevice());
    // Runs in the child before exec; the kernel then kills the daemon if the test dies without
    // running the destructor.
    m_daemon.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_daemon.start();
    if (!m_daemon.waitForStarted(DefaultWaitMs)) {
        m_error = m_daemon.errorString();
        return false;
    }
    // Output may arrive in pieces, so this waits for a whole line; a timeout or the daemon's exit
    // ends the loop too.
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(DefaultWaitMs)) {
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    if (m_address.isEmpty())
        m_error =
            u"dbus-daemon gave no address: "_s + QString::fromUtf8(m_daemon.readAllStandardError());
    return !m_address.isEmpty();
}

} // namespace veltrane::e2e
