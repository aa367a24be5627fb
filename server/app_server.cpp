#include "server/app_server.h"

#include <httplib.h>
#include <sodium.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/remote/wire_format.h"
#include "platform/runtime/exceptions.h"
#include "server/open_batch.h"
#include "server/payroll_connection.h"
#include "server/provider_open.h"
#include "server/remote_methods.h"
#include "server/result_writer.h"
#include "server/session_store.h"

namespace zx::server {

namespace {

void reply(httplib::Response& res, const Answer& answer) {
    res.status = answer.status;
    res.set_content(answer.body.constData(), size_t(answer.body.size()), "application/json");
}

std::string_view bodyOf(const httplib::Request& req) {
    return std::string_view(req.body.data(), req.body.size());
}

}  // namespace

Answer errorAnswer(int status, const QString& text) {
    QByteArray body = "{\"ok\":false,\"error\":";
    appendJsonString(body, text);
    body += '}';
    return Answer{status, body};
}

struct AppServer::Impl {
    Impl(AppServer& owner, const ServerSettings& s)
        : server(owner), settings(s), db(s), methods(db, sessions, settings) {}

    AppServer& server;

    ServerSettings settings;
    PayrollConnection db;
    SessionStore sessions;
    RemoteMethods methods;
    httplib::Server http;
    int port = 0;

    void hello(httplib::Response& res) {
        const QJsonObject body{
            {"ok", true},
            {"version", QString::fromLatin1(kServerVersion)},
            {"classes", QJsonArray{QJsonObject{{"guid", QString::fromLatin1(kServerClassGuid)},
                                               {"name", QString::fromLatin1(kServerClassName)}}}}};
        reply(res, Answer{200, QJsonDocument(body).toJson(QJsonDocument::Compact)});
    }

    void call(const httplib::Request& req, httplib::Response& res) {
        QJsonObject body;
        Answer refusal;
        if (!parseBody(bodyOf(req), &body, &refusal)) {
            reply(res, refusal);
            return;
        }
        try {
            QList<Value> args;
            for (const QJsonValue& a : body.value("args").toArray()) {
                args.append(wire::decodeValue(a));
            }
            const CallOutcome out = methods.call(body.value("method").toString(), args,
                                                 body.value("session").toString(),
                                                 QString::fromStdString(req.remote_addr));
            if (!out.error.isEmpty()) {
                reply(res, errorAnswer(out.status, out.error));
                return;
            }
            QJsonArray back;
            for (const Value& a : out.args) {
                back.append(wire::encodeValue(a));
            }
            QJsonObject answer{
                {"ok", true}, {"result", wire::encodeValue(out.result)}, {"args", back}};
            if (!out.newSession.isEmpty())
                answer.insert("session", out.newSession);
            reply(res, Answer{200, QJsonDocument(answer).toJson(QJsonDocument::Compact)});
        } catch (const Error& e) {
            reply(res, errorAnswer(400, e.message()));
        }
    }

    Answer open(std::string_view text) {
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

bool AppServer::checkSession(std::string_view body, Session* session, QString* token,
                             Answer* refusal) {
    QJsonObject parsed;
    if (!parseBody(body, &parsed, refusal))
        return false;
    *token = parsed.value("session").toString();
    const std::optional<Session> found = d->sessions.find(*token);
    if (!found) {
        *refusal =
            errorAnswer(403, QStringLiteral("Sesión no válida: inicie sesión con ProgramLogin"));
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
        *refusal =
            errorAnswer(400, QStringLiteral("Petición mal formada: se esperaba un objeto JSON"));
        return false;
    }
    *out = doc.object();
    return true;
}

Answer AppServer::openProvider(const Session& session, const QJsonObject& request) {
    const OpenOutcome out = zx::server::openProvider(
        d->db, session, request.value("provider").toString(), request.value("command").toString(),
        request.value("params").toArray());
    if (!out.error.isEmpty())
        return errorAnswer(out.status, out.error);
    return Answer{out.status, out.body};
}

AppServer::AppServer(const ServerSettings& settings) : d(std::make_unique<Impl>(*this, settings)) {}

AppServer::~AppServer() = default;

bool AppServer::start(QString* error) {
    if (sodium_init() < 0) {
        *error = QStringLiteral("No se pudo iniciar libsodium");
        return false;
    }
    if (!d->db.check(error))
        return false;
    httplib::Server& http = d->http;
    http.set_tcp_nodelay(true);
    // One kept-alive connection serves a whole session of the module.
    http.set_keep_alive_max_count(1000000);
    http.set_keep_alive_timeout(d->settings.keepAliveSeconds);
    http.set_read_timeout(60, 0);
    http.set_payload_max_length(64 * 1024 * 1024);
    const int threads = d->settings.threads;
    http.new_task_queue = [threads] { return new httplib::ThreadPool(size_t(threads)); };
    http.Get("/hello", [this](const httplib::Request&, httplib::Response& res) { d->hello(res); });
    http.Post("/call",
              [this](const httplib::Request& req, httplib::Response& res) { d->call(req, res); });
    http.Post("/open", [this](const httplib::Request& req, httplib::Response& res) {
        reply(res, d->open(bodyOf(req)));
    });
    http.Post("/open-batch", [this](const httplib::Request& req, httplib::Response& res) {
        reply(res, openBatch(*this, bodyOf(req)));
    });
    const std::string host = d->settings.host.toStdString();
    if (d->settings.port == 0) {
        d->port = http.bind_to_any_port(host);
    } else {
        d->port = http.bind_to_port(host, d->settings.port) ? d->settings.port : -1;
    }
    if (d->port <= 0) {
        *error = QStringLiteral("No se pudo escuchar en %1:%2")
                     .arg(d->settings.host)
                     .arg(d->settings.port);
        return false;
    }
    return true;
}

int AppServer::port() const {
    return d->port;
}

void AppServer::run() {
    d->http.listen_after_bind();
}

void AppServer::stop() {
    d->http.stop();
}

}  // namespace zx::server
