#pragma once

#include "app/AppState.h"
#include "update/Signature.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace veltrane::platform {
struct Platform;
}

namespace veltrane::update {

// The program image this process runs from, whatever has become of its path since it started.
inline constexpr char16_t OwnImage[] = u"/proc/self/exe";

// The `update` start mode: swaps a downloaded version in for the program file and starts it.
// It runs as "tmp.exe", the copy of the new version that the program which found it has
// started before ending.
class UpdateInstaller {
public:
    struct Retry {
        int attempts = 20;
        std::chrono::milliseconds interval{500};
    };

    UpdateInstaller(platform::Platform& platform, const app::ProgramPaths& self,
                    const PublicKey& key, Retry retry,
                    QString ownImage = QString::fromUtf16(OwnImage));

    // `handOver` are the arguments after the command word: the program file, then the release's
    // manifest and its signature in hex. The download waits beside the program file as
    // "<program>.tmp". It is read once, checked against the manifest (signed with `key`, this
    // product, the same size and SHA-256), and those very bytes are written as a new file and
    // renamed over the program file, retried a bounded number of times. A copy older than
    // manifests hands over the program file alone; the download must then be the very program
    // this process runs. A download that fails is deleted. Nothing is replaced or started before
    // the old version has released the single-instance lock; then whatever program file is there
    // is started. Returns the process exit code: 0 when the new version was swapped in and
    // started.
    int install(const QStringList& handOver);

private:
    std::optional<QByteArray> checkedDownload(const QString& download,
                                              const QStringList& handOver) const;
    bool swapIn(const QByteArray& program, const QString& programFile) const;

    platform::Platform& m_platform;
    app::ProgramPaths m_self;
    PublicKey m_key;
    Retry m_retry;
    QString m_ownImage;
};

} // namespace veltrane::update
