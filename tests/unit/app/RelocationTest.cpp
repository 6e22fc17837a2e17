#include "app/Relocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

using namespace Qt::StringLiterals;
using veltrane::app::DataFolderRelocation;

namespace {

class RelocationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(oldFolder()));
        ASSERT_TRUE(QDir().mkpath(newFolder()));
    }

    QString oldFolder() const { return root.filePath(u"old"_s); }
    QString newFolder() const { return root.filePath(u"new"_s); }

    static void put(const QString& folder, const QString& name, const QByteArray& bytes)
    {
        QFile file(folder + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    static QByteArray read(const QString& folder, const QString& name)
    {
        QFile file(folder + u'/' + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static bool exists(const QString& folder, const QString& name)
    {
        return QFile::exists(folder + u'/' + name);
    }

    // A typical old folder: three slots, the options, the history.
    QMap<QString, QByteArray> fillOldFolder(qsizetype historySize = 100)
    {
        QMap<QString, QByteArray> files{
            {u"cp.0"_s, "snap0"},     {u"cp.r.0"_s, "CF_TEXT\r\n"},
            {u"cp.1"_s, "snap1"},     {u"cp.r.1"_s, "rec1"},
            {u"cp.sl.1"_s, "/a\r\n"}, {u"cp.2"_s, "snap2"},
            {u"cp.r.2"_s, "rec2"},    {u"id"_s, "2\r\n"},
            {u"options"_s, "1\r\n"},  {u"history"_s, QByteArray(historySize, 'h')},
        };
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            put(oldFolder(), it.key(), it.value());
        put(oldFolder(), u"option"_s, "[ololo]");
        put(oldFolder(), u"new_version"_s, "1.9");
        return files;
    }

    void relocate() const
    {
        DataFolderRelocation relocation(oldFolder(), newFolder());
        relocation.moveStateFiles();
        relocation.moveHistory();
    }

    QTemporaryDir root;
};

TEST_F(RelocationTest, MovesEveryStateFile)
{
    const auto files = fillOldFolder();
    relocate();
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        EXPECT_EQ(read(newFolder(), it.key()), it.value()) << it.key().toStdString();
        EXPECT_FALSE(exists(oldFolder(), it.key())) << it.key().toStdString();
    }
    EXPECT_FALSE(exists(oldFolder(), u"option"_s));
    EXPECT_FALSE(exists(oldFolder(), u"new_version"_s));
    EXPECT_FALSE(exists(newFolder(), u"new_version"_s));
}

TEST_F(RelocationTest, SameFolderWrittenDifferentlyMovesAndDeletesNothing)
{
    const auto files = fillOldFolder();
    ASSERT_TRUE(QFile::link(oldFolder(), root.filePath(u"link"_s)));
    const QString sameFolders[] = {oldFolder() + u"/"_s, oldFolder() + u"/./"_s,
                                   root.filePath(u"new/../old"_s), root.filePath(u"link"_s)};
    for (const QString& same : sameFolders) {
        DataFolderRelocation relocation(oldFolder(), same);
        EXPECT_TRUE(relocation.isSameFolder()) << same.toStdString();
        relocation.moveStateFiles();
        relocation.moveHistory();
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            EXPECT_EQ(read(oldFolder(), it.key()), it.value()) << it.key().toStdString();
    }
}

TEST_F(RelocationTest, FilesTheTargetHoldsWinWithoutLosingTheOnlyCopies)
{
    fillOldFolder();
    put(newFolder(), u"options"_s, "0\r\n");
    put(newFolder(), u"cp.r.2"_s, "their slot 2");
    put(newFolder(), u"history"_s, "their history");
    relocate();
    // The target's options win and the old ones go.
    EXPECT_EQ(read(newFolder(), u"options"_s), "0\r\n");
    EXPECT_FALSE(exists(oldFolder(), u"options"_s));
    // A slot or history already there is kept, and the old one is not deleted either.
    EXPECT_EQ(read(newFolder(), u"cp.r.2"_s), "their slot 2");
    EXPECT_FALSE(exists(newFolder(), u"cp.2"_s));
    EXPECT_EQ(read(oldFolder(), u"cp.2"_s), "snap2");
    EXPECT_EQ(read(oldFolder(), u"cp.r.2"_s), "rec2");
    EXPECT_EQ(read(newFolder(), u"history"_s), "their history");
    EXPECT_EQ(read(oldFolder(), u"history"_s), QByteArray(100, 'h'));
    // Slots the target did not hold moved as usual.
    EXPECT_EQ(read(newFolder(), u"cp.sl.1"_s), "/a\r\n");
    EXPECT_FALSE(exists(oldFolder(), u"cp.sl.1"_s));
}

TEST_F(RelocationTest, FullDiskHalfWayLeavesEveryFileReadableSomewhere)
{
    // The history and one slot are too big for what the "disk" can still take.
    const auto files = fillOldFolder(256 * 1024);
    put(oldFolder(), u"cp.3"_s, QByteArray(64 * 1024, 's'));
    put(oldFolder(), u"cp.r.3"_s, "rec3");

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Writes past 16 KiB now fail as on a full disk.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{16 * 1024, 16 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        DataFolderRelocation relocation(oldFolder(), newFolder());
        relocation.moveStateFiles();
        relocation.moveHistory();
        _exit(relocation.failures().size() == 3 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "failures not reported";

    auto all = files;
    all.insert(u"cp.3"_s, QByteArray(64 * 1024, 's'));
    all.insert(u"cp.r.3"_s, "rec3");
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        const bool inOld = read(oldFolder(), it.key()) == it.value();
        const bool inNew = read(newFolder(), it.key()) == it.value();
        EXPECT_TRUE(inOld || inNew) << it.key().toStdString();
    }
    // A slot moves whole or not at all.
    EXPECT_FALSE(exists(newFolder(), u"cp.r.3"_s));
    EXPECT_FALSE(exists(newFolder(), u"cp.3"_s));
    EXPECT_FALSE(exists(newFolder(), u"history"_s));
}

TEST_F(RelocationTest, FormatTablesMoveOrMergeSoMovedSnapshotsKeepTheirFormats)
{
    put(oldFolder(), u"formats"_s, "49200 text/html\r\n49300 image/png\r\n");
    relocate();
    EXPECT_EQ(read(newFolder(), u"formats"_s), "49200 text/html\r\n49300 image/png\r\n");
    EXPECT_FALSE(exists(oldFolder(), u"formats"_s));

    // Moving back into a folder with a table of its own: numbers both know stay, new ones join.
    put(oldFolder(), u"formats"_s, "49200 text/html\r\n49400 text/rtf\r\n");
    DataFolderRelocation back(newFolder(), oldFolder());
    put(newFolder(), u"formats"_s, "49200 text/html\r\n49300 image/png\r\n49400 image/bmp\r\n");
    back.moveStateFiles();
    EXPECT_EQ(read(oldFolder(), u"formats"_s),
              "49200 text/html\r\n49300 image/png\r\n49400 text/rtf\r\n");
    EXPECT_FALSE(exists(newFolder(), u"formats"_s));
}

// What a planted entry is, seen without following it; empty when there is none.
std::string entryKind(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return S_ISLNK(info.st_mode) ? "link" : S_ISFIFO(info.st_mode) ? "fifo" : "file";
}

// A link or FIFO planted at a state file's name in either folder is neither read nor written
// through, and nothing waits on a FIFO. One in the old folder keeps its slot or history there, as
// a file that cannot be copied does; one in the new folder is replaced by the moved file.
TEST_F(RelocationTest, LinksAndFifosInEitherFolderAreNeverFollowed)
{
    enum class Planted { LinkToOutside, DanglingLink, Fifo };
    struct Case {
        const char* what;
        bool inOldFolder;
        QString name;
        Planted planted;
        // The files that move or stay with the planted name.
        QStringList unit;
    };
    const QStringList slot1{u"cp.1"_s, u"cp.r.1"_s, u"cp.sl.1"_s};
    const QStringList history{u"history"_s};
    const Case cases[] = {
        {"old slot file linked outside", true, u"cp.1"_s, Planted::LinkToOutside, slot1},
        {"old slot file a dangling link", true, u"cp.sl.1"_s, Planted::DanglingLink, slot1},
        {"old history a FIFO", true, u"history"_s, Planted::Fifo, history},
        {"new options linked outside", false, u"options"_s, Planted::LinkToOutside, {u"options"_s}},
        {"new slot file a dangling link", false, u"cp.r.1"_s, Planted::DanglingLink, slot1},
        {"new id a FIFO", false, u"id"_s, Planted::Fifo, {u"id"_s}},
        {"new history linked outside", false, u"history"_s, Planted::LinkToOutside, history},
        {"new format table linked outside",
         false,
         u"formats"_s,
         Planted::LinkToOutside,
         {u"formats"_s}},
    };
    const QString outside = root.filePath(u"outside"_s);
    const QString nowhere = root.filePath(u"nowhere"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& folder : {oldFolder(), newFolder()}) {
            ASSERT_TRUE(QDir(folder).removeRecursively());
            ASSERT_TRUE(QDir().mkpath(folder));
        }
        put(root.path(), u"outside"_s, "outside");
        auto files = fillOldFolder();
        files.insert(u"formats"_s, "49200 text/html\r\n");
        put(oldFolder(), u"formats"_s, files.value(u"formats"_s));

        const QString plantedPath = (c.inOldFolder ? oldFolder() : newFolder()) + u'/' + c.name;
        QFile::remove(plantedPath);
        switch (c.planted) {
        case Planted::LinkToOutside:
            ASSERT_TRUE(QFile::link(outside, plantedPath));
            break;
        case Planted::DanglingLink:
            ASSERT_TRUE(QFile::link(nowhere, plantedPath));
            break;
        case Planted::Fifo:
            ASSERT_EQ(::mkfifo(QFile::encodeName(plantedPath).constData(), 0600), 0);
            break;
        }
        const std::string plantedKind = entryKind(plantedPath);

        DataFolderRelocation relocation(oldFolder(), newFolder());
        relocation.moveStateFiles();
        relocation.moveHistory();

        EXPECT_EQ(read(root.path(), u"outside"_s), "outside");
        EXPECT_FALSE(QFileInfo::exists(nowhere));
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            const QString& file = it.key();
            SCOPED_TRACE(file.toStdString());
            const bool stays = c.inOldFolder && c.unit.contains(file);
            if (file == c.name && stays) {
                EXPECT_EQ(entryKind(oldFolder() + u'/' + file), plantedKind);
            } else {
                const QString holder = stays ? oldFolder() : newFolder();
                EXPECT_EQ(entryKind(holder + u'/' + file), "file");
                EXPECT_EQ(read(holder, file), it.value());
            }
            EXPECT_EQ(entryKind((stays ? newFolder() : oldFolder()) + u'/' + file), "");
        }
        EXPECT_EQ(relocation.failures(), c.inOldFolder ? c.unit : QStringList());
    }
}

// A snapshot may be as large as a capture; it moves whole, without a limit of its own.
TEST_F(RelocationTest, ALargeSnapshotMovesWhole)
{
    QByteArray snapshot(64 * 1024 * 1024 + 3, 'x');
    snapshot[0] = '\0';
    snapshot[snapshot.size() - 1] = '\xff';
    put(oldFolder(), u"cp.4"_s, snapshot);
    relocate();
    EXPECT_EQ(read(newFolder(), u"cp.4"_s), snapshot);
    EXPECT_FALSE(exists(oldFolder(), u"cp.4"_s));
}

} // namespace
