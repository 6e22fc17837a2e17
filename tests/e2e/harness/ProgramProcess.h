#pragma once

#include "Wait.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <optional>

namespace veltrane::e2e {

// One run of a program under test. Its standard input is empty and its standard output and
// error go together into a log file, so a talkative program never blocks on a full pipe.
// A run still going when the object goes is killed.
class ProgramProcess {
public:
    ProgramProcess(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment, const QString& workingFolder,
                   const QString& logFile);
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    // Whether it started at all; `output()` tells why not.
    bool started() const { return m_started; }
    pid_t pid() const { return m_pid; }
    bool isRunning();

    // Waits until it has ended; false when it still runs after `timeoutMs`.
    bool waitForExit(int timeoutMs = DefaultWaitMs);
    // Its exit code, or minus the number of the signal that ended it; nothing while it runs or
    // when it never started.
    std::optional<int> exitCode();

    void terminate(); // SIGTERM
    void kill();      // SIGKILL

    // What it printed so far.
    QString output() const;
    // The command line, pid, state and output, for failure messages.
    QString describe();

private:
    QProcess m_process;
    QString m_command;
    QString m_logFile;
    pid_t m_pid = 0;
    bool m_started = false;
};

} // namespace veltrane::e2e
