#pragma once

#include "ClipboardOwner.h"
#include "DesktopTools.h"
#include "FileWatch.h"
#include "Files.h"
#include "Printing.h"
#include "ProcessTree.h"
#include "ProgramProcess.h"
#include "Sandbox.h"
#include "Wait.h"

#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <sys/types.h>

#include <memory>
#include <optional>
#include <vector>

namespace veltrane::e2e {

// Base of the end-to-end tests: each test gets a fresh sandbox (its own user folders and a copy
// of the program), runs the program on the shared test desktop and leaves nothing behind: all
// it started, and all those started in turn, are killed when it ends. With VELTRANE_E2E_KEEP=1
// in the environment the sandbox of a failed test is kept for a look.
class E2eTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Sandbox& sandbox() { return *m_sandbox; }
    const DesktopTools& tools() const { return *m_tools; }
    // What the program and the tools run with: the sandbox's user, the test desktop's display
    // and bus, QT_QPA_PLATFORM=xcb.
    QProcessEnvironment environment() const;

    // Starts prog/veltrane in the sandbox root.
    ProgramProcess& start(const QStringList& arguments = {});
    // Starts another copy of the program (see Sandbox::makeProgramFolder).
    ProgramProcess& startProgram(const QString& programFile, const QStringList& arguments = {});

    // Another program takes the clipboard with these formats; it is ended with the test.
    ClipboardOwner& offerClipboard(const ClipboardOwner::Formats& formats, int exitAfterMs = -1);

    // A file in the default data folder, and its content (empty when missing).
    QString dataFile(const QString& name) const;
    QByteArray dataFileContent(const QString& name) const;
    // The Text lines of the newest slot's record file.
    QByteArray newestSlotText() const;
    // Copies a text with xclip, as a terminal program does, and waits until it is the newest
    // slot of the running program.
    void copyText(const QByteArray& text);

    // The program file in prog/.
    QString program() const { return m_sandbox->program(); }
    // `<XDG_DATA_HOME>/Quorrin Programs/Veltrane`
    QString defaultDataFolder() const;
    // The folder-choice file beside `programFile` (prog/veltrane when empty).
    QString dirFile(const QString& programFile = {}) const;
    // `<XDG_RUNTIME_DIR>/Veltrane.lock`
    QString lockFile() const;
    // `<XDG_CONFIG_HOME>/autostart/Veltrane.desktop`
    QString autostartEntry() const;
    // The processes holding the single-instance lock.
    QList<pid_t> lockHolders() const { return flockHolders(lockFile()); }
    // The running processes of `programFile` (prog/veltrane when empty).
    QList<pid_t> instances(const QString& programFile = {}) const;

    bool holdsLock(const ProgramProcess& instance) const
    {
        return lockHolders().contains(instance.pid());
    }
    // Holds the lock and handles SIGTERM: past its start-up work, so a SIGTERM now ends it
    // gracefully.
    bool isUp(const ProgramProcess& instance) const;
    // Fails the test when `instance` does not come up.
    void waitUntilUp(ProgramProcess& instance);
    // Ends an instance with SIGTERM and expects it to end with code 0.
    void stop(ProgramProcess& instance);

private:
    std::unique_ptr<Sandbox> m_sandbox;
    std::unique_ptr<DesktopTools> m_tools;
    std::vector<std::unique_ptr<ProgramProcess>> m_programs;
    std::vector<std::unique_ptr<ClipboardOwner>> m_owners;
};

} // namespace veltrane::e2e
