#include "app/DataFolder.h"

#include "app/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

} // namespace
