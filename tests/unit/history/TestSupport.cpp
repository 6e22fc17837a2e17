/*
 * Gives tests their own SQLite access to a database file, and a look at a file's mode bits. Each
 * SQL helper opens a Probe, runs its statement and closes the connection on return, so it holds no
 * lock between calls. Failures are added to the running test without stopping it.
 */
#include "TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace veltrane::history::testing {

namespace {

// One connection for one call, closed again at once. Setting up may create the file.
class Probe {
public:
    Probe(const QString& path, int flags)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr) !=
            SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << path.toStdString();
        }
        // Another connection may hold a lock on the same file; SQLite then retries for up to 5
        // seconds before it reports busy.
        sqlite3_busy_timeout(m_db, 5000);
    }
    // SQLite usually hands back a handle even when opening fails, so it is closed in either case;
    // closing a null handle does nothing.
    ~Probe() { sqlite3_close_v2(m_db); }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    sqlite3* db() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

} // namespace

void runSql(const QString& path, const QString& sql)
{
    const Probe probe(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    char* error = nullptr;
    if (sqlite3_exec(probe.db(), sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        ADD_FAILURE() << "SQL failed: " << (error ? error : "") << " in " << sql.toStdString();
    }
    sqlite3_free(error);
}

std::vector<std::vector<std::optional<QString>>> querySql(const QString& path, const QString& sql)
{
    // Without the create flag, a query on a missing file fails instead of leaving an empty
    // database behind.
    const Probe probe(path, SQLITE_OPEN_READWRITE);
    std::vector<std::vector<std::optional<QString>>> rows;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(probe.db(), sql.toUtf8().constData(), -1, &statement, nullptr) !=
        SQLITE_OK) {
        ADD_FAILURE() << "cannot prepare " << sql.toStdString() << ": "
                      << sqlite3_errmsg(probe.db());
        return rows;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::vector<std::optional<QString>> row;
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            if (sqlite3_column_type(statement, column) == SQLITE_NULL) {
                row.emplace_back();
            } else {
                // The order matters: column_text may convert a number to text, and column_bytes
                // read afterwards gives the length of that converted text.
                const auto* text =
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
                row.emplace_back(QString::fromUtf8(text, sqlite3_column_bytes(statement, column)));
            }
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(statement);
    return rows;
}

QStringList queryColumn(const QString& path, const QString& sql)
{
    QStringList column;
    for (const auto& row : querySql(path, sql)) {
        column.append(row.empty() || !row.front() ? u"<null>"_s : *row.front());
    }
    return column;
}

int modeOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return -1;
    }
    // The mask drops the file type and keeps the permission bits together with set-user-ID,
    // set-group-ID and sticky.
    return static_cast<int>(info.st_mode & 07777);
}

} // namespace veltrane::history::testing
