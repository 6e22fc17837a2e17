#include "update/Downloader.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace veltrane::update {
namespace {

constexpr int HttpOk = 200;

QNetworkRequest requestFor(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(TransferTimeoutMs);
    return request;
}

bool answeredOk(const QNetworkReply& reply)
{
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == HttpOk;
}

} // namespace

Downloader::Downloader(QObject* parent) : QObject(parent) {}

Downloader::~Downloader()
{
    if (m_reply) {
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

bool Downloader::download(const QUrl& url, const QString& path)
{
    if (busy())
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    m_file = std::make_unique<QSaveFile>(path);
    m_writeFailed = !m_file->open(QIODevice::WriteOnly);
    m_reply = network().get(requestFor(url));
    connect(m_reply, &QNetworkReply::readyRead, this, &Downloader::writeArrived);
    connect(m_reply, &QNetworkReply::finished, this, &Downloader::end);
    return true;
}

void Downloader::touch(const QUrl& url)
{
    QNetworkReply* reply = network().get(requestFor(url));
    connect(reply, &QNetworkReply::readyRead, reply,
            [reply] { reply->skip(reply->bytesAvailable()); });
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}

void Downloader::writeArrived()
{
    const QByteArray bytes = m_reply->readAll();
    if (m_writeFailed || !answeredOk(*m_reply))
        return;
    m_writeFailed = m_file->write(bytes) != bytes.size();
}

void Downloader::end()
{
    writeArrived();
    const bool complete =
        m_reply->error() == QNetworkReply::NoError && answeredOk(*m_reply) && !m_writeFailed;
    const bool written = complete && m_file->commit();
    if (!written)
        m_file->cancelWriting();
    m_file.reset();
    m_reply->deleteLater();
    m_reply = nullptr;
    Q_EMIT finished(written);
}

} // namespace veltrane::update
