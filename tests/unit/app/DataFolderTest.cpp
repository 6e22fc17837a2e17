/*
 * Checks how the data folder is chosen, by running the locator on a throwaway directory tree.
 * State passes from one call to the next on disk: in the choice file with its count and dir
 * values, in the id and options files beside the program, and in the modes and owners of the
 * folders. A test prepares these, calls resolve(), which may create a folder and record the
 * decision, and compares the answer with the files left behind. locate() must give the same answer
 * and write nothing. In a recorded choice, count 0 goes with the program folder, 1 with the user
 * folder and 2 with a chosen one.
 */
#include "app/DataFolder.h"

#include "app/IniFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace veltrane::app;

namespace {

class DataFolderTest : public ::testing::Test {
protected:
    // The configuration folder is not created here, so a choice recorded there also shows that its
    // parent folders get made.
    void SetUp() override
    {
        // Under a umask of 0002 this call alone would leave the folder at 0775, which the group
        // may write to, and tests that rely on state or a choice file beside the program would
        // fail.
        ASSERT_TRUE(QDir().mkpath(program()));
        // Whatever the umask, the program folder is the user's alone.
        ASSERT_EQ(::chmod(QFile::encodeName(program()).constData(), 0700), 0);
        ASSERT_TRUE(QDir().mkpath(root.filePath(u"data"_s)));
    }

    QString program() const { return root.filePath(u"prog"_s); }
    QString userDefault() const { return root.filePath(u"data/Quorrin Programs/Veltrane"_s); }
    // Each call builds a new locator, so a second resolve() sees what the first one left on disk
    // and nothing the first locator held.
    DataFolderLocator locator() const
    {
        return {program(), root.filePath(u"data"_s), root.filePath(u"config"_s)};
    }

    // The count is text rather than a DataFolderMode, so a test can record a value such as 7 that
    // stands for no known mode. A failed assertion in here leaves this helper but not the calling
    // test.
    void writeChoice(const QString& count, const QString& dir) const
    {
        IniDocument ini;
        ini.setValue(u"dir"_s, u"count"_s, count);
        ini.setValue(u"dir"_s, u"dir"_s, dir);
        ASSERT_TRUE(writeIniFile(program() + u"/dir"_s, ini));
    }

    // Reads the choice beside the program, not the one in the configuration folder. The result is
    // dereferenced unchecked, so the file must exist by then.
    IniDocument recordedChoice() const { return *readIniFile(program() + u"/dir"_s); }

