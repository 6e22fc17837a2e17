/*
 * Reads file system facts through POSIX calls. gatherFacts() fills one record for a single path,
 * while sumFolder() walks a whole tree, polling a stop flag and handing running totals to a
 * callback. Both go through lstatPath(), so a link is measured itself and never its target. No
 * state is kept between calls, which lets sumFolder() run on a worker thread.
 */
#include "ui/properties/PathFacts.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace veltrane::ui::properties {
namespace {

// sysconf() gives -1 when the system suggests no size, hence the fallback. The group lookup uses
// the same size.
std::size_t lookupBufferSize()
{
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    return suggested > 0 ? static_cast<std::size_t>(suggested) : 16384;
}

// The user's name, or the number when the user database does not know it.
QString userName(uid_t uid)
{
    std::vector<char> buffer(lookupBufferSize());
    passwd entry{};
    passwd* found = nullptr;
    // An unknown id is reported as success with a null `found`, so both are checked. The name
    // points into `buffer` and is converted before that goes away.
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
        return QString::fromLocal8Bit(found->pw_name);
    }
    return QString::number(uid);
}

QString groupName(gid_t gid)
{
    std::vector<char> buffer(lookupBufferSize());
    group entry{};
    group* found = nullptr;
    if (getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
        return QString::fromLocal8Bit(found->gr_name);
    }
    return QString::number(gid);
}

bool lstatPath(const QString& path, struct stat& status)
{
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// The target of a link as written in it; `size` is the link's own size from lstat.
QString linkText(const QString& path, off_t size)
{
    // A reported size of 11 gives a 12-byte buffer; a link that reports 0 gets 256 bytes.
    // readlink() adds no terminating zero, so the text is built from the returned length.
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 255) + 1);
    const ssize_t length =
        ::readlink(QFile::encodeName(path).constData(), buffer.data(), buffer.size());
    if (length < 0) {
        return {};
    }
    return QFile::decodeName(QByteArray(buffer.data(), static_cast<qsizetype>(length)));
}

} // namespace

PathFacts gatherFacts(const QString& path)
{
    PathFacts facts;
    facts.path = path;
    facts.name = QFileInfo(path).fileName();
    // QFileInfo gives an empty name for a path that ends in a slash, such as "/"; the whole path
    // is shown then.
    if (facts.name.isEmpty()) {
        facts.name = path;
    }
    struct stat status {};
    // Whatever the reason lstat fails, the kind stays Missing and only path and name are filled.
    if (!lstatPath(path, status)) {
        return facts;
    }
    if (S_ISREG(status.st_mode)) {
        facts.kind = PathKind::File;
    } else if (S_ISDIR(status.st_mode)) {
        facts.kind = PathKind::Folder;
    } else if (S_ISLNK(status.st_mode)) {
        facts.kind = PathKind::Link;
        facts.linkTarget = linkText(path, status.st_size);
    } else {
        facts.kind = PathKind::Other;
    }
    // A folder's st_size measures the directory entry itself, not its contents, so it is left out
    // of the sums.
    facts.size = facts.kind == PathKind::Folder ? 0 : static_cast<qint64>(status.st_size);
    facts.modified = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(status.st_mtim.tv_sec))
                         .addMSecs(status.st_mtim.tv_nsec / 1000000);
    // Drops the file type bits: 0100644 becomes 0644.
    facts.mode = status.st_mode & 07777u;
    facts.owner = userName(status.st_uid);
    facts.group = groupName(status.st_gid);
    return facts;
}

FolderTotal sumFolder(const QString& folder, const std::atomic<bool>& stop,
                      const std::function<void(const FolderTotal&)>& progress, int progressEvery)
{
    FolderTotal total;
    // Without FollowSymlinks the iterator does not enter links to folders.
    QDirIterator entries(folder,
                         QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
    int sinceReport = 0;
    while (entries.hasNext()) {
        // Relaxed order is enough because the flag guards no other data. The partial total is
        // returned marked incomplete.
        if (stop.load(std::memory_order_relaxed)) {
            total.complete = false;
            return total;
        }
        const QString path = entries.next();
        struct stat status {};
        // An entry that lstat cannot read, for instance one deleted since it was listed, is
        // counted nowhere and leaves `complete` as it is.
        if (!lstatPath(path, status)) {
            continue;
        }
        if (S_ISDIR(status.st_mode)) {
            ++total.folders;
            // The iterator skips a folder it cannot list without a word.
            if (::access(QFile::encodeName(path).constData(), R_OK | X_OK) != 0) {
                // Listing a folder needs read permission and reaching its entries needs execute
                // permission; lacking either, the sum misses something.
                total.complete = false;
            }
        } else {
            ++total.files;
            total.bytes += static_cast<qint64>(status.st_size);
        }
        // With 2500 entries and the default of 1000, reports come after 1000 and 2000; the last
        // 500 show only in the returned total.
        if (progress && ++sinceReport >= progressEvery) {
            sinceReport = 0;
            progress(total);
        }
    }
    return total;
}

} // namespace veltrane::ui::properties
