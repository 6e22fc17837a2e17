#pragma once

#include <QObject>
#include <QSaveFile>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace veltrane::update {

// How long a transfer may go without receiving anything before it is given up.
inline constexpr int TransferTimeoutMs = 30000;

// Fetches one file at a time over HTTP on the event loop. Only a complete answer with status 200
// is written, atomically: any other answer, an error or a timeout leaves the target as it was.
// The network access is set up by the first request: until then it costs no memory.
class Downloader : public QObject {
    Q_OBJECT

public:
    explicit Downloader(QObject* parent = nullptr);
    ~Downloader() override;

    bool busy() const { return m_reply != nullptr; }
    // Starts fetching `url` into `path`, creating missing folders. Returns false, and starts
    // nothing, while another download runs; `finished` follows every download that started.
    bool download(const QUrl& url, const QString& path);
    // Asks for `url` and drops the answer.
    void touch(const QUrl& url);

Q_SIGNALS:
    void finished(bool written);

private:
    QNetworkAccessManager& network();
    void writeArrived();
    void end();

    std::unique_ptr<QNetworkAccessManager> m_network;
    QNetworkReply* m_reply = nullptr;
    std::unique_ptr<QSaveFile> m_file;
    bool m_writeFailed = false;
};

} // namespace veltrane::update
