/*
 * Checks how a path is taken apart into file name, folder, extension and name without extension.
 * The functions work on the text alone, so the paths in the table need not exist. The folder
 * functions can be chained, since the folder of a path is itself a path.
 */
#include "rename/PathPieces.h"

#include <QString>

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;
using namespace veltrane::rename;

static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The last slash divides folder from name, and the last dot after it starts the extension, so the
// dot in "/a.dir/file" does not count. The dividing slash is dropped from the folder unless
// nothing or another slash stands before it: "/a.txt" gives "/", and "/d//a.txt" gives "/d//". In
// each row the name without extension followed by the extension gives the file name again; for
// ".htaccess" the first part is empty.
TEST(PathPieces, SplitsAtTheLastSlash)
{
    struct Case {
        const char* name;
        QString path;
        QString fileName;
        QString folder;
        QString folderName;
        QString extension;
        QString withoutExtension;
    };
    const Case cases[] = {
        {"Plain", u"/home/u/45bmp.ico"_s, u"45bmp.ico"_s, u"/home/u"_s, u"u"_s, u".ico"_s,
         u"45bmp"_s},
        {"TwoDots", u"/d/archive.tar.gz"_s, u"archive.tar.gz"_s, u"/d"_s, u"d"_s, u".gz"_s,
         u"archive.tar"_s},
        {"ABC", u"/d/a.b.c"_s, u"a.b.c"_s, u"/d"_s, u"d"_s, u".c"_s, u"a.b"_s},
        {"NoExtension", u"/d/README"_s, u"README"_s, u"/d"_s, u"d"_s, QString(), u"README"_s},
        {"LeadingDotIsAllExtension", u"/d/.htaccess"_s, u".htaccess"_s, u"/d"_s, u"d"_s,
         u".htaccess"_s, QString()},
        {"TrailingDot", u"/d/name."_s, u"name."_s, u"/d"_s, u"d"_s, u"."_s, u"name"_s},
        {"DotInFolderOnly", u"/a.dir/file"_s, u"file"_s, u"/a.dir"_s, u"a.dir"_s, QString(),
         u"file"_s},
        {"Cyrillic", u"/дом/Отчёт.ДОКС"_s, u"Отчёт.ДОКС"_s, u"/дом"_s, u"дом"_s, u".ДОКС"_s,
         u"Отчёт"_s},
        {"InTheRoot", u"/a.txt"_s, u"a.txt"_s, u"/"_s, QString(), u".txt"_s, u"a"_s},
        {"DoubleSlashKept", u"/d//a.txt"_s, u"a.txt"_s, u"/d//"_s, QString(), u".txt"_s, u"a"_s},
        {"NoSeparator", u"a.txt"_s, u"a.txt"_s, QString(), QString(), u".txt"_s, u"a"_s},
        {"EndsWithSlash", u"/d/"_s, QString(), u"/d"_s, u"d"_s, QString(), QString()},
        {"BackslashAndColonAreNameCharacters", u"/d/C:\\x.txt"_s, u"C:\\x.txt"_s, u"/d"_s, u"d"_s,
         u".txt"_s, u"C:\\x"_s},
        {"Empty", QString(), QString(), QString(), QString(), QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fileName(c.path).toString(), c.fileName);
        EXPECT_EQ(fileFolder(c.path).toString(), c.folder);
        // Applying fileName to the folder gives the name of the parent folder: "/home/u/45bmp.ico"
        // leads to "/home/u" and then to "u". A folder that ends in a slash gives an empty name.
        EXPECT_EQ(fileName(fileFolder(c.path)).toString(), c.folderName);
        EXPECT_EQ(fileExtension(c.path).toString(), c.extension);
        EXPECT_EQ(ExtractFileNameExcludeExt(c.path).toString(), c.withoutExtension);
    }
}

} // namespace
