#pragma once

#include <QByteArray>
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
// The most a small answer may hold: the version file, a manifest, a signature, a page.
inline constexpr qint64 SmallFileLimit = 16 * 1024;

// Fetches one file at a time over HTTP on the event loop, into a file or into memory. Only a
// complete answer with status 200 counts, and only from an address the update may use (see
// `isAllowedUpdateUrl`, redirects included). Every download has a size limit: an announced
// length over it ends the download before anything is received, and so does the first byte
// received past it. A file is written atomically: an answer that does not count leaves the
// target as it was. The network access is set up by the first request: until then it costs no
// memory.
class Downloader : public QObject {
    Q_OBJECT

public:
    explicit Downloader(QObject* parent = nullptr);
    ~Downloader() override;

    bool busy() const { return m_reply != nullptr; }
    // Starts fetching `url` into `path`, creating missing folders. Returns false, and starts
    // nothing, while another download runs or for an address the update may not use;
    // `finished` follows every download that started.
    bool download(const QUrl& url, const QString& path, qint64 limit);
    // The same into memory, for `takeContent` once `finished` said it is complete.
    bool fetch(const QUrl& url, qint64 limit);
    QByteArray takeContent() { return std::exchange(m_content, {}); }
    // Whether the last download was ended by its size limit.
    bool stoppedAtLimit() const { return m_stoppedAtLimit; }
    // Asks for `url` and drops the answer, which is cut off past `SmallFileLimit`.
    void touch(const QUrl& url);

Q_SIGNALS:
    void finished(bool complete);

private:
    QNetworkAccessManager& network();
    QNetworkReply* get(const QUrl& url);
    void start(const QUrl& url, qint64 limit);
    void checkAnnouncedLength();
    void receive();
    void stopAtLimit();
    void end();

    std::unique_ptr<QNetworkAccessManager> m_network;
    QNetworkReply* m_reply = nullptr;
    // Null while fetching into memory.
    std::unique_ptr<QSaveFile> m_file;
    QByteArray m_content;
    qint64 m_limit = 0;
    qint64 m_received = 0;
    bool m_failed = false;
    bool m_stoppedAtLimit = false;
};

} // namespace veltrane::update
