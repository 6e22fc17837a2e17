/*
 * Reads and writes whole files for the tests, looks up ini values, and asks the system for
 * permission bits and flock holders. Failures come back as nullopt, false or an empty list, and
 * the ini and lock lookups both go through readFile.
 */
#include "Files.h"

#include <QFile>

#include <sys/stat.h>

namespace veltrane::e2e {

using namespace Qt::StringLiterals;

std::optional<QByteArray> readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Reads up to the end and not by the reported size, which is 0 for files in /proc such as the
    // lock list.
    return file.readAll();
}

bool writeFile(const QString& path, const QByteArray& content)
{
    // QFile buffers writes, so an error such as a full disk may show up only at the flush.
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(content) == content.size() && file.flush();
}

std::optional<QString> iniValue(const QString& path, const QString& section, const QString& key)
{
    const auto content = readFile(path);
    if (!content)
        return std::nullopt;
    QString current;
    const QList<QByteArray> lines = content->split('\n');
    for (const QByteArray& rawLine : lines) {
        // Trimming removes the CR of a CR LF file. Lines before the first header belong to the
        // section "".
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            current = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Split at the first '=', so "a = b=c" gives key "a" and value "b=c". The first match
        // wins.
        if (current == section && equals > 0 && line.left(equals).trimmed() == key)
            return line.mid(equals + 1).trimmed();
    }
    return std::nullopt;
}

std::optional<unsigned> fileMode(const QString& path)
{
    struct stat info {};
    if (lstat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    // Drops the file type bits: 0100644 becomes 0644.
    return static_cast<unsigned>(info.st_mode & 07777);
}

QList<pid_t> flockHolders(const QString& path)
{
    QList<pid_t> holders;
    struct stat info {};
    if (stat(QFile::encodeName(path).constData(), &info) != 0)
        return holders;
    // Matched by inode number alone: on layered file systems the device /proc/locks names is
    // not the one stat() reports.
    const QByteArray inode = QByteArray::number(info.st_ino);
    const auto locks = readFile(u"/proc/locks"_s);
    if (!locks)
        return holders;
    // A line reads "1: FLOCK  ADVISORY  WRITE 1234 fe:00:10953125 0 EOF"; lines of waiting
    // requests carry "->" after the number and are skipped.
    for (const QByteArray& line : locks->split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // In the line above, fields[4] is the process, 1234, and the third part of fields[5] is
        // the inode, 10953125. A waiting request has "->" in fields[1] and fails the comparison.
        if (fields.size() >= 6 && fields[1] == "FLOCK" && fields[5].split(':').value(2) == inode)
            holders.append(fields[4].toInt());
    }
    return holders;
}

} // namespace veltrane::e2e
