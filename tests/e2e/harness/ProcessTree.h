#pragma once

#include <QList>
#include <QString>

#include <sys/types.h>

namespace veltrane::e2e {

// Makes this process adopt its orphaned descendants (a forked xclip, a program started by
// another one), so that they stay in reach until the end of the test.
bool becomeSubreaper();

// Live, not yet reaped processes below this one, parents before their children.
QList<pid_t> descendants();

// Kills every descendant except `keep` and the processes below them, and reaps the adopted
// ones. Processes started through QProcess must have been ended by their QProcess first.
void killDescendants(const QList<pid_t>& keep);

// Whether `pid` runs: it exists and is not a zombie.
bool isAlive(pid_t pid);

// Whether `pid` catches or blocks `signal`: it has a handler (or reads it from a signalfd), so
// the signal no longer ends it on the spot.
bool handlesSignal(pid_t pid, int signal);

// The processes whose executable is `programFile`, by /proc/<pid>/exe.
QList<pid_t> processesRunning(const QString& programFile);

} // namespace veltrane::e2e
