/*
 * A small HTTP/1.0 server on the loopback address that answers one request per connection from a
 * table of paths. Tests fill the table first; accept() logs the requested path and either answers
 * it or parks the socket until release(). It works through signals, so it needs a running event
 * loop.
 */
#include "TestHttpServer.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace veltrane::update::testing {

TestHttpServer::TestHttpServer()
{
    // No port is given, so the system picks a free one, which address() reports.
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, &TestHttpServer::accept);
}

QString TestHttpServer::address() const
{
    return u"http://127.0.0.1:%1"_s.arg(m_server.serverPort());
}

void TestHttpServer::serve(const QString& path, const QByteArray& body, int status)
{
    m_answers.insert(path, {status, body, Kind::Whole, {}});
}

void TestHttpServer::serveUnannounced(const QString& path, const QByteArray& body)
{
    // Without a Content-Length the client learns the size just from the connection's end.
    m_answers.insert(path, {200, body, Kind::Unannounced, {}});
}

void TestHttpServer::serveEndless(const QString& path)
{
    m_answers.insert(path, {200, {}, Kind::Endless, {}});
}

void TestHttpServer::redirect(const QString& path, const QString& target)
{
    m_answers.insert(path, {302, {}, Kind::Whole, target});
}

void TestHttpServer::hold(const QString& path)
{
    m_held = path;
}

void TestHttpServer::release()
{
    m_held.clear();
    for (const auto& [socket, path] : std::exchange(m_waiting, {}))
        answer(socket, path);
}

void TestHttpServer::accept()
{
    // One newConnection signal can stand for several waiting connections.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            const QList<QByteArray> requestLine = socket->readLine().trimmed().split(' ');
            socket->readAll();
            // Drops the readyRead handler, so header bytes that arrive later do not cause a second
            // answer. The deleteLater connection has the socket as receiver and stays.
            socket->disconnect(this);
            const QString path = QString::fromUtf8(requestLine.value(1));
            // Logged before the hold is looked at, so a test can see a held request arrive.
            m_requests.append(path);
            if (path == m_held)
                m_waiting.append({socket, path});
            else
                answer(socket, path);
        });
    }
}

void TestHttpServer::answer(QTcpSocket* socket, const QString& path)
{
    const Answer reply = m_answers.value(path);
    QByteArray head = "HTTP/1.0 " + QByteArray::number(reply.status) + " Answer\r\n";
    if (!reply.location.isEmpty())
        head += "Location: " + reply.location.toUtf8() + "\r\n";
    if (reply.kind == Kind::Whole)
        head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    socket->write(head + "Connection: close\r\n\r\n" + reply.body);
    if (reply.kind == Kind::Endless)
        pour(socket);
    else
        socket->disconnectFromHost();
}

void TestHttpServer::pour(QTcpSocket* socket)
{
    // Owned by the socket, so the pouring ends when the socket is deleted after the client
    // disconnects.
    auto* timer = new QTimer(socket);
    connect(timer, &QTimer::timeout, socket, [socket] {
        // Only as fast as the client takes it, so nothing piles up here.
        if (socket->bytesToWrite() < 64 * 1024)
            socket->write(QByteArray(4096, 'x'));
    });
    timer->start(1);
}

} // namespace veltrane::update::testing
