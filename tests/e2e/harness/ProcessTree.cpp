/*
 * Inspects processes through /proc and ends those a test leaves running. A snapshot of parents and
 * states is taken first, then walked downwards from this process, both for listing and for
 * killing. Orphaned grandchildren stay within that tree only if becomeSubreaper succeeded before
 * they lost their parent. Processes come and go while /proc is read, so one that vanishes midway
 * is passed over.
 */
#include "ProcessTree.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <optional>

namespace veltrane::e2e {

using namespace Qt::StringLiterals;

namespace {

struct ProcessInfo {
    pid_t parent = 0;
    char state = '?';
};

// The parent and state of `pid` from /proc/<pid>/stat; the command name in parentheses may
// hold spaces and parentheses itself, so the fields are read after its last ')'.
std::optional<ProcessInfo> processInfo(pid_t pid)
{
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.readAll();
    const qsizetype end = line.lastIndexOf(')');
    if (end < 0)
        return std::nullopt;
    // Skips the parenthesis and the space after it: "1234 (a b) S 1 ..." leaves "S 1 ...", so the
    // state is field 0 and the parent field 1.
    const QList<QByteArray> fields = line.mid(end + 2).split(' ');
    if (fields.size() < 2 || fields[0].isEmpty())
        return std::nullopt;
    return ProcessInfo{fields[1].toInt(), fields[0].at(0)};
}

QHash<pid_t, ProcessInfo> allProcesses()
{
    QHash<pid_t, ProcessInfo> processes;
    const QStringList entries = QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        // /proc also holds folders that are not processes, such as "sys"; their names are not
        // numbers.
        bool isNumber = false;
        const pid_t pid = entry.toInt(&isNumber);
        if (!isNumber)
            continue;
        if (const auto info = processInfo(pid))
            processes.insert(pid, *info);
    }
    return processes;
}

// Processes below `root`, parents first; with `skip` and their subtrees left out.
QList<pid_t> subtree(const QHash<pid_t, ProcessInfo>& processes, pid_t root,
                     const QList<pid_t>& skip)
{
    // The snapshot maps a child to its parent; the walk needs the reverse.
    QMultiHash<pid_t, pid_t> children;
    for (auto it = processes.begin(); it != processes.end(); ++it)
        children.insert(it.value().parent, it.key());
    QList<pid_t> result;
    QList<pid_t> pending{root};
    while (!pending.isEmpty()) {
        // Taking from the front while children are added at the back visits the tree level by
        // level, which puts parents before their children.
        const pid_t parent = pending.takeFirst();
        for (const pid_t child : children.values(parent)) {
            if (skip.contains(child))
                continue;
            result.append(child);
            pending.append(child);
        }
    }
    return result;
}

} // namespace

bool becomeSubreaper()
{
    // From now on orphaned descendants are handed to this process instead of init, so they stay
    // findable and can be reaped here.
    return prctl(PR_SET_CHILD_SUBREAPER, 1L, 0L, 0L, 0L) == 0;
}

QList<pid_t> descendants()
{
    const QHash<pid_t, ProcessInfo> processes = allProcesses();
    QList<pid_t> result = subtree(processes, getpid(), {});
    // Zombies have already ended and merely wait to be reaped.
    result.removeIf([&](pid_t pid) { return processes.value(pid).state == 'Z'; });
    return result;
}

void killDescendants(const QList<pid_t>& keep)
{
    const QDeadlineTimer deadline(10000);
    // One round is not enough: a process may fork after the snapshot, and a killed child is first
    // a zombie, reaped in a later round. After 10 seconds the method gives up and returns with the
    // rest still there.
    for (;;) {
        const QHash<pid_t, ProcessInfo> processes = allProcesses();
        const QList<pid_t> rest = subtree(processes, getpid(), keep);
        if (rest.isEmpty() || deadline.hasExpired())
            return;
        for (const pid_t pid : rest) {
            const ProcessInfo info = processes.value(pid);
            // Only its parent can reap a zombie, so one below another process is left until that
            // parent reaps it or ends and it is handed over. WNOHANG keeps the loop from blocking.
            if (info.state != 'Z')
                ::kill(pid, SIGKILL);
            else if (info.parent == getpid())
                waitpid(pid, nullptr, WNOHANG);
        }
        QThread::msleep(20);
    }
}

bool isAlive(pid_t pid)
{
    // A zombie still has its /proc entry, so the entry alone does not prove that the process runs.
    const auto info = processInfo(pid);
    return info && info->state != 'Z' && info->state != 'X';
}

bool handlesSignal(pid_t pid, int signal)
{
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly) || signal < 1 || signal > 64)
        return false;
    // Signal n is bit n - 1 of the mask: SIGTERM, 15, is 0x4000. The range check above keeps the
    // shift within 64 bits.
    const quint64 bit = quint64{1} << (signal - 1);
    for (const QByteArray& line : status.readAll().split('\n')) {
        // Blocked signals count as well as caught ones, since a program reading signals through
        // signalfd blocks them and installs no handler. Both prefixes are 7 characters long, which
        // the mid(7) below relies on.
        if (line.startsWith("SigBlk:") || line.startsWith("SigCgt:")) {
            bool isNumber = false;
            const quint64 mask = line.mid(7).trimmed().toULongLong(&isNumber, 16);
            if (isNumber && (mask & bit) != 0)
                return true;
        }
    }
    return false;
}

QList<pid_t> processesRunning(const QString& programFile)
{
    // The exe links name the real file, so symbolic links in the path are resolved first. A file
    // that does not exist gives an empty path and no processes.
    const QByteArray wanted = QFile::encodeName(QFileInfo(programFile).canonicalFilePath());
    QList<pid_t> result;
    if (wanted.isEmpty())
        return result;
    const QStringList entries = QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isNumber = false;
        const pid_t pid = entry.toInt(&isNumber);
        if (!isNumber)
            continue;
        char target[4096];
        const QByteArray link = QFile::encodeName(u"/proc/%1/exe"_s.arg(pid));
        // readlink adds no terminating zero, hence the explicit length below. It returns -1 for a
        // process that has gone or may not be inspected, and that one is skipped.
        const ssize_t length = readlink(link.constData(), target, sizeof target);
        if (length > 0 && QByteArray(target, length) == wanted)
            result.append(pid);
    }
    return result;
}

} // namespace veltrane::e2e
