#include "server/app_server.h"

#include <sodium.h>

#include <sys/socket.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <semaphore>
#include <thread>
#include <vector>

#include "platform/remote/wire_format.h"
#include "platform/runtime/exceptions.h"
#include "server/open_batch.h"
#include "server/payroll_connection.h"
#include "server/provider_open.h"
#include "server/remote_methods.h"
#include "server/result_writer.h"

namespace zx::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// The module's requests carry a few short texts; headers beyond this are no
// request of ours.
constexpr std::uint32_t kHeaderLimit = 16 * 1024;
// A login carries eight short texts; a body without a session gets no more.
constexpr std::size_t kLoginBodyLimit = 64 * 1024;

// Finds the first top-level member named key of a JSON object and gives its
// string value, without building the document: what the server must know
// before it spends memory on a request.
class Peek {
  public:
    explicit Peek(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    bool member(std::string_view key, std::string* value) {
        space();
        if (!take('{'))
            return false;
        for (;;) {
            space();
            std::string name;
            if (!string(&name))
                return false;
            space();
            if (!take(':'))
                return false;
            space();
            if (name == key)
                return p_ < end_ && *p_ == '"' && string(value);
            if (!skipValue())
                return false;
            space();
            if (!take(','))
                return false;
        }
    }

  private:
    void space() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r'))
            ++p_;
    }
    bool take(char c) {
        if (p_ < end_ && *p_ == c) {
            ++p_;
            return true;
        }
        return false;
    }
    // A string; escapes other than \" and \\ are kept as written, which is
    // enough for the names and tokens looked for.
    bool string(std::string* out) {
        if (!take('"'))
            return false;
        while (p_ < end_ && *p_ != '"') {
            if (*p_ == '\\') {
                if (++p_ >= end_)
                    return false;
                if (*p_ != '"' && *p_ != '\\' && out)
                    out->push_back('\\');
            }
            if (out)
                out->push_back(*p_);
            ++p_;
        }
        return take('"');
    }
    bool skipValue() {
        if (p_ >= end_)
            return false;
        if (*p_ == '"')
            return string(nullptr);
        if (*p_ != '{' && *p_ != '[') {
            while (p_ < end_ && *p_ != ',' && *p_ != '}' && *p_ != ']' && *p_ != ' ' &&
                   *p_ != '\n' && *p_ != '\r' && *p_ != '\t')
                ++p_;
            return true;
        }
        int depth = 0;
        while (p_ < end_) {
            const char c = *p_;
            if (c == '"') {
                if (!string(nullptr))
                    return false;
                continue;
            }
            ++p_;
            if (c == '{' || c == '[') {
                ++depth;
            } else if ((c == '}' || c == ']') && --depth == 0) {
                return true;
            }
        }
        return false;
    }

    const char* p_;
    const char* end_;
};

std::optional<std::string> peekMember(std::string_view body, std::string_view key) {
    std::string value;
    if (!Peek(body).member(key, &value))
        return std::nullopt;
    return value;
}

Answer jsonAnswer(const QJsonObject& body) {
    return Answer{200, QJsonDocument(body).toJson(QJsonDocument::Compact)};
}

