#pragma once

#include <QByteArrayView>
#include <QJsonObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

namespace zx {

enum class WireError { None, Connection, Server, Protocol };
QString to_string(WireError error);

// Answer of one request. Connection: the server could not be reached or went
// away; Server: it answered with an error text; Protocol: the answer was no
// JSON object.
struct WireReply {
    WireError error = WireError::None;
    QString message;
    QJsonObject body;
    bool ok() const { return error == WireError::None; }
};

// One kept-alive HTTP connection to the application server.
class WireClient {
  public:
    static constexpr int kDefaultPort = 8211;

    // address: "host" or "host:port"; an empty host is this computer.
    explicit WireClient(const QString& address);
    ~WireClient();
    WireClient(const WireClient&) = delete;
    WireClient& operator=(const WireClient&) = delete;

    const QString& host() const { return host_; }
    int port() const { return port_; }

    WireReply get(const char* path);
    WireReply post(const char* path, const QJsonObject& body);
    // For answers too big to hold twice: the text of a successful answer
    // (HTTP 200) goes to read, and the reply's body stays empty. What read
    // raises goes to the caller.
    using BodyReader = std::function<void(QByteArrayView text)>;
    WireReply post(const char* path, const QJsonObject& body, const BodyReader& read);

    // The session that the login opened, sent with every later request.
    const QString& session() const { return session_; }
    void setSession(const QString& session) { session_ = session; }

    // Bytes of the bodies sent and received so far.
    qint64 bytesSent() const { return sent_; }
    qint64 bytesReceived() const { return received_; }

  private:
    WireReply finish(const void* result, const BodyReader& read = {});

    QString host_;
    int port_ = kDefaultPort;
    QString session_;
    std::atomic<qint64> sent_{0};
    std::atomic<qint64> received_{0};
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace zx
