#pragma once

#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/types.h>

#include <functional>
#include <memory>
#include <vector>

namespace veltrane::e2e {

// The desktop all tests of one run share: an Xvfb server on a display number it picks itself,
// trayer as the system tray and a private D-Bus session bus. Everything it started is ended in
// TearDown; each of them also dies with the test binary should that crash.
class DesktopSession : public ::testing::Environment {
public:
    DesktopSession();
    ~DesktopSession() override;

    // The session of this run, or null outside it.
    static DesktopSession* instance();

    void SetUp() override;
    void TearDown() override;

    // ":N"
    QString display() const { return m_display; }
    QString busAddress() const { return m_busAddress; }
    // DISPLAY and DBUS_SESSION_BUS_ADDRESS.
    QProcessEnvironment environment() const;
    // The processes of the session, to be spared when a test ends its own.
    QList<pid_t> pids() const;

private:
    // Starts `program` with the arguments made for the file descriptor it is to report on,
    // and returns the line it writes there; an empty text when none came.
    QString startAndReadLine(const QString& name, const QString& program,
                             const std::function<QStringList(int fd)>& arguments);
    // Starts `program`, logging to `<name>.log`; `inheritedFd` stays open in it. Null when it
    // could not be started.
    QProcess* startDaemon(const QString& name, const QString& program, const QStringList& arguments,
                          const QProcessEnvironment& environment, int inheritedFd = -1);
    QString log(const QString& name) const;
    void startTray();

    QTemporaryDir m_logs;
    std::vector<std::unique_ptr<QProcess>> m_daemons;
    QString m_display;
    QString m_busAddress;
};

} // namespace veltrane::e2e