void logLine(const QString& text) {
    std::fprintf(stdout, "wnmplinz-server: %s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

}  // namespace

Answer errorAnswer(int status, const QString& text) {
    QByteArray body = "{\"ok\":false,\"error\":";
    appendJsonString(body, text);
    body += '}';
    return Answer{status, body};
}

struct AppServer::Impl {
    explicit Impl(AppServer& owner, const ServerSettings& s)
        : server(owner),
          settings(s),
          db(s),
          sessions(std::chrono::seconds(s.sessionIdleSeconds)),
          methods(db, sessions, settings),
          logins(std::max(1, s.threads / 4)) {}

    AppServer& server;
    ServerSettings settings;
    PayrollConnection db;
    SessionStore sessions;
    RemoteMethods methods;
    // A password check holds a thread and much memory for a while: a quarter
    // of the request threads at most, so a crowd logging in at once leaves
    // the others to everybody else's opens.
    std::counting_semaphore<> logins;
    // One thread at a time leads: it waits on the sockets and runs their
    // handlers. When it has read a whole request it runs the request itself,
    // writing the answer straight to the socket, and goes on leading: no
    // hand-over of the request, the answer or the lead between threads, each
    // of which costs a thread wake-up, more than a short request takes. A
    // request that runs longer than kHoldLimit loses the lead to the standby
    // thread, which watches while requests run. At most settings.threads
    // requests run at once; one more waits for a thread that finishes its
    // own, and the thread left over leads.
    asio::io_context io{1};
    std::mutex leadMutex;
    std::condition_variable leadFree;
    std::condition_variable standbyWake;
    bool led = false;
    // The leader runs a request; term counts the leads taken over.
    bool holding = false;
    std::uint64_t term = 0;
    std::chrono::steady_clock::time_point holdSince;
    std::chrono::steady_clock::time_point lastHold;
    bool standbyTaken = false;
    bool standbyAsleep = false;
    std::mutex waitingMutex;
    std::deque<std::shared_ptr<Connection>> waiting;
    int busy = 0;
    std::optional<tcp::acceptor> acceptor;
    int port = 0;

    // POST routes by path; one more route is one more line in start().
    struct Route {
        http::verb verb;
        std::string path;
        std::function<Answer(const Request& request)> run;
    };
    std::vector<Route> routes;

    void accept();
    void lead();
    void ready(std::shared_ptr<Connection> connection);
    std::shared_ptr<Connection> nextWaiting();
    Answer handle(http::verb verb, std::string_view target, const Request& request);

    Answer hello() const {
        return jsonAnswer(QJsonObject{
            {"ok", true},
            {"version", QString::fromLatin1(kServerVersion)},
            {"classes", QJsonArray{QJsonObject{{"guid", QString::fromLatin1(kServerClassGuid)},
                                               {"name", QString::fromLatin1(kServerClassName)}}}}});
    }

    Answer call(const Request& request) {
        const std::string_view text = request.body;
        const std::optional<std::string> method = peekMember(text, "method");
        const bool login = method && *method == "ProgramLogin";
        Session session;
        QString token;
        Answer refusal;
        if (login) {
            if (text.size() > kLoginBodyLimit) {
                return errorAnswer(413,
                                   QStringLiteral("Petición demasiado grande: un ingreso no pasa "
                                                  "de %1 KB y llegaron %2 KB")
                                       .arg(kLoginBodyLimit / 1024)
                                       .arg(text.size() / 1024));
            }
        } else if (!server.checkSession(text, &session, &token, &refusal)) {
            return refusal;
        }
        QJsonObject body;
        if (!parseBody(text, &body, &refusal))
            return refusal;
        const QString name = body.value("method").toString();
        QList<Value> args;
        const QJsonArray encoded = body.value("args").toArray();
        for (int i = 0; i < encoded.size(); ++i) {
            try {
                args.append(wire::decodeValue(encoded.at(i)));
            } catch (const wire::FormatError& e) {
                return errorAnswer(
                    400, e.inRequest(QStringLiteral("argumento %1 de %2").arg(i + 1).arg(name)));
            }
        }
        if (login)
            logins.acquire();
        const std::unique_ptr<std::counting_semaphore<>, void (*)(std::counting_semaphore<>*)> held(
            login ? &logins : nullptr, [](std::counting_semaphore<>* s) { s->release(); });
        const CallOutcome out = methods.call(name, args, token, request.client);
        if (!out.error.isEmpty())
            return errorAnswer(out.status, out.error);
        QJsonArray back;
        for (const Value& a : out.args) {
            back.append(wire::encodeValue(a));
        }
        QJsonObject answer{{"ok", true}, {"result", wire::encodeValue(out.result)}, {"args", back}};
        if (!out.newSession.isEmpty())
            answer.insert("session", out.newSession);
        return jsonAnswer(answer);
    }

    Answer open(const Request& request) {
        const std::string_view text = request.body;
        Session session;
        QString token;
        Answer refusal;
        if (!server.checkSession(text, &session, &token, &refusal))
            return refusal;
        QJsonObject body;
        if (!parseBody(text, &body, &refusal))
            return refusal;
        return server.openProvider(session, body);
    }
};

// One client connection: waits for a request without a thread, hands it to
// the request threads, writes the answer and waits for the next one.
class Connection : public std::enable_shared_from_this<Connection> {
  public:
    Connection(tcp::socket socket, AppServer::Impl& server)
        : stream_(std::move(socket)), server_(server) {
        beast::error_code ec;
        const tcp::endpoint peer = stream_.socket().remote_endpoint(ec);
        if (!ec)
            client_ = QString::fromStdString(peer.address().to_string());
    }

    void start() { waitForRequest(); }

  private:
    using Seconds = std::chrono::seconds;

    // Idle until the first byte of the next request, for the keep-alive time.
    void waitForRequest() {
        if (buffer_.size() > 0) {
            readRequest();
            return;
        }
        stream_.expires_after(Seconds(server_.settings.keepAliveSeconds));
        stream_.async_read_some(buffer_.prepare(4096),
                                [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                    if (ec)
                                        return self->close();
                                    self->buffer_.commit(n);
                                    self->readRequest();
                                });
    }

    // Once begun, the whole request must arrive within the request time.
    void readRequest() {
        parser_.emplace();
        parser_->header_limit(kHeaderLimit);
        parser_->body_limit(std::uint64_t(server_.settings.maxBodyBytes()));
        stream_.expires_after(Seconds(server_.settings.requestTimeoutSeconds));
        // The headers first: a body over the limit is refused from them, and
        // a client that asks is told to go on with its body.
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                    if (ec || self->parser_->is_done())
                                        return self->onRequest(ec);
                                    const auto expect = self->parser_->get()[http::field::expect];
                                    if (beast::iequals(expect, "100-continue"))
                                        return self->sendContinue();
                                    self->takeBody();
                                });
    }

    void sendContinue() {
        static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
        asio::async_write(stream_, asio::buffer(kContinue.data(), kContinue.size()),
                          [self = shared_from_this()](beast::error_code ec, std::size_t) {
                              if (ec)
                                  return self->close();
                              self->readBody();
                          });
    }

    // The body mostly came with the headers: parsed from the buffer at once.
    void takeBody() {
        beast::error_code ec;
        buffer_.consume(parser_->put(buffer_.data(), ec));
        if (ec == http::error::need_more)
            ec = {};
        if (ec || parser_->is_done())
            return onRequest(ec);
        readBody();
    }

    void readBody() {
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code ec, std::size_t) {
                             self->onRequest(ec);
                         });
    }

    void onRequest(beast::error_code ec) {
        // A request that did not arrive in time has lost its socket already.
        if (ec == http::error::end_of_stream || ec == asio::error::operation_aborted ||
            ec == beast::error::timeout)
            return close();
        if (ec == http::error::body_limit) {
            return refuse(
                errorAnswer(413, QStringLiteral("Petición demasiado grande: el límite es de %1 KB "
                                                "(WNMPLINZ_MAX_BODY_KB)")
                                     .arg(server_.settings.maxBodyKb)));
        }
        if (ec == http::error::header_limit) {
            return refuse(
                errorAnswer(431, QStringLiteral("Petición con encabezados de más de %1 KB")
                                     .arg(kHeaderLimit / 1024)));
        }
        if (ec) {
            return refuse(errorAnswer(400, QStringLiteral("Petición HTTP mal formada: %1")
                                               .arg(QString::fromStdString(ec.message()))));
        }
        stream_.expires_never();
        request_ = parser_->release();
        parser_.reset();
        keepAlive_ = request_.keep_alive();
        version_ = request_.version();
        server_.ready(shared_from_this());
    }

  public:
    // Runs the request read, off the sockets' thread, and sends the answer
    // without waiting: what the socket does not take at once is written by
    // the sockets' thread, so a slow reader holds no request thread.
    void answer() {
        const auto target = request_.target();
        Answer answer =
            server_.handle(request_.method(), std::string_view(target.data(), target.size()),
                           Request{request_.body(), client_});
        request_ = {};
        body_ = std::move(answer.body);
        head_ = responseHead(answer.status);
        iovec parts[2] = {{head_.data(), head_.size()}, {body_.data(), std::size_t(body_.size())}};
        msghdr message{};
        message.msg_iov = parts;
        message.msg_iovlen = 2;
        ssize_t sent;
        do {
            sent =
                ::sendmsg(stream_.socket().native_handle(), &message, MSG_DONTWAIT | MSG_NOSIGNAL);
        } while (sent < 0 && errno == EINTR);
        const bool failed = sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK;
        const std::size_t done = sent < 0 ? 0 : std::size_t(sent);
        asio::post(stream_.get_executor(), [self = shared_from_this(), failed, done] {
            if (failed)
                return self->close();
            self->writeRest(done);
        });
    }

  private:
    // Status line and headers of an answer of body_.
    std::string responseHead(int status) const {
        const unsigned version = version_ ? version_ : 11;
        const auto reason = http::obsolete_reason(http::status(status));
        std::string head = version == 10 ? "HTTP/1.0 " : "HTTP/1.1 ";
        head += std::to_string(status);
        head += ' ';
        head.append(reason.data(), reason.size());
        head += "\r\nContent-Type: application/json\r\nContent-Length: ";
        head += std::to_string(body_.size());
        if (version == 10 && keepAlive_)
            head += "\r\nConnection: keep-alive";
        else if (version != 10 && !keepAlive_)
            head += "\r\nConnection: close";
        head += "\r\n\r\n";
        return head;
    }

    // What the first send left of head_ and body_.
    void writeRest(std::size_t done) {
        const std::size_t total = head_.size() + std::size_t(body_.size());
        if (done >= total)
            return written({});
        std::vector<asio::const_buffer> rest;
        if (done < head_.size())
            rest.emplace_back(head_.data() + done, head_.size() - done);
        const std::size_t bodyDone = done > head_.size() ? done - head_.size() : 0;
        rest.emplace_back(body_.constData() + bodyDone, std::size_t(body_.size()) - bodyDone);
        stream_.expires_after(Seconds(60) + Seconds(body_.size() / (256 * 1024)));
        asio::async_write(
            stream_, rest,
            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->written(ec); });
    }

    void written(beast::error_code ec) {
        response_.reset();
        body_.clear();
        head_.clear();
        if (!ec && refused_)
            return drain();
        if (ec || !keepAlive_)
            return close();
        waitForRequest();
    }

    // Answers a request that could not be read and closes the connection:
    // what is left of it on the socket is no request.
    void refuse(Answer answer) {
        keepAlive_ = false;
        refused_ = true;
        write(answer);
    }

    void write(Answer& answer) {
        body_ = std::move(answer.body);
        response_.emplace(http::status(answer.status), version_ ? version_ : 11);
        response_->set(http::field::content_type, "application/json");
        response_->keep_alive(keepAlive_);
        response_->body() =
            http::span_body<const char>::value_type(body_.constData(), std::size_t(body_.size()));
        response_->prepare_payload();
        // A reader too slow for the answer gives up its connection.
        stream_.expires_after(Seconds(60) + Seconds(body_.size() / (256 * 1024)));
        http::async_write(
            stream_, *response_,
            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->written(ec); });
    }

    // After a refusal the client may still be sending what was refused; it is
    // read and dropped for a moment, so that closing does not reset the
    // connection before the client has read the answer.
    void drain() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        stream_.expires_after(Seconds(2));
        dropSome();
    }

    void dropSome() {
        buffer_.clear();
        stream_.async_read_some(buffer_.prepare(16 * 1024),
                                [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                    if (ec)
                                        return self->close();
                                    self->dropSome();
                                });
    }

    void close() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.socket().close(ignored);
    }

    beast::tcp_stream stream_;
    AppServer::Impl& server_;
    beast::flat_buffer buffer_{kHeaderLimit + 64 * 1024};
    std::optional<http::request_parser<http::string_body>> parser_;
    http::request<http::string_body> request_;
    std::optional<http::response<http::span_body<const char>>> response_;
    QByteArray body_;
    std::string head_;
    QString client_;
    bool keepAlive_ = true;
    bool refused_ = false;
    unsigned version_ = 11;
};

