/*
 * Fetches one update file at a time, either to disk through a QSaveFile or into memory, and
 * reports the outcome with a single finished signal. While a transfer runs, the announced length
 * and then the bytes actually read are held against a limit. Whether m_file is set decides where
 * the bytes go. Small requests made by touch() run beside this and report nothing.
 */
#include "update/Downloader.h"

#include "update/UpdateServer.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace veltrane::update {
namespace {

constexpr int HttpOk = 200;
// What the network layer may hold before this side has read it; the rest waits in the socket.
constexpr qint64 ReadBufferSize = 256 * 1024;

bool answeredOk(const QNetworkReply& reply)
{
    // Without a status the attribute is an invalid variant, which converts to 0 and so does not
    // count as success.
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == HttpOk;
}

} // namespace

Downloader::Downloader(QObject* parent) : QObject(parent) {}

Downloader::~Downloader()
{
    if (m_reply) {
        // abort() emits finished at once. Still connected, that would run end(), which clears
        // m_reply before the next line uses it.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

QNetworkAccessManager& Downloader::network()
{
    if (!m_network)
        m_network = std::make_unique<QNetworkAccessManager>();
    return *m_network;
}

QNetworkReply* Downloader::get(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(TransferTimeoutMs);
    // Each redirect is followed only to an address the update may use.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply* reply = network().get(request);
    reply->setReadBufferSize(ReadBufferSize);
    // Under this policy the reply waits for redirectAllowed() before it follows a redirect, so a
    // refused target is never requested.
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& target) {
        if (isAllowedUpdateUrl(target))
            Q_EMIT reply->redirectAllowed();
        else
            reply->abort();
    });
    return reply;
}

// False means nothing was started and no finished signal will come. A file that cannot be opened
// still returns true; the failure is reported through finished(false).
bool Downloader::download(const QUrl& url, const QString& path, qint64 limit)
{
    if (busy() || !isAllowedUpdateUrl(url))
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    m_file = std::make_unique<QSaveFile>(path);
    m_failed = !m_file->open(QIODevice::WriteOnly);
    start(url, limit);
    return true;
}

bool Downloader::fetch(const QUrl& url, qint64 limit)
{
    if (busy() || !isAllowedUpdateUrl(url))
        return false;
    // Having no file is what makes receive() collect the bytes in m_content.
    m_file.reset();
    m_content.clear();
    m_failed = false;
    start(url, limit);
    return true;
}

void Downloader::start(const QUrl& url, qint64 limit)
{
    m_limit = limit;
    m_received = 0;
    m_stoppedAtLimit = false;
    m_reply = get(url);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &Downloader::checkAnnouncedLength);
    connect(m_reply, &QNetworkReply::readyRead, this, &Downloader::receive);
    connect(m_reply, &QNetworkReply::finished, this, &Downloader::end);
}

void Downloader::touch(const QUrl& url)
{
    if (!isAllowedUpdateUrl(url))
        return;
    QNetworkReply* reply = get(url);
    // Shared, because the count must outlive this call; it is freed together with the connection
    // that holds the lambda.
    auto received = std::make_shared<qint64>(0);
    connect(reply, &QNetworkReply::readyRead, reply, [reply, received] {
        *received += reply->skip(reply->bytesAvailable());
        if (*received > SmallFileLimit)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}

void Downloader::checkAnnouncedLength()
{
    const QVariant header = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (m_stoppedAtLimit || !header.isValid())
        return;
    const qint64 length = header.toLongLong();
    // A length equal to the limit passes. The header may be missing, so receive() counts the real
    // bytes too; here an oversized answer is only caught earlier, and memory is reserved for no
    // more than the limit.
    if (length > m_limit)
        stopAtLimit();
    else if (!m_file)
        m_content.reserve(static_cast<qsizetype>(length));
}

void Downloader::receive()
{
    if (m_stoppedAtLimit)
        return;
    // Error pages and answers that cannot be written count against the limit as well.
    const QByteArray bytes = m_reply->read(m_limit - m_received + 1);
    m_received += bytes.size();
    if (m_received > m_limit) {
        stopAtLimit();
        return;
    }
    if (m_failed || !answeredOk(*m_reply))
        return;
    if (m_file)
        m_failed = m_file->write(bytes) != bytes.size();
    else
        m_content.append(bytes);
}

// The flags are set before abort() because end() runs inside that call and reads them. For a
// running reply m_reply is null afterwards, so callers must return without touching it.
void Downloader::stopAtLimit()
{
    m_failed = true;
    m_stoppedAtLimit = true;
    m_content.clear();
    // Ends the download: `finished` follows at once.
    m_reply->abort();
}

void Downloader::end()
{
    // Bytes may still be buffered when the reply finishes, and they must be stored before the
    // outcome is judged.
    receive();
    const bool complete =
        !m_failed && m_reply->error() == QNetworkReply::NoError && answeredOk(*m_reply);
    bool kept = complete;
    if (m_file) {
        // Only commit() puts the new file in place of the target; until then, and after any
        // failure, an existing file there is left as it was.
        kept = complete && m_file->commit();
        if (!kept)
            m_file->cancelWriting();
        m_file.reset();
    }
    if (!kept)
        m_content.clear();
    m_reply->disconnect(this);
    // Deleted later, since this runs inside a signal of the reply itself. m_reply is cleared
    // before finished is emitted, so a listener may start the next download directly from its
    // slot.
    m_reply->deleteLater();
    m_reply = nullptr;
    Q_EMIT finished(kept);
}

} // namespace veltrane::update
