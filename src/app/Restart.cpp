#include "app/Restart.h"

#include "platform/Platform.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace veltrane::app {

int runReboot(platform::Platform& platform, const ProgramPaths& program)
{
    platform.instanceLock->waitUntilFree(InstanceEndTimeoutMs);
    return platform.launcher->startDetached(program.file, {}, program.folder) ? 0 : 1;
}

UpdateInstaller::UpdateInstaller(platform::Platform& platform, const ProgramPaths& self,
                                 Retry retry)
    : m_platform(platform), m_self(self), m_retry(retry)
{}

int UpdateInstaller::install(const QString& programFile)
{
    if (programFile.isEmpty() || !QFileInfo(programFile).isAbsolute())
        return 1;
    const QString replacement = programFile + u".tmp"_s;
    const QFileInfo download(replacement);
    bool swapped = false;
    if (download.isFile() && !download.isSymLink() && download.size() > 0) {
        // The old version must have ended, or the new one would find it still running.
        m_platform.instanceLock->waitUntilFree(InstanceEndTimeoutMs);
        swapped = swapIn(replacement, programFile);
    }
    if (!QFileInfo(programFile).isFile())
        return 1;
    const bool started = m_platform.launcher->startDetached(programFile, {}, m_self.folder);
    return swapped && started ? 0 : 1;
}

bool UpdateInstaller::swapIn(const QString& replacement, const QString& programFile) const
{
    QFile::setPermissions(replacement, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                           QFile::ExeOther);
    const QByteArray from = QFile::encodeName(replacement);
    const QByteArray to = QFile::encodeName(programFile);
    for (int attempt = 0; attempt < m_retry.attempts; ++attempt) {
        // rename(2) replaces the target in one step, even while the old version still runs.
        if (std::rename(from.constData(), to.constData()) == 0)
            return true;
        QThread::msleep(static_cast<unsigned long>(m_retry.interval.count()));
    }
    return false;
}

} // namespace veltrane::app
