// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#include "support/FakeHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// The key joins method and path with one space, as "GET /token"; since readFrom stores the path
// without its query, requests that differ only in their query share one route, one script queue
// and one gate queue.
QString routeKey(const QByteArray &method, const QString &path)
{
    return QString::fromLatin1(method) + u' ' + path;
}

QByteArray reason(int status)
{
    // Only the status line carries this text; a status outside the list still goes out with its
    // own number, as "418 Status".
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 406: return "Not Acceptable";
    case 409: return "Conflict";
    case 422: return "Unprocessable Entity";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

} // namespace

void ReplyGate::open()
{
    // The gate is marked open before the held sends run, so a reply that reaches this gate later
    // is sent at once by readFrom instead of being queued.
    m_open = true;
    // Each send may be the last use of a socket; take the list first.
    const QList<std::function<void()>> waiting = std::exchange(m_waiting, {});
    for (const std::function<void()> &send : waiting)
        send();
}

QByteArray FakeHttpServer::Request::header(const QByteArray &name) const
{
    // With a repeated header, the first one received wins.
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool FakeHttpServer::Request::hasHeader(const QByteArray &name) const
{
    return std::any_of(headers.cbegin(), headers.cend(),
                       [&name](const auto &entry) { return entry.first.compare(name, Qt::CaseInsensitive) == 0; });
}

QJsonObject FakeHttpServer::Request::json() const
{
    // A body that is not valid JSON, or is an array, gives an empty object.
    return QJsonDocument::fromJson(body).object();
}

FakeHttpServer::Reply FakeHttpServer::Reply::json(int status, const QJsonValue &value)
{
    // QJsonDocument holds only arrays and objects, so a scalar is wrapped in an array and the
    // brackets are cut off: 5 becomes "[5]" and then "5", "a" becomes ["a"] and then "a" with its
    // quotes.
    const QByteArray body = value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
        : value.isObject()                  ? QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact)
                                            : QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    return {status, body, {{"Content-Type", "application/json"}}};
}

FakeHttpServer::FakeHttpServer(QObject *parent)
    : QObject(parent)
{
    // Port 0 lets the system choose a free port, which serverPort then reports. The listen call
    // sits outside the assertion, so it still runs when Q_ASSERT compiles to nothing.
    const bool listening = m_server.listen(QHostAddress::LocalHost, 0);
    Q_ASSERT(listening);
    m_url = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
    connect(&m_server, &QTcpServer::newConnection, this, &FakeHttpServer::accept);
}

QUrl FakeHttpServer::url(const QString &path) const
{
    QUrl url = m_url;
    // setPath replaces the whole path of the base URL, which has no query.
    url.setPath(path);
    return url;
}

void FakeHttpServer::stopListening()
{
    m_server.close();
    // Connections kept alive would still carry requests.
    const QList<QTcpSocket *> sockets = m_buffers.keys();
    for (QTcpSocket *socket : sockets)
        socket->abort();
}

void FakeHttpServer::route(const QByteArray &method, const QString &path, Handler handler)
{
    // Each method and path pair has one handler; this insert overwrites any earlier one.
    m_routes.insert(routeKey(method, path), std::move(handler));
}

void FakeHttpServer::script(const QByteArray &method, const QString &path, Reply reply)
{
    // Scripted replies form a queue per route: readFrom takes the oldest one, once.
    m_scripted[routeKey(method, path)].append(std::move(reply));
}

void FakeHttpServer::holdNext(const QByteArray &method, const QString &path, std::shared_ptr<ReplyGate> gate)
{
    // Each request to the route takes one gate, oldest first.
    m_heldNext[routeKey(method, path)].append(std::move(gate));
}

QList<FakeHttpServer::Request> FakeHttpServer::requests(const QByteArray &method, const QString &path) const
{
    QList<Request> matching;
    for (const Request &request : m_requests) {
        // Method matches exactly and case-sensitively, path without its query; the query is
        // ignored here.
        if (request.method == method && request.path == path)
            matching.append(request);
    }
    return matching;
}