void AppServer::Impl::accept() {
    acceptor->async_accept(asio::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
        if (ec == asio::error::operation_aborted)
            return;
        if (ec) {
            // Out of descriptors and the like: try again shortly rather than spin.
            logLine(QStringLiteral("no se pudo aceptar una conexión: %1")
                        .arg(QString::fromStdString(ec.message())));
            auto timer = std::make_shared<asio::steady_timer>(io, std::chrono::milliseconds(100));
            timer->async_wait([this, timer](beast::error_code) { accept(); });
            return;
        }
        beast::error_code ignored;
        // Without TCP_NODELAY every small answer waits for the peer's delayed ACK.
        socket.set_option(tcp::no_delay(true), ignored);
        std::make_shared<Connection>(std::move(socket), *this)->start();
        accept();
    });
}

// The request just read by the leading thread, which runs it once it has
// handed the lead on.
thread_local std::shared_ptr<Connection> tReady;

void AppServer::Impl::ready(std::shared_ptr<Connection> connection) {
    const std::lock_guard<std::mutex> lock(waitingMutex);
    if (busy >= settings.threads) {
        waiting.push_back(std::move(connection));
        return;
    }
    ++busy;
    tReady = std::move(connection);
}

std::shared_ptr<Connection> AppServer::Impl::nextWaiting() {
    const std::lock_guard<std::mutex> lock(waitingMutex);
    if (waiting.empty()) {
        --busy;
        return nullptr;
    }
    std::shared_ptr<Connection> next = std::move(waiting.front());
    waiting.pop_front();
    return next;
}

