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
    // Requests for `path` get no answer until `release`.
    void hold(const QString& path);
    void release();
    // Every path asked for, in order.
    const QStringList& requests() const { return m_requests; }

private:
    struct Answer {
        int status = 404;
        QByteArray body;
    };

    void accept();
    void answer(QTcpSocket* socket, const QString& path);

    QTcpServer m_server;
    QHash<QString, Answer> m_answers;
    QString m_held;
    QList<QPair<QTcpSocket*, QString>> m_waiting;
    QStringList m_requests;
};

} // namespace veltrane::update::testing