FakeHttpServer::Reply FakeHttpServer::respond(const Request &request)
{
    // Subclasses can override this and call routed() for the default answer. Without a route the
    // reply is a bare 404, with no body and no headers.
    return routed(request).value_or(Reply{404, {}});
}

std::optional<FakeHttpServer::Reply> FakeHttpServer::routed(const Request &request) const
{
    const auto handler = m_routes.constFind(routeKey(request.method, request.path));
    if (handler == m_routes.constEnd())
        return std::nullopt;
    return (*handler)(request);
}

void FakeHttpServer::accept()
{
    // One newConnection signal can stand for several queued connections, so the loop drains them
    // all.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        ++m_connections;
        // Parenting the socket to the server deletes any socket still open along with the server.
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void FakeHttpServer::readFrom(QTcpSocket *socket)
{
    // Each socket keeps its own buffer, created by operator[] on its first read, so a request
    // split across reads is joined here.
    QByteArray &buffer = m_buffers[socket];
    buffer.append(socket->readAll());
    // The loop handles every complete request in the buffer, so pipelined requests arriving in one
    // read all get answered.
    for (;;) {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        // Lines are split on '\n' alone; trimmed() later removes the '\r' of each CRLF.
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
        // A request line without both a method and a target ends the connection.
        if (requestLine.size() < 2) {
            socket->abort();
            return;
        }
        Request request;
        request.method = requestLine.at(0);
        const QByteArray target = requestLine.at(1);
        const qsizetype question = target.indexOf('?');
        request.path = QString::fromUtf8(question < 0 ? target : target.left(question));
        request.query = question < 0 ? QString() : QString::fromUtf8(target.mid(question + 1));
        // Without a Content-Length header the body is taken as empty.
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            request.headers.append({name, value});
            // If Content-Length appears more than once, the last value counts.
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
                length = value.toLongLong();
        }
        // The whole body must be present: with the header ending at 100 and a length of 20, 124
        // bytes are needed. Until then the request stays buffered for the next readyRead.
        if (buffer.size() < headerEnd + 4 + length)
            return;
        request.body = buffer.mid(headerEnd + 4, length);
        buffer.remove(0, headerEnd + 4 + length);
        // The request is recorded before any answer, so dropped and held requests still show in
        // requests().
        m_requests.append(request);

        Reply reply;
        if (auto scripted = m_scripted.find(routeKey(request.method, request.path));
            scripted != m_scripted.end() && !scripted->isEmpty())
            reply = scripted->takeFirst();
        else
            reply = respond(request);
        // A held gate is used only when the reply has no gate of its own; otherwise it stays
        // queued for the next request to the route.
        if (auto held = m_heldNext.find(routeKey(request.method, request.path));
            held != m_heldNext.end() && !held->isEmpty() && !reply.gate)
            reply.gate = held->takeFirst();
        // The send below must not hold the gate that holds it.
        const std::shared_ptr<ReplyGate> gate = std::exchange(reply.gate, nullptr);
        // The QPointer makes a late send do nothing once the socket is deleted.
        const QPointer<QTcpSocket> peer(socket);
        const auto send = [peer, reply] {
            if (!peer)
                return;
            if (reply.drop) {
                peer->abort();
                return;
            }
            // Content-Length is always added from the body size, after any headers the reply
            // brings.
            QByteArray response = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason(reply.status) + "\r\n";
            for (const auto &[name, value] : reply.headers)
                response += name + ": " + value + "\r\n";
            response += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n" + reply.body;
            peer->write(response);
        };
        if (gate && !gate->isOpen()) {
            // A closed gate keeps the send; once the gate opens, the reply's delay still runs, on
            // a timer tied to the socket, so deleting the socket cancels it.
            gate->hold([peer, send, delay = reply.delay] {
                if (peer && delay.count() > 0)
                    QTimer::singleShot(delay, peer.data(), send);
                else
                    send();
            });
        } else if (reply.delay.count() > 0) {
            // The timer uses the socket as its context, so the send is cancelled if the socket is
            // destroyed first.
            QTimer::singleShot(reply.delay, socket, send);
        } else {
            // Sent at once; the loop then goes on to any further request already buffered.
            send();
            if (reply.drop)
                return; // the socket and its buffer are gone
        }
    }
}