void AppServer::Impl::lead() {
    using Clock = std::chrono::steady_clock;
    // How long a request may keep the sockets waiting, and how long after
    // the last request the standby keeps watching before it sleeps.
    constexpr auto kHoldLimit = std::chrono::milliseconds(1);
    constexpr auto kWatch = std::chrono::milliseconds(200);
    std::unique_lock<std::mutex> lock(leadMutex);
    for (;;) {
        // Wait for the lead: as the standby, or behind it.
        bool standby = false;
        for (;;) {
            if (io.stopped()) {
                if (standby)
                    standbyTaken = false;
                leadFree.notify_all();
                standbyWake.notify_all();
                return;
            }
            if (!led) {
                led = true;
                break;
            }
            if (!standby && !standbyTaken) {
                standby = true;
                standbyTaken = true;
            }
            if (!standby) {
                leadFree.wait(lock);
                continue;
            }
            const Clock::time_point now = Clock::now();
            if (holding && now - holdSince >= kHoldLimit) {
                // The leader's request runs long: the sockets are ours.
                holding = false;
                ++term;
                break;
            }
            if (holding) {
                standbyWake.wait_until(lock, holdSince + kHoldLimit);
            } else if (now - lastHold < kWatch) {
                standbyWake.wait_for(lock, kHoldLimit);
            } else {
                standbyAsleep = true;
                standbyWake.wait(lock);
                standbyAsleep = false;
            }
        }
        if (standby) {
            standbyTaken = false;
            leadFree.notify_one();
        }
        // Lead until a request outlasts the hold or the server stops.
        for (;;) {
            lock.unlock();
            std::shared_ptr<Connection> job;
            while (!job && io.run_one() > 0)
                job = std::move(tReady);
            lock.lock();
            if (!job) {
                led = false;
                break;
            }
            bool lost = false;
            while (job) {
                holding = true;
                holdSince = lastHold = Clock::now();
                const std::uint64_t mine = term;
                if (standbyAsleep)
                    standbyWake.notify_one();
                lock.unlock();
                job->answer();
                job = nextWaiting();
                lock.lock();
                if (term != mine) {
                    lost = true;
                    break;
                }
                holding = false;
            }
            if (lost) {
                // Another thread leads now: run what waits, then queue up again.
                lock.unlock();
                while (job) {
                    job->answer();
                    job = nextWaiting();
                }
                lock.lock();
                break;
            }
        }
    }
}

