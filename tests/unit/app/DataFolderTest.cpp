#include "app/DataFolder.h"

#include "app/IniFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace veltrane::app;

namespace {

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(program()));
        ASSERT_TRUE(QDir().mkpath(root.filePath(u"data"_s)));
    }

    QString program() const { return root.filePath(u"prog"_s); }
    QString userDefault() const { return root.filePath(u"data/Quorrin Programs/Veltrane"_s); }
    DataFolderLocator locator() const
    {
        return {program(), root.filePath(u"data"_s), root.filePath(u"config"_s)};
    }

    void writeChoice(const QString& count, const QString& dir) const
    {
        IniDocument ini;
        ini.setValue(u"dir"_s, u"count"_s, count);
        ini.setValue(u"dir"_s, u"dir"_s, dir);
        ASSERT_TRUE(writeIniFile(program() + u"/dir"_s, ini));
    }

    IniDocument recordedChoice() const { return *readIniFile(program() + u"/dir"_s); }

    static int permissionBits(const QString& path)
    {
        return static_cast<int>(QFileInfo(path).permissions() &
                                (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                 QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                 QFile::ReadOther | QFile::WriteOther | QFile::ExeOther));
    }

    // Every file and folder under the root, with the content of each file.
    QStringList everything() const
    {
        QStringList entries;
        QDirIterator it(root.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            entries.append(
                path + u' ' +
                (file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString()));
        }
        entries.sort();
        return entries;
    }

    QTemporaryDir root;
};

const int PrivateFolder = static_cast<int>(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

TEST_F(DataFolderTest, FirstStartUsesThePrivateUserFolderAndRecordsIt)
{
    const DataFolderChoice choice = locator().resolve();
    EXPECT_EQ(choice.folder, userDefault());
    EXPECT_EQ(choice.mode, UserFolder);
    EXPECT_TRUE(QFileInfo(userDefault()).isDir());
    EXPECT_EQ(permissionBits(userDefault()), PrivateFolder);
    EXPECT_EQ(recordedChoice().value(u"dir", u"count"), u"1"_s);
    EXPECT_EQ(recordedChoice().value(u"dir", u"dir"), userDefault());
}

TEST_F(DataFolderTest, StateBesideTheProgramWinsOverTheRecordedChoice)
{
    writeChoice(u"2"_s, root.filePath(u"elsewhere"_s));
    QFile(program() + u"/id"_s).open(QIODevice::WriteOnly);
    QFile(program() + u"/options"_s).open(QIODevice::WriteOnly);
    const DataFolderChoice choice = locator().resolve();
    EXPECT_EQ(choice.folder, program());
    EXPECT_EQ(choice.mode, BesideProgram);
    EXPECT_EQ(recordedChoice().value(u"dir", u"count"), u"0"_s);
    EXPECT_EQ(recordedChoice().value(u"dir", u"dir"), program());
}

TEST_F(DataFolderTest, UsableChosenFolderIsCreatedPrivateAndKept)
{
    const QString chosen = root.filePath(u"my clips/deep/er"_s);
    writeChoice(u"2"_s, chosen + u"/"_s);
    const DataFolderChoice choice = locator().resolve();
    EXPECT_EQ(choice.folder, chosen);
    EXPECT_EQ(choice.mode, ChosenFolder);
    EXPECT_EQ(permissionBits(chosen), PrivateFolder);
    EXPECT_EQ(recordedChoice().value(u"dir", u"dir"), chosen);
    EXPECT_EQ(recordedChoice().value(u"dir", u"count"), u"2"_s);
}

TEST_F(DataFolderTest, UnusableChosenFolderFallsBackToTheUserFolder)
{
    QFile blocker(root.filePath(u"a-file"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString cases[] = {
        u""_s,                            // empty
        u"relative/clips"_s,              // relative to wherever we happen to run
        root.filePath(u"a-file"_s),       // a file, not a folder
        root.filePath(u"a-file/below"_s), // cannot be created
    };
    for (const QString& chosen : cases) {
        writeChoice(u"2"_s, chosen);
        const DataFolderChoice choice = locator().resolve();
        EXPECT_EQ(choice.folder, userDefault()) << chosen.toStdString();
        EXPECT_EQ(choice.mode, UserFolder) << chosen.toStdString();
        EXPECT_EQ(recordedChoice().value(u"dir", u"count"), u"1"_s) << chosen.toStdString();
        EXPECT_EQ(recordedChoice().value(u"dir", u"dir"), userDefault()) << chosen.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(program() + u"/relative"_s));
    EXPECT_TRUE(QFileInfo(root.filePath(u"a-file"_s)).isFile());
}

TEST_F(DataFolderTest, UnknownModeKeepsTheProgramFolderAndTheRecordedPath)
{
    writeChoice(u"7"_s, u"/somewhere/else"_s);
    const DataFolderChoice choice = locator().resolve();
    EXPECT_EQ(choice.folder, program());
    EXPECT_EQ(recordedChoice().value(u"dir", u"dir"), u"/somewhere/else"_s);
    EXPECT_EQ(recordedChoice().value(u"dir", u"count"), u"7"_s);
}

TEST_F(DataFolderTest, ReadOnlyProgramFolderKeepsTheChoiceInTheConfigFolder)
{
    // Root may write anywhere, so the program folder is made unusable by being a dangling path.
    const DataFolderLocator installed(root.filePath(u"missing-install"_s), root.filePath(u"data"_s),
                                      root.filePath(u"config"_s));
    const QString configChoice = root.filePath(u"config/Quorrin Programs/Veltrane/dir"_s);
    EXPECT_EQ(installed.folderChoiceFileForWriting(), configChoice);
    const DataFolderChoice first = installed.resolve();
    EXPECT_EQ(first.folder, userDefault());
    ASSERT_TRUE(QFileInfo(configChoice).isFile());

    const QString chosen = root.filePath(u"chosen"_s);
    ASSERT_TRUE(installed.record({chosen, ChosenFolder}));
    EXPECT_EQ(installed.folderChoiceFileForReading(), configChoice);
    EXPECT_EQ(installed.resolve().folder, chosen);
}

TEST_F(DataFolderTest, LocateFindsWhatAStartWouldWithoutWritingAnything)
{
    QFile blocker(root.filePath(u"a-file"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_TRUE(QDir().mkpath(root.filePath(u"existing"_s)));
    struct Case {
        const char* name;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"no choice file", [] {}},
        {"the user folder", [&] { writeChoice(u"1"_s, userDefault()); }},
        {"an existing chosen folder", [&] { writeChoice(u"2"_s, root.filePath(u"existing/"_s)); }},
        {"a chosen folder not created yet", [&] { writeChoice(u"2"_s, root.filePath(u"new"_s)); }},
        {"a chosen folder that cannot be one",
         [&] { writeChoice(u"2"_s, root.filePath(u"a-file"_s)); }},
        {"an unknown mode", [&] { writeChoice(u"7"_s, u"/somewhere/else"_s); }},
        {"state beside the program",
         [&] {
             writeChoice(u"2"_s, root.filePath(u"existing"_s));
             QFile(program() + u"/id"_s).open(QIODevice::WriteOnly);
             QFile(program() + u"/options"_s).open(QIODevice::WriteOnly);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(program() + u"/dir"_s);
        c.prepare();
        const QStringList before = everything();
        const DataFolderChoice located = locator().locate();
        EXPECT_EQ(everything(), before);

        const DataFolderChoice resolved = locator().resolve();
        EXPECT_EQ(located.folder, resolved.folder);
        EXPECT_EQ(located.mode, resolved.mode);
    }
}

} // namespace
