/*
 * Sends JSON requests to the application server over one kept-alive HTTP connection and turns each
 * outcome into a WireReply. GET and POST both end in finish, which sorts failures into connection,
 * protocol and server errors, or hands the raw text of a large answer to the caller's reader. A
 * POST also carries the session, once one is set, and holds the socket back until its body is
 * written. The state of that hold lives in Impl, shared by the socket callback and post.
 */
#include "platform/remote/wire_client.h"

#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <QJsonDocument>
#include <QJsonParseError>

namespace zx {

QString to_string(WireError error) {
    switch (error) {
        case WireError::None:
            return QStringLiteral("ok");
        case WireError::Connection:
            return QStringLiteral("connection");
        case WireError::Server:
            return QStringLiteral("server");
        case WireError::Protocol:
            return QStringLiteral("protocol");
    }
    return {};
}

namespace {

// Why a request got no answer, as the end of a sentence.
QString reasonOf(httplib::Error error) {
    switch (error) {
        // These texts are set after a colon or inside a longer message, so they carry no capital
        // or full stop.
        case httplib::Error::Connection:
            return QStringLiteral("nadie atiende en esa dirección y puerto, o la red no llega");
        case httplib::Error::ConnectionTimeout:
            return QStringLiteral("el servidor no contestó a tiempo");
        case httplib::Error::Read:
            return QStringLiteral("la conexión se cortó antes de la respuesta");
        case httplib::Error::Write:
            return QStringLiteral("la conexión se cortó al enviar la petición");
        case httplib::Error::Canceled:
            return QStringLiteral("la petición se canceló");
        default:
            return QStringLiteral("falló la comunicación (%1)")
                .arg(QString::fromStdString(httplib::to_string(error)));
    }
}

}  // namespace

// While TCP_CORK is on, the kernel holds back partial segments; turning it off sends what is
// waiting.
void setCork(socket_t socket, bool on) {
    const int value = on ? 1 : 0;
    ::setsockopt(socket, IPPROTO_TCP, TCP_CORK, &value, sizeof value);
}

struct WireClient::Impl {
    std::unique_ptr<httplib::Client> http;
    // The library writes a request's headers and its body apart; held back
    // and let go together they reach the server as one segment, which it
    // reads with one wake-up instead of two.
    bool posting = false;
    // The socket now held back, or INVALID_SOCKET when there is none to release.
    socket_t corked = INVALID_SOCKET;
};

WireClient::WireClient(const QString& address) : d(std::make_unique<Impl>()) {
    QString host = address.trimmed();
    const int colon = host.lastIndexOf(':');
    if (colon >= 0) {
        bool ok = false;
        const int port = host.mid(colon + 1).toInt(&ok);
        if (ok && port > 0 && port < 65536)
            port_ = port;
        host = host.left(colon);
    }
    host_ = host.isEmpty() ? QStringLiteral("127.0.0.1") : host;
    d->http = std::make_unique<httplib::Client>(host_.toStdString(), port_);
    // Without TCP_NODELAY every small request waits for the peer's delayed ACK.
    d->http->set_tcp_nodelay(true);
    d->http->set_keep_alive(true);
    // Runs when the client opens a new socket, which during a POST happens after send has looked
    // for an open one; this is where such a socket gets corked. Setting a callback replaces the
    // library's default, hence the explicit call to it. The captured Impl owns the client, so the
    // pointer stays good as long as the callback can run.
    d->http->set_socket_options([impl = d.get()](socket_t socket) {
        httplib::default_socket_options(socket);
        if (impl->posting) {
            setCork(socket, true);
            impl->corked = socket;
        }
    });
    // Seconds, then microseconds. The long read limit leaves a slow statement up to five minutes
    // before the answer starts.
    d->http->set_connection_timeout(5, 0);
    d->http->set_read_timeout(300, 0);
    d->http->set_write_timeout(60, 0);
}

WireClient::~WireClient() = default;

WireReply WireClient::get(const char* path) {
    httplib::Result result = d->http->Get(path);
    if (!result && result.error() == httplib::Error::Write) {
        // The server had closed the kept-alive socket; nothing reached it.
        d->http->stop();
        result = d->http->Get(path);
    }
    return finish(&result);
}

WireReply WireClient::post(const char* path, const QJsonObject& body) {
    return post(path, body, {});
}

WireReply WireClient::post(const char* path, const QJsonObject& body, const BodyReader& read) {
    // Works on a copy, so the caller's body does not gain the session; a "session" already in it
    // is replaced.
    QJsonObject request = body;
    if (!session_.isEmpty())
        request.insert("session", session_);
    const QByteArray text = QJsonDocument(request).toJson(QJsonDocument::Compact);
    sent_ += text.size();
    auto send = [&] {
        d->posting = true;
        d->corked = INVALID_SOCKET;
        if (d->http->is_socket_open()) {
            d->corked = d->http->socket();
            setCork(d->corked, true);
        }
        httplib::Result sent = d->http->Post(
            path, size_t(text.size()),
            [&](size_t offset, size_t length, httplib::DataSink& sink) {
                const bool written = sink.write(text.constData() + offset, length);
                // Released only after the last piece is handed over: with 100 bytes, a call with
                // offset 0 and length 100 ends the body. Letting go earlier would send the headers
                // on their own again.
                if (d->corked != INVALID_SOCKET && offset + length >= size_t(text.size())) {
                    setCork(d->corked, false);
                    d->corked = INVALID_SOCKET;
                }
                return written;
            },
            "application/json");
        // Cleared before anything else can open a socket, since a GET has no body writer to
        // release the cork.
        d->posting = false;
        // Not let go when the body was never written: the socket may be kept.
        if (d->corked != INVALID_SOCKET && d->http->is_socket_open() &&
            d->http->socket() == d->corked)
            setCork(d->corked, false);
        d->corked = INVALID_SOCKET;
        return sent;
    };
    httplib::Result result = send();
    // Only a write failure is sent again. After a read failure the server may already have carried
    // out the request, so that goes to the caller as an error.
    if (!result && result.error() == httplib::Error::Write) {
        d->http->stop();
        result = send();
    }
    return finish(&result, read);
}

// The result comes as const void* because the header names no httplib type; opaque must point to
// an httplib::Result.
WireReply WireClient::finish(const void* opaque, const BodyReader& read) {
    const auto& result = *static_cast<const httplib::Result*>(opaque);
    WireReply reply;
    if (!result) {
        reply.error = WireError::Connection;
        reply.message = reasonOf(result.error());
        // A dead keep-alive socket would otherwise be reused by the next call.
        d->http->stop();
        return reply;
    }
    received_ += qint64(result->body.size());
    // The view is good only during the call to read. The answer's "ok" flag is not looked at on
    // this path, so read has to judge it.
    if (read && result->status == 200) {
        read(QByteArrayView(result->body.data(), qsizetype(result->body.size())));
        return reply;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(
        QByteArray::fromRawData(result->body.data(), qsizetype(result->body.size())), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        reply.error = WireError::Protocol;
        reply.message = QStringLiteral("HTTP %1: %2")
                            .arg(result->status)
                            .arg(QString::fromStdString(result->body).left(200));
        return reply;
    }
    reply.body = doc.object();
    // A status of 200 is not enough: an answer whose "ok" is absent or not true also counts as a
    // server error.
    if (result->status != 200 || !reply.body.value("ok").toBool()) {
        reply.error = WireError::Server;
        reply.message = reply.body.value("error").toString();
        if (reply.message.isEmpty())
            reply.message = QStringLiteral("HTTP %1").arg(result->status);
    }
    return reply;
}

}  // namespace zx
