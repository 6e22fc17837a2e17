#pragma once

#include "Wait.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace veltrane::e2e {

// What a finished command-line tool left behind.
struct ToolResult {
    QString command;
    // The exit code; -1 when the tool could not be started, crashed or was stopped for taking
    // too long.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    bool ok() const { return exitCode == 0; }
    // The command, exit code and output, for failure messages.
    QString describe() const;
};

// Runs `program` with `arguments` (never through a shell), feeding it `input` and waiting for it
// to end. A tool still running after `timeoutMs` is killed.
ToolResult runTool(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment, const QByteArray& input = {},
                   int timeoutMs = DefaultWaitMs, const QString& workingFolder = {});

} // namespace veltrane::e2e
