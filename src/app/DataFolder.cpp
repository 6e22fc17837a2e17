/*
 * Decides which folder holds the program's state and keeps that decision in a small ini file. Both
 * resolve() and locate() go through find(), which turns the recorded mode into a folder and falls
 * back to the user's folder when a check fails. They differ in the check they pass: the one from
 * resolve() creates a missing chosen folder, the one from locate() creates no folder. resolve()
 * then makes the folder and writes the outcome back, while record() changes the file alone. The
 * locator keeps just its three base paths, so each call looks at the disk afresh.
 */
#include "app/DataFolder.h"

#include "app/IniFile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace veltrane::app {
namespace {

const QString Section = u"dir"_s;
const QString ModeKey = u"count"_s;
const QString FolderKey = u"dir"_s;
const QString ChoiceFileName = u"dir"_s;

// The state files whose presence beside the program means a portable install.
bool holdsPortableState(const QString& folder)
{
    // Both files must be there; one alone does not make the install portable.
    return QFileInfo::exists(folder + u"/id"_s) && QFileInfo::exists(folder + u"/options"_s);
}

bool isUsableChosenFolder(const QString& folder)
{
    // The folder is created before the write test, because isWritableFolder() refuses a folder
    // that does not exist. An empty path, which cleanAbsolutePath() gives for a relative one,
    // stops here.
    return !folder.isEmpty() && createPrivateFolder(folder) && isWritableFolder(folder);
}

// The warning for a folder that is not safe; empty for a safe one.
QString refusalOf(const QString& folder)
{
    const QString reason = unsafeDataFolderReason(folder);
    return reason.isEmpty() ? QString()
                            : u"The data folder "_s + folder + u" is not used: "_s + reason + u'.';
}

} // namespace

DataFolderLocator::DataFolderLocator(const QString& programFolder, const QString& appDataFolder,
                                     const QString& configFolder)
    : m_programFolder(programFolder), m_appDataFolder(appDataFolder), m_configFolder(configFolder)
{}

QString DataFolderLocator::defaultFolder() const
{
    return m_appDataFolder + u"/Quorrin Programs/Veltrane"_s;
}

QString DataFolderLocator::folderChoiceFileForReading() const
{
    const QString beside = m_programFolder + u'/' + ChoiceFileName;
    return QFileInfo(beside).isFile() && isSafeDataFolder(m_programFolder)
               ? beside
               : folderChoiceFileForWriting();
}

QString DataFolderLocator::folderChoiceFileForWriting() const
{
    if (isWritableFolder(m_programFolder) && isSafeDataFolder(m_programFolder))
        return m_programFolder + u'/' + ChoiceFileName;
    return m_configFolder + u"/Quorrin Programs/Veltrane/"_s + ChoiceFileName;
}

QString DataFolderLocator::ignoredChoiceFileWarning() const
{
    const QString beside = m_programFolder + u'/' + ChoiceFileName;
    const QString reason = unsafeDataFolderReason(m_programFolder);
    if (reason.isEmpty() || !QFileInfo::exists(beside))
        return {};
    return u"The folder-choice file "_s + beside + u" is not read, as the program's folder is "_s +
           u"not safe: "_s + reason + u'.';
}

std::optional<DataFolderMode> dataFolderModeOf(int number)
{
    // The range test relies on the enumerators being consecutive: 0 to 2 pass, while -1 or 3 gives
    // nothing.
    if (number < static_cast<int>(DataFolderMode::BesideProgram) ||
        number > static_cast<int>(DataFolderMode::ChosenFolder))
        return std::nullopt;
    return static_cast<DataFolderMode>(number);
}

DataFolderLocator::Found DataFolderLocator::find(ChosenFolderCheck check) const
{
    Found found{readIniFile(folderChoiceFileForReading()).value_or(IniDocument()),
                {m_programFolder, DataFolderMode::BesideProgram},
                0,
                {}};
    // A missing file, a missing key or a value that is no int all count as mode 1, the user's
    // folder.
    found.mode =
        found.choiceFile.intValue(Section, ModeKey, static_cast<int>(DataFolderMode::UserFolder));
    // State files beside the program outrank whatever mode was recorded.
    if (holdsPortableState(m_programFolder))
        found.mode = static_cast<int>(DataFolderMode::BesideProgram);

    // An unknown mode keeps the program's folder and leaves the recorded path alone.
    switch (dataFolderModeOf(found.mode).value_or(DataFolderMode::BesideProgram)) {
    case DataFolderMode::BesideProgram:
        break;
    case DataFolderMode::UserFolder:
        found.choice = {defaultFolder(), DataFolderMode::UserFolder};
        break;
    case DataFolderMode::ChosenFolder: {
        // Without a recorded path the program's own folder is tried. A relative path becomes empty
        // here and then fails either check.
        const QString chosen =
            cleanAbsolutePath(found.choiceFile.value(Section, FolderKey).value_or(m_programFolder));
        const bool usable = check(chosen);
        // The refusal is filled only for a folder that passed the check, so a folder that cannot
        // be created or written falls back without a warning text.
        found.refusal = usable ? refusalOf(chosen) : QString();
        found.choice = usable && found.refusal.isEmpty()
                           ? DataFolderChoice{chosen, DataFolderMode::ChosenFolder}
                           : DataFolderChoice{defaultFolder(), DataFolderMode::UserFolder};
        // The mode to record follows the folder taken, so a chosen folder that was turned down
        // changes 2 into 1.
        found.mode = static_cast<int>(found.choice.mode);
        break;
    }
    }
    // Unknown modes arrive here too. With mode 7 the number stays 7 while the program's folder
    // passes, and becomes 1 when it is refused.
    if (found.choice.mode == DataFolderMode::BesideProgram) {
        found.refusal = refusalOf(m_programFolder);
        if (!found.refusal.isEmpty()) {
            found.choice = {defaultFolder(), DataFolderMode::UserFolder};
            found.mode = static_cast<int>(DataFolderMode::UserFolder);
        }
    }
    return found;
}

