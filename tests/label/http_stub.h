#pragma once
// A tiny HTTP server on loopback, in the test's own thread: it keeps every
// request exactly as its bytes arrived and answers with whatever the test
// says (or not at all).
#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <memory>

class HttpStub : public QObject
{
public:
    // The whole response, status line and headers included; empty: never answer.
    using Responder = std::function<QByteArray(const QByteArray &request)>;

    HttpStub()
    {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = server.nextPendingConnection()) {
                s->setParent(this);
                QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] { read(s); });
            }
        });
    }

    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(path);
    }

    static QByteArray ok(const QByteArray &body, const QByteArray &extraHeaders = {})
    {
        return "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=windows-1254\r\nContent-Length: " +
               QByteArray::number(body.size()) + "\r\n" + extraHeaders + "Connection: close\r\n\r\n" + body;
    }

    QTcpServer server;
    QList<QByteArray> requests;
    Responder respond = [](const QByteArray &) { return ok("123456789012345"); };
    // When above 0, the body goes out one byte per this many milliseconds
    // after the status line and headers.
    int trickleMs = 0;

private:
    void read(QTcpSocket *s)
    {
        QByteArray &buffer = m_buffers[s];
        buffer += s->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray request = buffer.left(end + 4);
        buffer.clear();
        requests << request;
        const QByteArray response = respond(request);
        if (response.isEmpty())
            return;
        if (trickleMs > 0) {
            trickle(s, response);
            return;
        }
        s->write(response);
        s->disconnectFromHost();
    }

    void trickle(QTcpSocket *s, const QByteArray &response)
    {
        auto *timer = new QTimer(s);
        auto sent = std::make_shared<qsizetype>(response.indexOf("\r\n\r\n") + 4);
        s->write(response.left(*sent));
        QObject::connect(timer, &QTimer::timeout, s, [s, timer, response, sent] {
            if (s->state() != QAbstractSocket::ConnectedState) {
                timer->stop();
                return;
            }
            s->write(response.mid((*sent)++, 1));
            if (*sent == response.size()) {
                timer->stop();
                s->disconnectFromHost();
            }
        });
        timer->start(trickleMs);
    }

    QHash<QTcpSocket *, QByteArray> m_buffers;
};
