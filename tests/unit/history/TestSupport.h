#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace veltrane::history::testing {

// Plain SQL on a connection of its own, to set up database files (`runSql` creates a missing one)
// and to read back what is stored. Failures are reported as test failures.
void runSql(const QString& path, const QString& sql);
// Every row of a query, each field as text; none for NULL.
std::vector<std::vector<std::optional<QString>>> querySql(const QString& path, const QString& sql);
// The first field of every row of a query, NULL as "<null>".
QStringList queryColumn(const QString& path, const QString& sql);

// The permission bits of a file, or -1 when it is missing.
int modeOf(const QString& path);

} // namespace veltrane::history::testing
