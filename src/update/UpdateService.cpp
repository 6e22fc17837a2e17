#include "update/UpdateService.h"

#include "app/AppState.h"
#include "platform/ProgramLauncher.h"
#include "update/UpdateServer.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace veltrane::update {
namespace {

constexpr QFileDevice::Permissions Executable =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
    QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;

QByteArray takeFile(const QString& path)
{
    QFile file(path);
    QByteArray content;
    if (file.open(QIODevice::ReadOnly))
        content = file.readAll();
    file.close();
    QFile::remove(path);
    return content;
}

} // namespace

UpdateService::UpdateService(UpdateServices services, QString server, QObject* parent)
    : QObject(parent), m_state(services.state), m_launcher(services.launcher),
      m_publicKey(services.publicKey), m_server(std::move(server))
{
    connect(&m_downloader, &Downloader::finished, this, &UpdateService::downloadEnded);
}

bool UpdateService::canInstall() const
{
    return QFileInfo(m_state.program.folder).isWritable();
}

bool UpdateService::check()
{
    if (m_server.isEmpty() || busy())
        return false;
    // The server counts the page of the running version as a visit; its content is not used.
    m_downloader.touch(
        serverUrl(m_server, u"/"_s + QString::fromUtf16(ProgramVersion) + u".htm"_s));
    m_step = Step::VersionFile;
    m_downloader.download(serverUrl(m_server, u"/new_version"_s),
                          m_state.dataFile(u"new_version"_s));
    setStatus(UpdateStatus::Checking);
    return true;
}

bool UpdateService::update()
{
    if (m_server.isEmpty() || busy() || !m_state.newVersionAvailable || !canInstall())
        return false;
    m_step = Step::ProgramFile;
    m_downloader.download(serverUrl(m_server, u"/veltrane_new.exe"_s), downloadedProgram());
    setStatus(UpdateStatus::Downloading);
    return true;
}

void UpdateService::downloadEnded(bool written)
{
    const Step step = std::exchange(m_step, Step::None);
    switch (step) {
    case Step::VersionFile:
        versionFileEnded(written);
        return;
    case Step::ProgramFile:
        if (!written) {
            refuse();
            return;
        }
        m_step = Step::Signature;
        m_downloader.download(serverUrl(m_server, u"/veltrane_new.exe.sig"_s), signatureFile());
        return;
    case Step::Signature:
        signatureEnded(written);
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

void UpdateService::signatureEnded(bool written)
{
    const QByteArray signature = written ? takeFile(signatureFile()) : QByteArray();
    if (!verifyFile(downloadedProgram(), signature, m_publicKey) || !install()) {
        refuse();
        return;
    }
    setStatus(UpdateStatus::HandedOver);
    Q_EMIT handedOver();
}

bool UpdateService::install()
{
    const QString program = downloadedProgram();
    const QString starter = m_state.program.folder + u"/tmp.exe"_s;
    // A leftover starter may be anything; only the file just verified is started.
    QFile::remove(starter);
    if (!QFile::setPermissions(program, Executable) || !QFile::copy(program, starter) ||
        !QFile::setPermissions(starter, Executable))
        return false;
    if (m_launcher.startDetached(starter, {u"update"_s, m_state.program.file},
                                 m_state.program.folder))
        return true;
    QFile::remove(starter);
    return false;
}

void UpdateService::refuse()
{
    QFile::remove(downloadedProgram());
    m_state.newVersionAvailable = false;
    m_newVersion.clear();
    setStatus(UpdateStatus::Unavailable);
}

void UpdateService::setStatus(UpdateStatus status)
{
    m_status = status;
    Q_EMIT statusChanged();
}

QString UpdateService::downloadedProgram() const
{
    return m_state.program.file + u".tmp"_s;
}

QString UpdateService::signatureFile() const
{
    return m_state.program.file + u".tmp.sig"_s;
}

} // namespace veltrane::update
