#include "rename/RenameRun.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace veltrane::rename {

namespace {

QString systemError(int code)
{
    return qt_error_string(code);
}

} // namespace

bool renameWithoutReplacing(const QString& from, const QString& to, QString* error)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    // The kernel refuses an existing target in the same step as the rename, so nothing that
    // appears meanwhile can be replaced.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0)
        return true;
    int code = errno;
    if (code == EINVAL || code == ENOSYS) {
        // File systems without that flag: a hard link fails on an existing target just as well;
        // folders cannot be linked and are left alone rather than risk replacing something.
        struct stat info {};
        if (::lstat(source.constData(), &info) == 0 && !S_ISDIR(info.st_mode) &&
            ::link(source.constData(), target.constData()) == 0) {
            if (::unlink(source.constData()) == 0)
                return true;
            code = errno;
            ::unlink(target.constData());
        } else {
            code = errno;
        }
    }
    if (error)
        *error = systemError(code);
    return false;
}

RenameRun::RenameRun(QStringList oldPaths, QStringList newPaths)
    : m_oldPaths(std::move(oldPaths)), m_newPaths(std::move(newPaths))
{}

bool RenameRun::renameNext()
{
    if (renameFinished())
        return false;
    if (!renameWithoutReplacing(m_oldPaths[m_renamed], m_newPaths[m_renamed], &m_error))
        return false;
    ++m_renamed;
    return true;
}

bool RenameRun::undoNext()
{
    if (undoFinished())
        return false;
    const qsizetype last = m_renamed - 1;
    if (!renameWithoutReplacing(m_newPaths[last], m_oldPaths[last], &m_error))
        return false;
    m_renamed = last;
    return true;
}

} // namespace veltrane::rename
