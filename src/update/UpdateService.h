#pragma once

#include "update/Downloader.h"
#include "update/ReleaseManifest.h"
#include "update/Signature.h"
#include "update/VersionFile.h"

#include <QObject>
#include <QString>

#include <optional>

namespace veltrane::app {
struct AppState;
}
namespace veltrane::platform {
class ProgramLauncher;
}

namespace veltrane::update {

enum class UpdateStatus {
    // No check has run yet.
    Idle,
    Checking,
    Latest,
    NewVersion,
    // The server could not be used, or the new version was refused.
    Unavailable,
    // The server's address is neither https nor this computer: nothing is asked of it.
    InsecureServer,
    Downloading,
    // The new version has been started to replace the program file; the program should end.
    HandedOver,
};

struct UpdateServices {
    app::AppState& state;
    platform::ProgramLauncher& launcher;
    PublicKey publicKey;
};

// Asks the update server for its newest version and installs a new one. The check judges the
// server's version file as a text, which decides what the About window says. The update goes
// by the release's signed manifest alone: it must name this product and a version strictly newer
// than the running one, and the program file downloaded after it must have the size and SHA-256
// it gives, or nothing is written. The bytes checked in memory are written as new files beside
// the program file: "<program>.tmp" and the copy "tmp.exe" in the program folder, which is
// started as `update <program> <manifest> <signature in hex>` to check them once more and swap
// them in once this program has ended. Keeps the state's `newVersionAvailable` flag. A check or
// update asked for while another one downloads is ignored.
class UpdateService : public QObject {
    Q_OBJECT

public:
    UpdateService(UpdateServices services, QString server, QObject* parent = nullptr);

    // An empty server turns checks and updates off.
    const QString& server() const { return m_server; }
    // Whether a server is set at an address the update may use.
    bool serverAllowed() const;
    UpdateStatus status() const { return m_status; }
    // The server's version text while a new version is known.
    const QString& newVersion() const { return m_newVersion; }
    bool busy() const { return m_downloader.busy(); }
    // Only a program folder the user may write to can take a new version; elsewhere the new
    // version comes from the system's package manager.
    bool canInstall() const;

    // Returns whether the check started.
    bool check();
    // Downloads, verifies and starts the new version found by the last check. Returns whether
    // the download started.
    bool update();

Q_SIGNALS:
    void statusChanged();
    // The new version runs and waits for this program to end.
    void handedOver();

private:
    enum class Step { None, VersionFile, Manifest, ManifestSignature, Program };

    void downloadEnded(bool complete);
    void versionFileEnded(bool written);
    void manifestEnded(bool complete);
    void manifestSignatureEnded(bool complete);
    void programEnded(bool complete);
    bool fetch(Step step, const QString& path, qint64 limit);
    bool install(const QByteArray& program);
    void refuse();
    void setStatus(UpdateStatus status);
    QString downloadedProgram() const;
    QString starter() const;

    app::AppState& m_state;
    platform::ProgramLauncher& m_launcher;
    PublicKey m_publicKey;
    QString m_server;
    Downloader m_downloader;
    Step m_step = Step::None;
    UpdateStatus m_status = UpdateStatus::Idle;
    QString m_newVersion;
    // The release being installed.
    QByteArray m_manifestText;
    QByteArray m_manifestSignature;
    std::optional<ReleaseManifest> m_manifest;
};

} // namespace veltrane::update