    // Qt also reports what the current user may do, as separate bits. A 0700 folder of one's own
    // gives 0x7700, and the mask takes it down to the owner's 0x7000, which is the value of
    // PrivateFolder.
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
        // Modes and owners are not part of the result, so a change to those alone goes unnoticed
        // by a comparison.
        QDirIterator it(root.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // A folder cannot be opened for reading as a file, so its entry is just its path and a
            // space.
            QFile file(path);
            entries.append(
                path + u' ' +
                (file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString()));
        }
        // QDirIterator promises no order, and two listings of the same tree must compare equal.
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
    EXPECT_EQ(choice.mode, DataFolderMode::UserFolder);
    EXPECT_TRUE(QFileInfo(userDefault()).isDir());
    EXPECT_EQ(permissionBits(userDefault()), PrivateFolder);
    EXPECT_EQ(recordedChoice().value(u"dir", u"count"), u"1"_s);
    EXPECT_EQ(recordedChoice().value(u"dir", u"dir"), userDefault());
}

TEST_F(DataFolderTest, StateBesideTheProgramWinsOverTheRecordedChoice)
{
    writeChoice(u"2"_s, root.filePath(u"elsewhere"_s));
    // The temporary QFile creates the file and closes it at the end of the statement. Both files
    // stay empty, so their presence is what makes the program folder win.
    QFile(program() + u"/id"_s).open(QIODevice::WriteOnly);
    QFile(program() + u"/options"_s).open(QIODevice::WriteOnly);
    const DataFolderChoice choice = locator().resolve();
    EXPECT_EQ(choice.folder, program());
    EXPECT_EQ(choice.mode, DataFolderMode::BesideProgram);
    EXPECT_EQ(recordedChoice().value(u"dir", u"count"), u"0"_s);
    EXPECT_EQ(recordedChoice().value(u"dir", u"dir"), program());
}

TEST_F(DataFolderTest, UsableChosenFolderIsCreatedPrivateAndKept)
{
    const QString chosen = root.filePath(u"my clips/deep/er"_s);
    // The trailing slash must be gone from both the returned folder and the recorded one.
    writeChoice(u"2"_s, chosen + u"/"_s);
    const DataFolderChoice choice = locator().resolve();
    EXPECT_EQ(choice.folder, chosen);
    EXPECT_EQ(choice.mode, DataFolderMode::ChosenFolder);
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
        // The choice has to be written again in each round, because the resolve() before it has
        // replaced it with count 1 and the user folder.
        writeChoice(u"2"_s, chosen);
        const DataFolderChoice choice = locator().resolve();
        EXPECT_EQ(choice.folder, userDefault()) << chosen.toStdString();
        EXPECT_EQ(choice.mode, DataFolderMode::UserFolder) << chosen.toStdString();
        EXPECT_EQ(recordedChoice().value(u"dir", u"count"), u"1"_s) << chosen.toStdString();
        EXPECT_EQ(recordedChoice().value(u"dir", u"dir"), userDefault()) << chosen.toStdString();
    }
    // A relative choice must not have been created below the program folder either, and the file
    // in the way must still be a file.
    EXPECT_FALSE(QFileInfo::exists(program() + u"/relative"_s));
    EXPECT_TRUE(QFileInfo(root.filePath(u"a-file"_s)).isFile());
}

// A folder another user owns or may write to could have its state read, replaced or swapped for
// links by that user.
struct UnsafeFolder {
    const char* what;
    mode_t mode;
    uid_t owner;
};
// The case with another owner comes last because it needs root: without root the first three still
// run before the test is skipped. The sticky bit in 01777 keeps users from deleting each other's
// files but not from adding their own.
const UnsafeFolder unsafeFolders[] = {
    {"group may write", 0770, ::geteuid()},
    {"others may write", 0707, ::geteuid()},
    {"everyone may write, sticky", 01777, ::geteuid()},
    {"another user's", 0700, 65534},
};

// Gives the folder the mode and owner of the case; false when the owner cannot be changed (not
// root).
bool makeUnsafe(const QString& folder, const UnsafeFolder& c)
{
    const QByteArray name = QFile::encodeName(folder);
    if (::chmod(name.constData(), c.mode) != 0)
        return false;
    // The first three cases keep the owner and so skip chown. A group of -1 tells chown to leave
    // the group as it is.
    return c.owner == ::geteuid() || ::chown(name.constData(), c.owner, gid_t(-1)) == 0;
}

TEST_F(DataFolderTest, UnsafeChosenFolderFallsBackToTheUserFolder)
{
    for (const UnsafeFolder& c : unsafeFolders) {
        SCOPED_TRACE(c.what);
        const QString chosen = root.filePath(QString::fromUtf8(c.what));
        ASSERT_TRUE(QDir().mkpath(chosen));
        if (!makeUnsafe(chosen, c))
            GTEST_SKIP() << "only root can give a folder to another user";
        writeChoice(u"2"_s, chosen);
        EXPECT_FALSE(isSafeDataFolder(chosen));
        EXPECT_FALSE(unsafeDataFolderReason(chosen).isEmpty());

        // This has to come before resolve(), which rewrites the choice to count 1; after that,
        // locate() would no longer be looking at the rejected folder.
        EXPECT_EQ(locator().locate().folder, userDefault());
        const DataFolderChoice choice = locator().resolve();

        EXPECT_EQ(choice.folder, userDefault());
        EXPECT_EQ(choice.mode, DataFolderMode::UserFolder);
        EXPECT_EQ(recordedChoice().value(u"dir", u"count"), u"1"_s);
        EXPECT_EQ(QDir(chosen).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList());
    }
}

