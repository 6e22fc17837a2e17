#include "app/Session.h"

#include "app/AutostartSync.h"
#include "app/OptionsFile.h"
#include "app/Relocation.h"
#include "app/StateFile.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace veltrane::app {

ProgramPaths ProgramPaths::of(const QString& programFile)
{
    const QFileInfo info(programFile);
    return {info.absoluteFilePath(), info.absolutePath()};
}

Session::Session(platform::Platform& platform, StartMode mode, const QString& programFile)
    : m_platform(platform)
{
    m_state.mode = mode;
    m_state.program = ProgramPaths::of(programFile);
}

bool Session::claimInstance()
{
    if (m_state.mode != StartMode::Normal)
        return true;
    if (!m_platform.instanceLock->tryAcquire())
        return false;
    // An update that ran has done its work by now, and one that was cut short gave up: the copy it
    // ran from, its download and the copy it swaps in are left over.
    for (const QString& leftover :
         {m_state.program.folder + u"/tmp.exe"_s, m_state.program.file + u".tmp"_s,
          m_state.program.file + u".new"_s})
        QFile::remove(leftover);
    return true;
}

void Session::start()
{
    const DataFolderLocator locator(m_state.program.folder, m_platform.userFolders->appDataFolder(),
                                    m_platform.userFolders->configFolder());
    m_state.data = locator.resolve();
    m_state.settings.dataFolder = m_state.data.folder;
    m_state.settings.dataFolderMode = m_state.data.mode;
    if (m_state.mode == StartMode::Normal)
        removeUnfinishedWrites(locator);

    const bool firstStart = !QFileInfo::exists(m_state.dataFile(u"options"_s));
    m_platform.memoryTrimmer->trim();
    m_state.settings.autostart =
        syncAutostartEntry(*m_platform.autostart, m_state.program.file, firstStart);
    loadOptions(firstStart);
    // The main window alone runs without the options dialog, which is what reads the option file:
    // every switch stays off and every number 0, so that it records no history beside a normal
    // instance. Only its opacity takes the value when absent, or the window would be invisible.
    if (m_state.mode == StartMode::Normal)
        loadOptionFile(m_state.dataFile(u"option"_s), m_state.settings);
    else
        m_state.settings.setValue(Option::AlphaValue, optionInfo(Option::AlphaValue).defaultValue);
}

void Session::removeUnfinishedWrites(const DataFolderLocator& locator) const
{
    // The history's files are copied through temporaries when the data folder moves.
    removeUnfinishedReplacements(
        m_state.data.folder,
        {u"options"_s, u"option"_s, FormatTableFileName, u"history"_s, u"history-wal"_s});
    for (const QFileInfo& choiceFile : {QFileInfo(locator.folderChoiceFileForReading()),
                                        QFileInfo(locator.folderChoiceFileForWriting())})
        removeUnfinishedReplacements(choiceFile.path(), {choiceFile.fileName()});
}

Language Session::savedLanguage() const
{
    // Read as the main program reads it, which starts in Russian, so that a helper speaks the
    // language of the program that started it.
    const std::optional<QList<int>> lines =
        readOptionsFile(locator().locate().folder + u"/options"_s);
    return languageFromOptionsLines(lines.value_or(QList<int>()), Language::Russian);
}

void Session::loadOptions(bool firstStart)
{
    const QRect workArea = m_platform.desktop->workArea();
    m_state.placement = defaultPlacement(workArea);
    m_state.settings.language = Language::Russian;
    if (firstStart)
        return;
    if (const auto lines = readOptionsFile(m_state.dataFile(u"options"_s)))
        applyOptionsLines(*lines, workArea, m_state.settings.language, m_state.placement);
}

bool Session::saveOptions() const
{
    return writeOptionsFile(m_state.dataFile(u"options"_s),
                            optionsLinesFor(m_state.settings.language, m_state.placement));
}

DataFolderLocator Session::locator() const
{
    return {m_state.program.folder, m_platform.userFolders->appDataFolder(),
            m_platform.userFolders->configFolder()};
}

QString Session::defaultDataFolder() const
{
    return locator().defaultFolder();
}

bool Session::recordDataFolder(const DataFolderChoice& choice) const
{
    return locator().record(choice);
}

void Session::relocateTo(const DataFolderChoice& chosen, const std::function<void()>& closeHistory)
{
    DataFolderRelocation relocation(m_state.data.folder, chosen.folder);
    relocation.moveStateFiles();
    closeHistory();
    m_state.databaseReleased = true;
    relocation.moveHistory();
    if (!relocation.isSameFolder())
        m_state.data = chosen;
    m_state.settings.dataFolder = m_state.data.folder;
    m_state.settings.dataFolderMode = chosen.mode;
    m_platform.launcher->startDetached(m_state.program.file, {u"reboot"_s}, m_state.program.folder);
    QCoreApplication::quit();
}

} // namespace veltrane::app
