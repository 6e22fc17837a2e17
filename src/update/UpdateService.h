#pragma once

#include "update/Downloader.h"
#include "update/Signature.h"
#include "update/VersionFile.h"

#include <QObject>
#include <QString>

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
    // The server could not be used, or the new program file was refused.
    Unavailable,
    Downloading,
    // The new version has been started to replace the program file; the program should end.
    HandedOver,
};

struct UpdateServices {
    app::AppState& state;
    platform::ProgramLauncher& launcher;
    PublicKey publicKey;
};

// Asks the update server for its newest version and installs a new one: the new program file
// is downloaded beside the program file as "<program>.tmp" and checked against its detached
// signature, then a copy "tmp.exe" in the program folder is started with `update <program>` to
// swap it in once this program has ended. Keeps the state's `newVersionAvailable` flag.
// A check or update asked for while another one downloads is ignored.
class UpdateService : public QObject {
    Q_OBJECT

public:
    UpdateService(UpdateServices services, QString server, QObject* parent = nullptr);

    // An empty server turns checks and updates off.
    const QString& server() const { return m_server; }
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
    enum class Step { None, VersionFile, ProgramFile, Signature };

    void downloadEnded(bool written);
    void versionFileEnded(bool written);
    void signatureEnded(bool written);
    bool install();
    void refuse();
    void setStatus(UpdateStatus status);
    QString downloadedProgram() const;
    QString signatureFile() const;

    app::AppState& m_state;
    platform::ProgramLauncher& m_launcher;
    PublicKey m_publicKey;
    QString m_server;
    Downloader m_downloader;
    Step m_step = Step::None;
    UpdateStatus m_status = UpdateStatus::Idle;
    QString m_newVersion;
};

} // namespace veltrane::update
