/*
 * Runs a command-line tool to its end and collects its exit code and both output streams in a
 * ToolResult. Each wait has the full timeoutMs to itself, so a tool that hangs can take longer
 * than that in all.
 */
#include "ToolRunner.h"

#include <QProcess>

namespace veltrane::e2e {

using namespace Qt::StringLiterals;

QString ToolResult::describe() const
{
    return u"`%1` exited with %2\nstdout: %3\nstderr: %4"_s.arg(command).arg(exitCode).arg(
        QString::fromUtf8(out), QString::fromUtf8(err));
}

ToolResult runTool(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment, const QByteArray& input, int timeoutMs,
                   const QString& workingFolder)
{
    ToolResult result;
    result.command = (QStringList{program} + arguments).join(u' ');

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    if (!process.waitForStarted(timeoutMs)) {
        result.err = process.errorString().toUtf8();
        return result;
    }
    process.write(input);
    // The tool sees the end of its input; one that reads to the end would otherwise run until the
    // timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Waiting again after the kill reaps the tool and gathers what it had printed before.
        process.waitForFinished(timeoutMs);
        result.out = process.readAllStandardOutput();
        result.err = process.readAllStandardError() + "\n(stopped: it did not end in time)";
        return result;
    }
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    return result;
}

} // namespace veltrane::e2e
