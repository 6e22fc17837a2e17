#include "app/Relocation.h"

#include "app/FormatTableFile.h"
#include "app/StateFile.h"
#include "platform/FormatRegistry.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltrane::app {
namespace {

constexpr int LastSlotFile = 12;
constexpr qint64 MaxFormatTableSize = 1024 * 1024;

// Anything at all by that name, a link or a FIFO included.
bool hasEntry(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// A regular file by that name: a link in its place does not count, whatever it points to.
bool hasRegularFile(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

DataFolderRelocation::DataFolderRelocation(QString oldFolder, QString newFolder)
    : m_old(std::move(oldFolder)), m_new(std::move(newFolder))
{}

bool DataFolderRelocation::isSameFolder() const
{
    const QString oldCanonical = QFileInfo(m_old).canonicalFilePath();
    return !oldCanonical.isEmpty() && oldCanonical == QFileInfo(m_new).canonicalFilePath();
}

void DataFolderRelocation::moveStateFiles()
{
    if (isSameFolder())
        return;
    for (int n = 0; n <= LastSlotFile; ++n) {
        const QString number = QString::number(n);
        moveUnit({u"cp."_s + number, u"cp.r."_s + number, u"cp.sl."_s + number},
                 WhenPresent::KeepOld);
    }
    moveUnit({u"options"_s}, WhenPresent::DeleteOld);
    // The new folder's option file was written for it just before the move.
    deleteOld(u"option"_s);
    moveUnit({u"id"_s}, WhenPresent::DeleteOld);
    deleteOld(u"new_version"_s);
    moveFormatTable();
}

void DataFolderRelocation::moveFormatTable()
{
    const QString oldTable = m_old + u'/' + FormatTableFileName;
    if (!hasRegularFile(m_new + u'/' + FormatTableFileName)) {
        moveUnit({FormatTableFileName}, WhenPresent::KeepOld);
        return;
    }
    // Both folders numbered formats: the moved snapshots need the old numbers, which the two
    // tables share unless the same number went to different formats.
    platform::FormatRegistry merged;
    useFormatTableFile(merged, m_new + u'/' + FormatTableFileName);
    const auto oldEntries = readStateFile(oldTable, MaxFormatTableSize);
    if (!oldEntries)
        return;
    merged.merge(*oldEntries);
    if (merged.save())
        QFile::remove(oldTable);
    else
        m_failures.append(FormatTableFileName);
}

void DataFolderRelocation::moveHistory()
{
    if (!isSameFolder())
        moveUnit({u"history"_s, u"history-wal"_s}, WhenPresent::KeepOld);
}

void DataFolderRelocation::moveUnit(const QStringList& names, WhenPresent whenPresent)
{
    QStringList present;
    for (const QString& name : names) {
        if (hasEntry(m_old + u'/' + name))
            present.append(name);
    }
    if (present.isEmpty())
        return;
    const bool targetHoldsUnit =
        std::any_of(names.cbegin(), names.cend(),
                    [this](const QString& n) { return hasRegularFile(m_new + u'/' + n); });
    if (targetHoldsUnit) {
        if (whenPresent == WhenPresent::DeleteOld)
            std::for_each(present.cbegin(), present.cend(),
                          [this](const QString& n) { deleteOld(n); });
        return;
    }
    QStringList copied;
    for (const QString& name : present) {
        // On the device before the old file goes, so a power cut cannot lose both.
        if (!copyStateFile(m_old + u'/' + name, m_new + u'/' + name, Durability::Synced)) {
            for (const QString& done : copied)
                QFile::remove(m_new + u'/' + done);
            m_failures.append(present);
            return;
        }
        copied.append(name);
    }
    for (const QString& name : present)
        deleteOld(name);
}

void DataFolderRelocation::deleteOld(const QString& name) const
{
    QFile::remove(m_old + u'/' + name);
}

} // namespace veltrane::app
