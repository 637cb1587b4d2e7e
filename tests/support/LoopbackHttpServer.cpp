/*
 * Serves canned HTTP answers to tests on a loopback port the system picks. The constructor starts
 * listening and arms a single-shot timer that closes the listener. Accept wires each new socket to
 * Read, which gathers that socket's bytes in m_pending until the header block and the body sized
 * by Content-Length have both arrived. Read then records the request and hands it to Answer.
 * Answer looks up the handler under "METHOD path", with the query cut off, or falls back to a 404
 * page. It writes one response marked Connection: close and disconnects, unless the response asks
 * for silence.
 */
#include "LoopbackHttpServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// Upper bound on how long the listener stays open after construction; the timer closes only the
// listener, not sockets already accepted.
constexpr std::chrono::minutes MaxLifetime{4};

// Only 200, 302 and 404 get their standard phrase; any other status, e.g. 500, goes out as
// "HTTP/1.1 500 Status".
QByteArray ReasonPhrase(int status)
{
    switch (status) {
    case 200:
        return QByteArrayLiteral("OK");
    case 302:
        return QByteArrayLiteral("Found");
    case 404:
        return QByteArrayLiteral("Not Found");
    default:
        return QByteArrayLiteral("Status");
    }
}

// Returns the trimmed value of the first line whose part before the first colon equals name,
// ignoring case, or an empty array when none does; e.g. "content-length:  12" matched against
// "Content-Length" yields "12".
QByteArray HeaderValue(const QList<QByteArray> &headerLines, const QByteArray &name)
{
    for (const QByteArray &line : headerLines) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

}  // namespace

// Listening on LocalHost without a port lets the system choose a free one, which BaseUrl reads
// back; the lambdas capture this, which is why copying is deleted.
LoopbackHttpServer::LoopbackHttpServer() : m_server(std::make_unique<QTcpServer>())
{
    m_server->listen(QHostAddress::LocalHost);
    QObject::connect(m_server.get(), &QTcpServer::newConnection, [this] { Accept(); });
    m_lifetime.setSingleShot(true);
    QObject::connect(&m_lifetime, &QTimer::timeout, [this] { m_server->close(); });
    m_lifetime.start(MaxLifetime);
}

// Members are destroyed in reverse order of declaration, m_server last, so without this explicit
// reset m_pending would already be gone when the sockets report their disconnection.
LoopbackHttpServer::~LoopbackHttpServer()
{
    // The sockets are the server's children and go with it, telling this
    // object of their disconnection while it is still whole.
    m_server.reset();
}

QString LoopbackHttpServer::BaseUrl() const
{
    // If listening failed, serverPort() is 0 and the URL ends in ":0".
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server->serverPort());
}

void LoopbackHttpServer::SetRoute(const QByteArray &method, const QByteArray &path, const Response &response)
{
    // The response is captured by value, so later changes to the caller's Response do not reach
    // the route.
    SetHandler(method, path, [response](const Request &) { return response; });
}

void LoopbackHttpServer::SetHandler(const QByteArray &method, const QByteArray &path, Handler handler)
{
    // Keys are exact and case-sensitive, e.g. "GET /login"; a second call with the same method and
    // path replaces the earlier handler.
    m_handlers.insert(method + ' ' + path, std::move(handler));
}

QStringList LoopbackHttpServer::RequestLines() const
{
    QStringList lines;
    // Target keeps its query, unlike route keys, so a line may read "GET /a?b=1".
    for (const Request &request : m_requests)
        lines.append(QString::fromUtf8(request.Method + ' ' + request.Target));
    return lines;
}

quint16 LoopbackHttpServer::UnusedPort()
{
    // Binds a throwaway listener to learn a port the system considers free, then releases it, so a
    // connection to the returned port is expected to be refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void LoopbackHttpServer::Accept()
{
    // Loops until nextPendingConnection returns null, so no queued connection is left unaccepted.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        // Starts the empty buffer that Read appends to for this socket.
        m_pending.insert(socket, QByteArray());
        QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { Read(socket); });
        // The socket is deleted later rather than at once, because this runs inside its own
        // signal.
        QObject::connect(socket, &QTcpSocket::disconnected, [this, socket] {
            m_pending.remove(socket);
            socket->deleteLater();
        });
    }
}

void LoopbackHttpServer::Read(QTcpSocket *socket)
{
    // operator[] creates an empty buffer if the socket has none yet.
    QByteArray &buffer = m_pending[socket];
    buffer += socket->readAll();
    // A request may arrive in pieces; each readyRead appends, and the method returns until the
    // blank line ending the headers has come.
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    // Splitting on LF and then trimming removes the CR of each CRLF line end.
    QList<QByteArray> headerLines = buffer.left(headerEnd).split('\n');
    for (QByteArray &line : headerLines)
        line = line.trimmed();
    // A missing or unparsable Content-Length reads as 0, so a bodiless request is complete at the
    // header end. Example: headers ending at offset 100 with Content-Length 5 need at least 100 +
    // 4 + 5 = 109 bytes.
    const qsizetype bodyLength = HeaderValue(headerLines, QByteArrayLiteral("Content-Length")).toLongLong();
    if (buffer.size() < headerEnd + 4 + bodyLength)
        return;

    // "POST /save?x=1 HTTP/1.1" gives Method "POST" and Target "/save?x=1"; value() yields empty
    // arrays for a short line instead of failing.
    const QList<QByteArray> requestLine = headerLines.value(0).split(' ');
    Request request;
    request.Method = requestLine.value(0);
    request.Target = requestLine.value(1);
    request.ContentType = HeaderValue(headerLines, QByteArrayLiteral("Content-Type"));
    request.Body = buffer.mid(headerEnd + 4, bodyLength);
    buffer.clear();
    // Recorded before answering, so Requests() also lists requests that were unrouted or answered
    // silently.
    m_requests.append(request);
    Answer(socket, request);
}

void LoopbackHttpServer::Answer(QTcpSocket *socket, const Request &request)
{
    // The path stops at the first '?': "/a?b=1" looks up "GET /a", and a target without '?' is
    // used whole.
    const QByteArray path =
        request.Target.left(request.Target.indexOf('?') < 0 ? request.Target.size() : request.Target.indexOf('?'));
    const auto handler = m_handlers.constFind(request.Method + ' ' + path);
    // A handler receives the full Request, query and body included.
    const Response response = handler != m_handlers.cend()
                                  ? (*handler)(request)
                                  : Response::Html(QStringLiteral("<html><body>Not Found</body></html>"), 404);
    // A silent response writes nothing and leaves the socket open until the client drops it or the
    // server goes.
    if (response.NoAnswer)
        return;

    // Example: Redirect("/b") yields "HTTP/1.1 302 Found", the default HTML content type,
    // "Content-Length: 0" and a "Location: /b" line.
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(response.Status) + ' ' + ReasonPhrase(response.Status)
                       + "\r\nContent-Type: " + response.ContentType + "\r\nContent-Length: "
                       + QByteArray::number(response.Body.size()) + "\r\nConnection: close\r\n";
    if (!response.Location.isEmpty())
        reply += "Location: " + response.Location + "\r\n";
    reply += "\r\n" + response.Body;
    socket->write(reply);
    // Closing after the write matches the Connection: close header; disconnectFromHost lets
    // pending bytes be written first.
    socket->disconnectFromHost();
}
