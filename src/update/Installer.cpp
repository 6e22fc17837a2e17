#include "update/Installer.h"

#include "app/Restart.h"
#include "platform/Platform.h"
#include "update/ReleaseFiles.h"
#include "update/ReleaseManifest.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sys/stat.h>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace veltrane::update {
namespace {

constexpr mode_t ProgramMode = S_IRWXU | S_IRGRP | S_IXGRP | S_IROTH | S_IXOTH;

} // namespace

UpdateInstaller::UpdateInstaller(platform::Platform& platform, const app::ProgramPaths& self,
                                 const PublicKey& key, Retry retry, QString ownImage)
    : m_platform(platform), m_self(self), m_key(key), m_retry(retry),
      m_ownImage(std::move(ownImage))
{}

int UpdateInstaller::install(const QStringList& handOver)
{
    const QString programFile = handOver.value(0);
    if (programFile.isEmpty() || !QFileInfo(programFile).isAbsolute())
        return 1;
    const QString download = programFile + u".tmp"_s;
    const std::optional<QByteArray> program = checkedDownload(download, handOver);
    if (!program)
        QFile::remove(download);
    // The old version must have ended before its file is replaced; and a program started while
    // it still holds the lock would end at once.
    if (!m_platform.instanceLock->waitUntilFree(app::InstanceEndTimeoutMs))
        return 1;
    const bool swapped = program && swapIn(*program, programFile);
    if (swapped)
        QFile::remove(download);
    if (!QFileInfo(programFile).isFile())
        return 1;
    const bool started = m_platform.launcher->startDetached(programFile, {}, m_self.folder);
    return swapped && started ? 0 : 1;
}

std::optional<QByteArray> UpdateInstaller::checkedDownload(const QString& download,
                                                           const QStringList& handOver) const
{
    std::optional<QByteArray> program = readRegularFile(download, ProgramSizeLimit);
    if (!program)
        return std::nullopt;
    if (handOver.size() > 1) {
        const std::optional<ReleaseManifest> manifest = readSignedManifest(
            handOver.value(1).toLatin1(), QByteArray::fromHex(handOver.value(2).toLatin1()), m_key);
        if (manifest && manifest->describes(*program))
            return program;
        return std::nullopt;
    }
    const std::optional<QByteArray> own =
        readRegularFile(m_ownImage, ProgramSizeLimit, Links::Follow);
    if (own && *own == *program)
        return program;
    return std::nullopt;
}

bool UpdateInstaller::swapIn(const QByteArray& program, const QString& programFile) const
{
    // The bytes checked go in as a file of their own, so the download cannot change under the
    // swap.
    const QString fresh = programFile + u".new"_s;
    if (!writeNewFile(fresh, program, ProgramMode))
        return false;
    const QByteArray from = QFile::encodeName(fresh);
    const QByteArray to = QFile::encodeName(programFile);
    for (int attempt = 0; attempt < m_retry.attempts; ++attempt) {
        // rename(2) replaces the target in one step, even while a program runs from it.
        if (std::rename(from.constData(), to.constData()) == 0)
            return true;
        QThread::msleep(static_cast<unsigned long>(m_retry.interval.count()));
    }
    QFile::remove(fresh);
    return false;
}

} // namespace veltrane::update
