#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

namespace veltrane::update::testing {

// An HTTP server on 127.0.0.1 for the tests, answering on the test's event loop: each path
// gets its status and body, unknown paths get 404, a held path answers only when released.
class TestHttpServer : public QObject {
    Q_OBJECT

public:
    TestHttpServer();

    QString address() const;
    void serve(const QString& path, const QByteArray& body, int status = 200);
    // The body without its length in the header: its end shows only when the connection closes.
    void serveUnannounced(const QString& path, const QByteArray& body);
    // An answer that never ends: bytes keep coming as long as the client reads.
    void serveEndless(const QString& path);
    // Sends the client on to `target`.
    void redirect(const QString& path, const QString& target);
    // Requests for `path` get no answer until `release`.
    void hold(const QString& path);
    void release();
    // Every path asked for, in order.
    const QStringList& requests() const { return m_requests; }

private:
    enum class Kind { Whole, Unannounced, Endless };
    struct Answer {
        int status = 404;
        QByteArray body;
        Kind kind = Kind::Whole;
        QString location;
    };

    void accept();
    void answer(QTcpSocket* socket, const QString& path);
    static void pour(QTcpSocket* socket);

    QTcpServer m_server;
    QHash<QString, Answer> m_answers;
    QString m_held;
    QList<QPair<QTcpSocket*, QString>> m_waiting;
    QStringList m_requests;
};

} // namespace veltrane::update::testing