TEST_F(DataFolderTest, UnsafeProgramFolderHoldsNoPortableState)
{
    QFile(program() + u"/id"_s).open(QIODevice::WriteOnly);
    QFile(program() + u"/options"_s).open(QIODevice::WriteOnly);
    // Shows that the two files do count while the folder is private, so the later fallback is due
    // to the mode or owner alone.
    ASSERT_EQ(locator().resolve().folder, program());
    for (const UnsafeFolder& c : unsafeFolders) {
        SCOPED_TRACE(c.what);
        if (!makeUnsafe(program(), c))
            GTEST_SKIP() << "only root can give a folder to another user";

        EXPECT_EQ(locator().locate().folder, userDefault());
        const DataFolderChoice choice = locator().resolve();

        EXPECT_EQ(choice.folder, userDefault());
        EXPECT_EQ(choice.mode, DataFolderMode::UserFolder);
        // Puts the owner back so that it does not carry over into another case. The mode needs no
        // reset, since makeUnsafe() sets it each time.
        ASSERT_EQ(::chown(QFile::encodeName(program()).constData(), ::geteuid(), gid_t(-1)), 0);
    }
}

// The warnings logged while it lives.
class LoggedWarnings {
public:
    // Messages are not passed on to the previous handler, so they do not show in the test output
    // while this object lives. Use one at a time: destroying an inner one would clear s_current
    // and leave an outer one recording nothing.
    LoggedWarnings() : m_previous(qInstallMessageHandler(&record)) { s_current = this; }
    ~LoggedWarnings()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    // A copy would put the previous handler back a second time, possibly while the first object is
    // still recording.
    LoggedWarnings(const LoggedWarnings&) = delete;
    LoggedWarnings& operator=(const LoggedWarnings&) = delete;

    QString all() const { return m_texts.join(u'\n'); }

private:
    static void record(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtWarningMsg && s_current != nullptr)
            s_current->m_texts.append(text);
    }

    // A Qt message handler is a plain function pointer without a context argument, so record()
    // finds its object through this.
    static inline LoggedWarnings* s_current = nullptr;
    QtMessageHandler m_previous;
    QStringList m_texts;
};

// Others may have written a choice file beside a program folder they can write to or own, and
// steered the data into any folder of the user's. Such a file is ignored; the choice lives in
// the configuration folder, as for an install the user cannot write to.
TEST_F(DataFolderTest, AChoiceFileBesideAnUnsafeProgramFolderIsNeitherReadNorWritten)
{
    // The user's own folder, safe in itself: only where the choice file lies is in question.
    const QString steeredTo = root.filePath(u"steered to"_s);
    ASSERT_TRUE(QDir().mkpath(steeredTo));
    // The same 0700 as for the program folder, so that a loose umask cannot be the reason this
    // folder is passed over.
    ASSERT_EQ(::chmod(QFile::encodeName(steeredTo).constData(), 0700), 0);
    const QString beside = program() + u"/dir"_s;
    const QString configChoice = root.filePath(u"config/Quorrin Programs/Veltrane/dir"_s);
    const auto contentOf = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    for (const UnsafeFolder& c : unsafeFolders) {
        SCOPED_TRACE(c.what);
        // The previous round ended with a choice of steeredTo recorded here. Left in place, it
        // would be followed and the user folder expected below would not be the answer.
        QFile::remove(configChoice);
        writeChoice(u"2"_s, steeredTo);
        const QByteArray planted = contentOf(beside);
        if (!makeUnsafe(program(), c))
            GTEST_SKIP() << "only root can give a folder to another user";

        EXPECT_EQ(locator().folderChoiceFileForReading(), configChoice);
        EXPECT_EQ(locator().folderChoiceFileForWriting(), configChoice);
        EXPECT_EQ(locator().locate().folder, userDefault());
        // Installed after locate() has run, so the warning that names the ignored file must come
        // from resolve().
        LoggedWarnings warnings;
        const DataFolderChoice choice = locator().resolve();
        EXPECT_EQ(choice.folder, userDefault());
        EXPECT_EQ(choice.mode, DataFolderMode::UserFolder);
        EXPECT_TRUE(warnings.all().contains(beside)) << warnings.all().toStdString();
        EXPECT_EQ(readIniFile(configChoice).value_or(IniDocument()).value(u"dir", u"count"),
                  u"1"_s);
        EXPECT_EQ(contentOf(beside), planted);

        // A choice the user made, kept in the configuration folder, is still followed.
        ASSERT_TRUE(locator().record({steeredTo, DataFolderMode::ChosenFolder}));
        // The same folder that was ignored when named beside the program is accepted when named in
        // the configuration folder, so it is the place of the choice file that decides.
        EXPECT_EQ(locator().resolve().folder, steeredTo);
        EXPECT_EQ(contentOf(beside), planted);

        const QByteArray programName = QFile::encodeName(program());
        ASSERT_EQ(::chown(programName.constData(), ::geteuid(), gid_t(-1)), 0);
        // Both owner and mode go back, so the next round plants its choice file in a private
        // folder again.
        ASSERT_EQ(::chmod(programName.constData(), 0700), 0);
    }
}

