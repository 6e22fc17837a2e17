/*
 * Lets a test start a program, ask for its state and describe it in a failure message without
 * running an event loop. The constructor starts the program and waits for that, keeping the pid of
 * a successful start. Later questions about the state go through isRunning(), which first lets
 * QProcess notice an exit. The output is read back from the log file, not from a pipe.
 */
#include "ProgramProcess.h"

#include "Files.h"

#include <sys/prctl.h>

#include <csignal>

namespace veltrane::e2e {

using namespace Qt::StringLiterals;

ProgramProcess::ProgramProcess(const QString& program, const QStringList& arguments,
                               const QProcessEnvironment& environment, const QString& workingFolder,
                               const QString& logFile)
    : m_command((QStringList{program} + arguments).join(u' ')), m_logFile(logFile)
{
    m_process.setProgram(program);
    m_process.setArguments(arguments);
    m_process.setProcessEnvironment(environment);
    m_process.setWorkingDirectory(workingFolder);
    m_process.setStandardInputFile(QProcess::nullDevice());
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(logFile);
    // Dies with the test binary, should that crash.
    m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_process.start();
    m_started = m_process.waitForStarted(DefaultWaitMs);
    if (m_started)
        m_pid = static_cast<pid_t>(m_process.processId());
}

ProgramProcess::~ProgramProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(DefaultWaitMs);
    }
}

bool ProgramProcess::isRunning()
{
    if (m_process.state() == QProcess::NotRunning)
        return false;
    // A wait of 0 ms makes QProcess collect an exit that has already happened; without it the
    // state would stay Running until events are processed.
    m_process.waitForFinished(0);
    return m_process.state() != QProcess::NotRunning;
}

bool ProgramProcess::waitForExit(int timeoutMs)
{
    return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(timeoutMs);
}

std::optional<int> ProgramProcess::exitCode()
{
    if (!m_started || isRunning())
        return std::nullopt;
    // For a crash QProcess gives the signal number as the exit code, so a SIGKILL becomes -9 while
    // a normal exit with 9 stays 9.
    if (m_process.exitStatus() == QProcess::CrashExit)
        return -m_process.exitCode();
    return m_process.exitCode();
}

void ProgramProcess::terminate()
{
    m_process.terminate();
}

void ProgramProcess::kill()
{
    m_process.kill();
}

QString ProgramProcess::output() const
{
    return QString::fromUtf8(readFile(m_logFile).value_or(QByteArray()));
}

QString ProgramProcess::describe()
{
    QString state;
    if (!m_started)
        state = u"did not start: %1"_s.arg(m_process.errorString());
    else if (const auto code = exitCode())
        state = u"ended with %1"_s.arg(*code);
    else
        state = u"runs"_s;
    // State and output are filled in by one arg() call, so a "%4" within the state is not taken
    // for a placeholder.
    return u"`%1` (pid %2) %3; output:\n%4"_s.arg(m_command).arg(m_pid).arg(state, output());
}

} // namespace veltrane::e2e
