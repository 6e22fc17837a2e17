#include "TestHttpServer.h"

#include <QHostAddress>
#include <QTcpSocket>

using namespace Qt::StringLiterals;

namespace veltrane::update::testing {

TestHttpServer::TestHttpServer()
{
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, &TestHttpServer::accept);
}

QString TestHttpServer::address() const
{
    return u"http://127.0.0.1:%1"_s.arg(m_server.serverPort());
}

void TestHttpServer::serve(const QString& path, const QByteArray& body, int status)
{
    m_answers.insert(path, {status, body});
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
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            const QList<QByteArray> requestLine = socket->readLine().trimmed().split(' ');
            socket->readAll();
            socket->disconnect(this);
            const QString path = QString::fromUtf8(requestLine.value(1));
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
    socket->write("HTTP/1.0 " + QByteArray::number(reply.status) +
                  " Answer\r\nContent-Length: " + QByteArray::number(reply.body.size()) +
                  "\r\nConnection: close\r\n\r\n" + reply.body);
    socket->disconnectFromHost();
}

} // namespace veltrane::update::testing
