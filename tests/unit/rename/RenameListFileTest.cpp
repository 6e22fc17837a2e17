/*
 * Checks how the program receives its list of paths from a file named in its arguments, and that
 * the list file is deleted once it has been read.
 */
#include "rename/RenameListFile.h"

#include "files/HandOverList.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane::rename;

namespace {

// The list is written with encodeHandOverList, so writer and reader are tested against each other.
// The listed paths are returned as they stand and need not exist.
TEST(TakeRenameList, ReadsTheLinesAndDeletesTheFile)
{
    QTemporaryDir dir;
    const QString list = dir.filePath(u"123"_s);
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(veltrane::files::encodeHandOverList({u"/a b.txt"_s, u"/ё.txt"_s}));
    // Closing flushes the buffered bytes; without it the reader could find an empty file.
    file.close();

    const RenameListRead read = takeRenameList({u"rename"_s, list});
    EXPECT_TRUE(read.error.isEmpty());
    EXPECT_EQ(read.paths, (QStringList{u"/a b.txt"_s, u"/ё.txt"_s}));
    EXPECT_FALSE(QFile::exists(list));
}

// Starting without a list is normal and gives no error, while a list that was named but cannot be
// read does. Both return no paths, so the caller has to look at the error to tell them apart.
TEST(TakeRenameList, NoListOrAMissingOne)
{
    const RenameListRead none = takeRenameList({u"rename"_s});
    EXPECT_TRUE(none.paths.isEmpty());
    EXPECT_TRUE(none.error.isEmpty());

    const RenameListRead missing = takeRenameList({u"rename"_s, u"/nonexistent/list"_s});
    EXPECT_TRUE(missing.paths.isEmpty());
    EXPECT_FALSE(missing.error.isEmpty());
}

} // namespace
