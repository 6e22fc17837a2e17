/*
 * Runs checks and updates as a chain of downloads over one downloader, with `m_step` naming the
 * download whose end is awaited. A check fetches the version file and records whether a new
 * version is known. An update fetches the manifest, its signature and the program in that order,
 * each handler starting the next step, then writes the verified bytes and starts them as a process
 * of their own. Once the manifest download has started, a failure ends in `refuse`, which forgets
 * the new version.
 */
#include "update/UpdateService.h"

#include "app/AppState.h"
#include "platform/ProgramLauncher.h"
#include "update/ReleaseFiles.h"
#include "update/UpdateServer.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace veltrane::update {

UpdateService::UpdateService(UpdateServices services, QString server, QObject* parent)
    : QObject(parent), m_state(services.state), m_launcher(services.launcher),
      m_publicKey(services.publicKey), m_server(std::move(server))
{
    connect(&m_downloader, &Downloader::finished, this, &UpdateService::downloadEnded);
}

bool UpdateService::serverAllowed() const
{
    return !m_server.isEmpty() && isAllowedUpdateUrl(serverUrl(m_server, u"/new_version"_s));
}

bool UpdateService::canInstall() const
{
    // The folder is what counts, since the starter is created in it as a new file.
    return QFileInfo(m_state.program.folder).isWritable();
}

bool UpdateService::check()
{
    if (m_server.isEmpty() || busy())
        return false;
    if (!serverAllowed()) {
        // The flag changes before the signal goes out, because PeriodicCheck reads it in its slot.
        m_state.newVersionAvailable = false;
        setStatus(UpdateStatus::InsecureServer);
        return false;
    }
    // The server counts the page of the running version as a visit; its content is not used.
    m_downloader.touch(
        serverUrl(m_server, u"/"_s + QString::fromUtf16(ProgramVersion) + u".htm"_s));
    m_step = Step::VersionFile;
    if (!m_downloader.download(serverUrl(m_server, u"/new_version"_s),
                               m_state.dataFile(u"new_version"_s), SmallFileLimit)) {
        // No status is set here, so the previous answer stays in place.
        m_step = Step::None;
        return false;
    }
    setStatus(UpdateStatus::Checking);
    return true;
}

bool UpdateService::update()
{
    if (!serverAllowed() || busy() || !m_state.newVersionAvailable || !canInstall())
        return false;
    // An incomplete signature download leaves `m_manifest` as it was, so one from an earlier
    // update must be gone before this one starts.
    m_manifestText.clear();
    m_manifestSignature.clear();
    m_manifest.reset();
    if (!fetch(Step::Manifest, u"/veltrane_new.manifest"_s, SmallFileLimit))
        return false;
    setStatus(UpdateStatus::Downloading);
    return true;
}

bool UpdateService::fetch(Step step, const QString& path, qint64 limit)
{
    // The step is set before the download starts and taken back if it is refused, so
    // `downloadEnded` finds a step only for a download that is awaited.
    m_step = step;
    if (m_downloader.fetch(serverUrl(m_server, path), limit))
        return true;
    m_step = Step::None;
    return false;
}

void UpdateService::downloadEnded(bool complete)
{
    // The step is cleared before the handler runs; clearing it afterwards would wipe out the next
    // step that the handler has just set.
    switch (std::exchange(m_step, Step::None)) {
    case Step::VersionFile:
        versionFileEnded(complete);
        return;
    case Step::Manifest:
        manifestEnded(complete);
        return;
    case Step::ManifestSignature:
        manifestSignatureEnded(complete);
        return;
    case Step::Program:
        programEnded(complete);
        return;
    case Step::None:
        return;
    }
}

void UpdateService::versionFileEnded(bool written)
{
    const QString path = m_state.dataFile(u"new_version"_s);
    // A failed download leaves no file of its own; an older one must not answer for it.
    const VersionCheck result = written ? takeVersionFile(path) : judgeVersionFile(std::nullopt);
    if (!written)
        QFile::remove(path);
    m_state.newVersionAvailable = result.answer == VersionAnswer::NewVersion;
    m_newVersion = result.newVersion;
    switch (result.answer) {
    case VersionAnswer::Latest:
        setStatus(UpdateStatus::Latest);
        return;
    case VersionAnswer::NewVersion:
        setStatus(UpdateStatus::NewVersion);
        return;
    case VersionAnswer::Unavailable:
        setStatus(UpdateStatus::Unavailable);
        return;
    }
}

void UpdateService::manifestEnded(bool complete)
{
    // The content is taken out before the next fetch, which uses the same downloader.
    m_manifestText = m_downloader.takeContent();
    if (!complete ||
        !fetch(Step::ManifestSignature, u"/veltrane_new.manifest.sig"_s, SmallFileLimit))
        refuse();
}

// The signed size becomes the limit of the program download: with size=8123456, the first byte
// beyond that ends it.
void UpdateService::manifestSignatureEnded(bool complete)
{
    m_manifestSignature = m_downloader.takeContent();
    if (complete)
        m_manifest = readSignedManifest(m_manifestText, m_manifestSignature, m_publicKey);
    // An older release, or the running one again, is never installed, however well signed.
    if (!m_manifest || m_manifest->version <= runningVersion() ||
        !fetch(Step::Program, u"/veltrane_new.exe"_s, m_manifest->size))
        refuse();
}

// The program step starts only after `manifestSignatureEnded` has accepted a manifest, so
// `m_manifest` holds a value here.
void UpdateService::programEnded(bool complete)
{
    const QByteArray program = m_downloader.takeContent();
    if (!complete || !m_manifest->describes(program) || !install(program)) {
        refuse();
        return;
    }
    setStatus(UpdateStatus::HandedOver);
    Q_EMIT handedOver();
}

// Only the starter gets execute permission; the download beside the program file is data for
// UpdateInstaller to read. On failure the starter is removed here, while the download is left to
// `refuse`, which the caller runs.
bool UpdateService::install(const QByteArray& program)
{
    // Both files are written afresh from the bytes just checked, not copied from a file that
    // could have changed since.
    if (!writeNewFile(downloadedProgram(), program, S_IRUSR | S_IWUSR) ||
        !writeNewFile(starter(), program, S_IRWXU)) {
        QFile::remove(starter());
        return false;
    }
    // The order is the one UpdateInstaller reads after the command word. The signature is raw
    // bytes, which may include zeros, so it travels as hex; the manifest has passed the parser and
    // is plain ASCII.
    const QStringList handOver{u"update"_s, m_state.program.file,
                               QString::fromLatin1(m_manifestText),
                               QString::fromLatin1(m_manifestSignature.toHex())};
    if (m_launcher.startDetached(starter(), handOver, m_state.program.folder))
        return true;
    QFile::remove(starter());
    return false;
}

void UpdateService::refuse()
{
    QFile::remove(downloadedProgram());
    m_manifest.reset();
    m_state.newVersionAvailable = false;
    m_newVersion.clear();
    setStatus(UpdateStatus::Unavailable);
}

// The signal goes out even when the status is unchanged, as PeriodicCheck schedules its next check
// from it.
void UpdateService::setStatus(UpdateStatus status)
{
    m_status = status;
    Q_EMIT statusChanged();
}

QString UpdateService::downloadedProgram() const
{
    // UpdateInstaller derives the same name from the program file, so the two must change
    // together.
    return m_state.program.file + u".tmp"_s;
}

QString UpdateService::starter() const
{
    return m_state.program.folder + u"/tmp.exe"_s;
}

} // namespace veltrane::update