TEST_F(DataFolderTest, AChosenLinkToASafeFolderIsUsed)
{
    const QString target = root.filePath(u"real"_s);
    ASSERT_TRUE(QDir().mkpath(target));
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0700), 0);
    const QString link = root.filePath(u"link"_s);
    ASSERT_TRUE(QFile::link(target, link));
    writeChoice(u"2"_s, link);

    // The link's own path is returned and not its target, while the target supplies the 0700 mode.
    EXPECT_EQ(locator().resolve().folder, link);
}

TEST(CleanAbsolutePath, OnlyAbsolutePathsThatTheChoiceFileCanHold)
{
    struct Case {
        QString path;
        QString clean;
    };
    // The path is stored as one line of the choice file. With a line break in it, the fifth path
    // would read back as a further [dir] section with count=0, so such paths give an empty result,
    // as relative and empty ones do.
    const Case cases[] = {
        {u"/home/u/clips/"_s, u"/home/u/clips"_s},
        {u"/home/u/./a//b"_s, u"/home/u/a/b"_s},
        {u"relative"_s, {}},
        {{}, {}},
        {u"/home/u\n[dir]\ncount=0"_s, {}},
        {u"/home/u\rx"_s, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cleanAbsolutePath(c.path), c.clean) << c.path.toStdString();
}

TEST_F(DataFolderTest, UnknownModeKeepsTheProgramFolderAndTheRecordedPath)
{
    writeChoice(u"7"_s, u"/somewhere/else"_s);
    // A mode that is not known must not be overwritten: both recorded values stay as they were,
    // though the program folder is used.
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
    // The chosen folder does not exist yet. The choice can be recorded all the same, and the later
    // resolve() has to return it from the configuration folder.
    ASSERT_TRUE(installed.record({chosen, DataFolderMode::ChosenFolder}));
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
    // The order matters. The first case runs before any resolve() has created the user folder, and
    // the state beside the program comes last because its id and options files are not removed
    // between rounds.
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
        // locate() must run first: resolve() may create the folder and rewrite the choice, and
        // locate() would then merely repeat a result already on disk.
        const DataFolderChoice located = locator().locate();
        EXPECT_EQ(everything(), before);

        const DataFolderChoice resolved = locator().resolve();
        // Only agreement is asked for, not a particular folder, so the test also holds when the
        // umask makes the existing folder one that gets rejected.
        EXPECT_EQ(located.folder, resolved.folder);
        EXPECT_EQ(located.mode, resolved.mode);
    }
}

} // namespace