Answer AppServer::Impl::handle(http::verb verb, std::string_view target, const Request& request) {
    const std::string_view path = target.substr(0, target.find('?'));

    try {
        bool pathKnown = false;
        for (const Route& route : routes) {
            if (route.path != path)
                continue;
            pathKnown = true;
            if (route.verb == verb)
                return route.run(request);
        }
        const QString request = QStringLiteral("%1 %2").arg(
            QString::fromLatin1(http::to_string(verb).data(),
                                qsizetype(http::to_string(verb).size())),
            QString::fromUtf8(path.data(), qsizetype(path.size())));
        return pathKnown
                   ? errorAnswer(405, QStringLiteral("Método HTTP no admitido: %1").arg(request))
                   : errorAnswer(404, QStringLiteral("Ruta desconocida: %1").arg(request));
    } catch (const Error& e) {
        return errorAnswer(400, e.message());
    } catch (const std::bad_alloc&) {
        return errorAnswer(503, QStringLiteral("El servidor no tiene memoria para la petición"));
    } catch (const std::exception& e) {
        return errorAnswer(500, QString::fromLocal8Bit(e.what()));
    }
}

bool AppServer::checkSession(std::string_view body, Session* session, QString* token,
                             Answer* refusal) {
    const std::optional<std::string> text = peekMember(body, "session");
    *token = text ? QString::fromStdString(*text) : QString();
    SessionStore::Lookup lookup = SessionStore::Lookup::Unknown;
    const std::optional<Session> found = d->sessions.find(*token, &lookup);
    if (!found) {
        *refusal = errorAnswer(403, d->sessions.refusal(lookup));
        return false;
    }
    *session = *found;
    return true;
}

