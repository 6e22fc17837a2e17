/*
 * Builds folder trees on disk from a map and reads them back into the same form, so a test can
 * compare a whole tree as one value. Text, folders and links made by makeTree come back from
 * treeOf under the same keys, along with any parent folders it had to add. Times and modes are not
 * in the map; statOf and setTime handle file metadata separately.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QMap<QString, QString>& tree, std::ostream* out)
{
    // Values are cut to 40 characters, so two files that differ only later print alike.
    for (auto it = tree.begin(); it != tree.end(); ++it)
        *out << "\n  " << it.key().toStdString() << ": " << it.value().left(40).toStdString();
}

namespace veltrane::files::test {

using namespace Qt::StringLiterals;

// A folder's content as relative path -> what is there: a file's text, "<folder>" for a
// folder, "-> target" for a symbolic link, "<special>" for a pipe or device.
using Tree = QMap<QString, QString>;

inline const QString FolderMark = QStringLiteral("<folder>");
inline const QString SpecialMark = QStringLiteral("<special>");

inline QString link(const QString& target)
{
    return u"-> "_s + target;
}

// Makes every entry of `tree` below `root`; parent folders are made as needed.
inline bool makeTree(const QString& root, const Tree& tree)
{
    // The map is sorted, so "a" comes before "a/b" and a listed folder exists before its content.
    for (auto it = tree.begin(); it != tree.end(); ++it) {
        const QString path = root + u'/' + it.key();
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return false;
        if (it.value() == FolderMark) {
            if (!QDir().mkpath(path))
                return false;
        } else if (it.value().startsWith(u"-> "_s)) {
            // Dropping three characters turns "-> ../x" into the target "../x", which need not
            // exist.
            if (::symlink(it.value().mid(3).toUtf8().constData(), path.toUtf8().constData()) != 0)
                return false;
        } else {
            QFile file(path);
            const QByteArray bytes = it.value().toUtf8();
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                return false;
        }
    }
    return true;
}

inline Tree treeOf(const QString& root)
{
    Tree tree;
    // System is needed to list broken links and pipes. Links to folders are not entered.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = QDir(root).relativeFilePath(path);
        // Links are tested first because isDir and isFile look at the target.
        if (info.isSymLink()) {
            char target[4096] = {};
            // readlink adds no terminating zero, so the returned length bounds the text.
            const ssize_t length = ::readlink(path.toUtf8().constData(), target, sizeof target);
            tree.insert(relative, link(QString::fromUtf8(target, length < 0 ? 0 : length)));
        } else if (info.isDir()) {
            tree.insert(relative, FolderMark);
        } else if (!info.isFile()) {
            tree.insert(relative, SpecialMark);
        } else {
            QFile file(path);
            tree.insert(relative, file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll())
                                                                 : u"<unreadable>"_s);
        }
    }
    return tree;
}

inline struct stat statOf(const QString& path)
{
    struct stat info {};
    ::lstat(path.toUtf8().constData(), &info);
    return info;
}

// Sets the modification time (and the access time) of a file, folder or link.
inline bool setTime(const QString& path, time_t seconds)
{
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    // Adding an entry to a folder updates its time, so set folder times after filling them.
    return ::utimensat(AT_FDCWD, path.toUtf8().constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace veltrane::files::test
