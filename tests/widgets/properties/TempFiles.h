#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace veltrane::ui::properties::test {

// Files, folders and links of chosen sizes below a temporary folder.
class TempFiles {
protected:
    QString path(const QString& relative) const { return root.filePath(relative); }

    // A file of `size` bytes; its folders are made as needed.
    void makeFile(const QString& relative, qsizetype size)
    {
        QFile file(path(relative));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(QByteArray(size, 'x')), size);
    }

    void makeLink(const QString& target, const QString& relative)
    {
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(),
                            QFile::encodeName(path(relative)).constData()),
                  0);
    }

    void changeMode(const QString& relative, uint mode)
    {
        ASSERT_EQ(::chmod(QFile::encodeName(path(relative)).constData(), mode), 0);
    }

    QTemporaryDir root;
};

} // namespace veltrane::ui::properties::test