bool AppServer::parseBody(std::string_view body, QJsonObject* out, Answer* refusal) {
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(
        QByteArray::fromRawData(body.data(), qsizetype(body.size())), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        *refusal = errorAnswer(
            400,
            parseError.error != QJsonParseError::NoError
                ? QStringLiteral("Petición mal formada: el cuerpo no es JSON (%1, posición %2)")
                      .arg(parseError.errorString())
                      .arg(parseError.offset)
                : QStringLiteral("Petición mal formada: se esperaba un objeto JSON"));
        return false;
    }
    *out = doc.object();
    return true;
}

Answer AppServer::openProvider(const Session& session, const QJsonObject& request) {
    const OpenOutcome out = server::openProvider(
        d->db, session, request.value("provider").toString(), request.value("command").toString(),
        request.value("params").toArray());
    return out.error.isEmpty() ? Answer{200, out.body} : errorAnswer(out.status, out.error);
}

AppServer::AppServer(const ServerSettings& settings) : d(std::make_unique<Impl>(*this, settings)) {}

AppServer::~AppServer() {
    stop();
}

bool AppServer::start(QString* error) {
    if (sodium_init() < 0) {
        *error = QStringLiteral("No se pudo iniciar libsodium");
        return false;
    }
    if (!d->db.check(error))
        return false;
    d->routes = {
        {http::verb::get, "/hello", [this](const Request&) { return d->hello(); }},
        {http::verb::post, "/call", [this](const Request& r) { return d->call(r); }},
        {http::verb::post, "/open", [this](const Request& r) { return d->open(r); }},
        {http::verb::post, "/open-batch",
         [this](const Request& r) { return openBatch(*this, r.body); }},
    };
    beast::error_code ec;
    const asio::ip::address address = asio::ip::make_address(d->settings.host.toStdString(), ec);
    if (!ec) {
        d->acceptor.emplace(d->io);
        const tcp::endpoint endpoint(address, std::uint16_t(d->settings.port));
        d->acceptor->open(endpoint.protocol(), ec);
        if (!ec)
            d->acceptor->set_option(asio::socket_base::reuse_address(true), ec);
        if (!ec)
            d->acceptor->bind(endpoint, ec);
        if (!ec)
            d->acceptor->listen(asio::socket_base::max_listen_connections, ec);
    }
    if (ec) {
        *error = QStringLiteral("No se pudo escuchar en %1:%2: %3")
                     .arg(d->settings.host)
                     .arg(d->settings.port)
                     .arg(QString::fromStdString(ec.message()));
        d->acceptor.reset();
        return false;
    }
    d->port = d->acceptor->local_endpoint().port();
    return true;
}

int AppServer::port() const {
    return d->port;
}

void AppServer::run() {
    if (!d->acceptor)
        return;
    d->accept();
    // One thread more than the request threads, so that one is left to lead
    // while all of them run requests.
    const auto work = asio::make_work_guard(d->io);
    std::vector<std::thread> others;
    for (int i = 0; i < d->settings.threads; ++i) {
        others.emplace_back([this] { d->lead(); });
    }
    d->lead();
    for (std::thread& t : others) {
        t.join();
    }
}

void AppServer::stop() {
    d->io.stop();
}

}  // namespace zx::server
