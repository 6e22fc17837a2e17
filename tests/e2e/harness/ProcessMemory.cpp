/*
 * Reads a process's proportional memory from the one "Pss:" line of its smaps_rollup file; names
 * such as "Pss_Anon:" do not match because the colon is part of the prefix.
 */
#include "ProcessMemory.h"

#include "Files.h"

#include <QString>

namespace veltrane::e2e {

std::optional<long long> proportionalMemoryKb(pid_t pid)
{
    const auto rollup = readFile(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!rollup)
        return std::nullopt;
    for (const QByteArray& line : rollup->split('\n')) {
        // "Pss:              12345 kB"
        if (!line.startsWith("Pss:"))
            continue;
        bool isNumber = false;
        // "Pss:   12345 kB" leaves "12345 kB" after trimming, whose first part is the number.
        const long long kb = line.mid(4).trimmed().split(' ').value(0).toLongLong(&isNumber);
        if (isNumber)
            return kb;
    }
    return std::nullopt;
}

} // namespace veltrane::e2e
