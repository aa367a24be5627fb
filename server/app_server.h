#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <memory>
#include <string>
#include <string_view>

#include "server/server_settings.h"
#include "server/session_store.h"

namespace zx::server {

// What a route is given: the request's body and the client's address.
struct Request {
    std::string_view body;
    QString client;
};

// The answer to one request: HTTP status and JSON body.
struct Answer {
    int status = 200;
    QByteArray body;
};

// The application server: HTTP with JSON bodies on a loopback address.
//   GET  /hello  the classes served and the version
//   POST /call   {"method", "args": [tagged values], "session"}
//   POST /open   {"provider", "command", "params": [...], "session"}
//   POST /open-batch  {"session", "opens": [{"provider", "command", "params"}...]}
// Connections wait for their requests without a thread; a request runs on
// the thread that read it, as one of at most WNMPLINZ_THREADS at once, and a
// request that runs long leaves the sockets to another thread. An idle or
// slow client holds a socket, never a thread.
class AppServer {
  public:
    explicit AppServer(const ServerSettings& settings);
    ~AppServer();

    // Checks the database and binds the address; false with the reason.
    bool start(QString* error);
    int port() const;
    // Serves until stop(); call after start().
    void run();
    // Safe from any thread.
    void stop();

    // The steps of a request, for routes that combine them: the session named
    // by a body, found without decoding the rest of it (false with the
    // refusal); the body as a JSON object; one provider open of that session.
    bool checkSession(std::string_view body, Session* session, QString* token, Answer* refusal);
    static bool parseBody(std::string_view body, QJsonObject* out, Answer* refusal);
    Answer openProvider(const Session& session, const QJsonObject& request);

  private:
    friend class Connection;
    struct Impl;
    std::unique_ptr<Impl> d;
};

class Connection;

// An error answer {"ok":false,"error":text}.
Answer errorAnswer(int status, const QString& text);

}  // namespace zx::server
