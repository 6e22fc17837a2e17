#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/types.h>

#include <memory>
#include <utility>
#include <vector>

namespace veltrane::e2e {

// The Wayland desktop all tests of one run share: a headless sway with XWayland and `foot`, the
// terminal, as the focused window. sway refuses to run as root, so when the tests do, it and
// every program of the session run as the unprivileged user "nobody", with folders of their own.
// Ctrl+Shift+F9 is bound in sway to `veltrane action clear-clipboard`. A bar is configured and
// not started: `swaybar -b BarId` shows it, with a tray, when a test wants a panel.
class WaylandSession : public ::testing::Environment {
public:
    static inline const QString BarId = QStringLiteral("panel");

    // The uid and gid the session's programs run as when the tests run as root.
    static constexpr unsigned SessionUser = 65534;

    // The session runs copies of the program (for the bound key) and of the owner tool, since the
    // session's user may not reach the build folder.
    WaylandSession(QString veltraneBinary, QString ownerTool);
    ~WaylandSession() override;

    static WaylandSession* instance();

    void SetUp() override;
    void TearDown() override;

    // The session's copy of the tool that copies an entry of several types.
    QString ownerTool() const { return m_root.filePath(QStringLiteral("bin/owner")); }
    // The folder the compositor, and the program under test, use as XDG_RUNTIME_DIR.
    QString runtimeDir() const { return m_root.filePath(QStringLiteral("runtime")); }
    // WAYLAND_DISPLAY (a full path), DISPLAY (XWayland), SWAYSOCK, XDG_RUNTIME_DIR and a session
    // bus address that leads nowhere.
    QProcessEnvironment environment() const;
    // `program` with `arguments` as the session's user runs it.
    std::pair<QString, QStringList> asSessionUser(const QString& program,
                                                  const QStringList& arguments) const;
    // Hands `path` and everything below it to the session's user.
    bool handOver(const QString& path) const;
    // Whether foot has the keyboard focus.
    bool footHasFocus() const;
    // Gives foot the focus, as a click into it does; false when it does not get it.
    bool focusFoot() const;
    // Gives the window titled `title` the focus; false when it does not get it.
    bool focus(const QString& title) const;
    // Whether a window titled `title` is on the screen.
    bool hasWindow(const QString& title) const;
    // The compositor and the programs of the session, to be spared when a test ends its own.
    QList<pid_t> pids() const;

private:
    QString swaymsg(const QStringList& arguments) const;
    QProcess* startDaemon(const QString& name, const QString& program,
                          const QStringList& arguments);
    QJsonObject windowTree() const;

    QString m_veltraneBinary;
    QString m_ownerTool;
    QTemporaryDir m_root;
    QString m_waylandDisplay;
    QString m_swaySocket;
    QString m_xDisplay;
    std::vector<std::unique_ptr<QProcess>> m_daemons;
};

} // namespace veltrane::e2e
