#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;

// A tiny HTTP/1.1 server on 127.0.0.1 for tests. It runs on the test's thread
// and serves while the code under test waits in an event loop. Each request
// gets one answer (from its route, else 404) and the connection closes after
// it; a route may also take the request and never answer. The server stops
// listening by itself after a few minutes, and at its destruction.
class LoopbackHttpServer
{
public:
    struct Request
    {
        QByteArray Method;
        QByteArray Target;  // path and query, as sent
        QByteArray ContentType;
        QByteArray Body;
    };

    struct Response
    {
        int Status = 200;
        QByteArray Body;
        QByteArray ContentType = QByteArrayLiteral("text/html; charset=utf-8");
        QByteArray Location;    // for redirections
        bool NoAnswer = false;  // keep the connection open and say nothing

        static Response Html(const QString &html, int status = 200)
        {
            Response response;
            response.Status = status;
            response.Body = html.toUtf8();
            return response;
        }
        static Response Silent()
        {
            Response response;
            response.NoAnswer = true;
            return response;
        }
        static Response Redirect(const QByteArray &location)
        {
            Response response;
            response.Status = 302;
            response.Location = location;
            return response;
        }
    };

    using Handler = std::function<Response(const Request &)>;

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer &) = delete;
    LoopbackHttpServer &operator=(const LoopbackHttpServer &) = delete;

    // "http://127.0.0.1:<port>"
    QString BaseUrl() const;

    // path: without the query.
    void SetRoute(const QByteArray &method, const QByteArray &path, const Response &response);
    void SetHandler(const QByteArray &method, const QByteArray &path, Handler handler);

    const QList<Request> &Requests() const { return m_requests; }
    // "METHOD target" of every request, in order of arrival.
    QStringList RequestLines() const;

    // A loopback port on which nothing listens: bound, then released.
    static quint16 UnusedPort();

private:
    void Accept();
    void Read(QTcpSocket *socket);
    void Answer(QTcpSocket *socket, const Request &request);

    std::unique_ptr<QTcpServer> m_server;
    QTimer m_lifetime;
    QHash<QByteArray, Handler> m_handlers;  // "METHOD path"
    QHash<QTcpSocket *, QByteArray> m_pending;
    QList<Request> m_requests;
};