DataFolderChoice DataFolderLocator::resolve() const
{
    if (const QString ignored = ignoredChoiceFileWarning(); !ignored.isEmpty())
        qWarning().noquote() << ignored;
    Found found = find(isUsableChosenFolder);
    if (!found.refusal.isEmpty())
        qWarning().noquote() << found.refusal << u"The data is kept in"_s << found.choice.folder;
    // The folder is made, and private, before the choice file names it.
    const DataFolderChoice& choice = found.choice;
    createPrivateFolder(choice.folder);
    // createPrivateFolder() leaves an existing folder's permissions as they are, so the user's
    // folder is set to 0700 on each start.
    if (choice.mode == DataFolderMode::UserFolder)
        QFile::setPermissions(choice.folder,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // For an unknown mode only the number is written back, unchanged, and the recorded path
    // survives.
    if (dataFolderModeOf(found.mode))
        found.choiceFile.setValue(Section, FolderKey, found.choice.folder);
    found.choiceFile.setIntValue(Section, ModeKey, found.mode);
    writeChoiceFile(found.choiceFile);
    return choice;
}

DataFolderChoice DataFolderLocator::locate() const
{
    // A chosen folder that does not exist yet would be created by the next start, and hold no
    // state until then.
    return find([](const QString& chosen) {
               return !chosen.isEmpty() && (!QFileInfo::exists(chosen) ||
                                            (isWritableFolder(chosen) && isSafeDataFolder(chosen)));
           })
        .choice;
}

bool DataFolderLocator::record(const DataFolderChoice& choice) const
{
    // Starting from the current file keeps its other keys. A folder name with a line break makes
    // setValue() fail, and then nothing is written.
    IniDocument choiceFile = readIniFile(folderChoiceFileForReading()).value_or(IniDocument());
    return choiceFile.setValue(Section, FolderKey, choice.folder) &&
           choiceFile.setIntValue(Section, ModeKey, static_cast<int>(choice.mode)) &&
           writeChoiceFile(choiceFile);
}

bool DataFolderLocator::writeChoiceFile(const IniDocument& choiceFile) const
{
    const QString path = folderChoiceFileForWriting();
    return QDir().mkpath(QFileInfo(path).path()) && writeIniFile(path, choiceFile);
}

bool createPrivateFolder(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    // Something that exists but is not a folder, such as a plain file, is a failure and stays
    // untouched.
    if (info.exists() || !QDir().mkpath(path))
        return false;
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool isWritableFolder(const QString& path)
{
    if (!QFileInfo(path).isDir())
        return false;
    // Creating a real file also catches what permission bits do not show, such as a read-only
    // mount. The probe is removed when it goes out of scope.
    QTemporaryFile probe(path + u"/tmp.XXXXXX"_s);
    return probe.open();
}

QString unsafeDataFolderReason(const QString& path)
{
    struct stat info {};
    // stat() follows links, so the target's owner and mode are judged. A path it cannot examine
    // gives no reason, which is why isSafeDataFolder() also asks for an existing folder.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    if (info.st_uid != ::geteuid())
        return u"it belongs to another user"_s;
    // Mode 0755 passes; 0775 is refused for its group write bit.
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return u"other users may write to it"_s;
    return {};
}

bool isSafeDataFolder(const QString& path)
{
    return QFileInfo(path).isDir() && unsafeDataFolderReason(path).isEmpty();
}

QString cleanAbsolutePath(const QString& path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || path.contains(u'\n') ||
        path.contains(u'\r'))
        return {};
    // For example, "/data/clips/../state/" comes back as "/data/state".
    return QDir::cleanPath(path);
}

} // namespace veltrane::app
