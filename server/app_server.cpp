#include "server/app_server.h"

#include <httplib.h>
#include <sodium.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>

#include "platform/remote/wire_format.h"
#include "platform/runtime/exceptions.h"
#include "server/payroll_connection.h"
#include "server/provider_catalogue.h"
#include "server/remote_methods.h"
#include "server/result_writer.h"
#include "server/session_store.h"
#include "server/statement_check.h"

namespace zx::server {

namespace {

void reply(httplib::Response& res, int status, const QByteArray& body) {
    res.status = status;
    res.set_content(body.constData(), size_t(body.size()), "application/json");
}

void replyError(httplib::Response& res, int status, const QString& error) {
    QByteArray body = "{\"ok\":false,\"error\":";
    appendJsonString(body, error);
    body += '}';
    reply(res, status, body);
}

bool parseBody(const httplib::Request& req, httplib::Response& res, QJsonObject* out) {
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(
        QByteArray::fromRawData(req.body.data(), qsizetype(req.body.size())), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        replyError(res, 400, QStringLiteral("Petición mal formada: se esperaba un objeto JSON"));
        return false;
    }
    *out = doc.object();
    return true;
}

QVariant toVariant(const Value& value) {
    switch (value.type()) {
        case ValueType::Empty:
        case ValueType::Null:
            return QVariant();
        case ValueType::Boolean:
            return value.toBool();
        case ValueType::Int16:
        case ValueType::Int32:
            return value.toInt();
        case ValueType::Int64:
            return value.toInt64();
        case ValueType::Double:
            return value.toDouble();
        case ValueType::DateTime:
            return value.toDateTime().toQDateTime();
        case ValueType::Text:
            return value.toText();
        case ValueType::Blob:
            return value.toBlob();
        case ValueType::Array:
            throw Error(QStringLiteral("Un parámetro no puede ser un arreglo"));
    }
    return QVariant();
}

}  // namespace

struct AppServer::Impl {
    explicit Impl(const ServerSettings& s) : settings(s), db(s), methods(db, sessions, settings) {}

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
        reply(res, 200, QJsonDocument(body).toJson(QJsonDocument::Compact));
    }

    void call(const httplib::Request& req, httplib::Response& res) {
        QJsonObject body;
        if (!parseBody(req, res, &body))
            return;
        try {
            QList<Value> args;
            for (const QJsonValue& a : body.value("args").toArray()) {
                args.append(wire::decodeValue(a));
            }
            const CallOutcome out = methods.call(body.value("method").toString(), args,
                                                 body.value("session").toString());
            if (!out.error.isEmpty()) {
                replyError(res, out.status, out.error);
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
            reply(res, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
        } catch (const Error& e) {
            replyError(res, 400, e.message());
        }
    }

    void open(const httplib::Request& req, httplib::Response& res) {
        QJsonObject body;
        if (!parseBody(req, res, &body))
            return;
        const std::optional<Session> session = sessions.find(body.value("session").toString());
        if (!session) {
            replyError(res, 403,
                       QStringLiteral("Sesión no válida: inicie sesión con ProgramLogin"));
            return;
        }
        if (!session->moduleAllowed) {
            replyError(res, 403,
                       QStringLiteral("El usuario No Tiene Permisos Para Acceder Al programa"));
            return;
        }
        const QString provider = body.value("provider").toString();
        if (!isKnownProvider(provider)) {
            replyError(res, 404, QStringLiteral("Proveedor desconocido: %1").arg(provider));
            return;
        }
        QString command = body.value("command").toString();
        if (command.trimmed().isEmpty())
            command = providerStatement(provider);
        if (command.trimmed().isEmpty()) {
            replyError(res, 400,
                       QStringLiteral("El proveedor %1 no tiene sentencia").arg(provider));
            return;
        }
        PreparedStatement statement;
        QString error;
        if (!prepareReadStatement(command, &statement, &error)) {
            replyError(res, 422, QStringLiteral("%1: %2").arg(provider, error));
            return;
        }
        QList<QVariant> values;
        try {
            const QList<wire::WireParam> params =
                wire::decodeParams(body.value("params").toArray());
            for (int i = 0; i < statement.parameterNames.size(); ++i) {
                const QString& name = statement.parameterNames[i];
                const wire::WireParam* found = nullptr;
                if (i < params.size() && params[i].name.compare(name, Qt::CaseInsensitive) == 0) {
                    found = &params[i];
                } else {
                    for (const wire::WireParam& p : params) {
                        if (p.name.compare(name, Qt::CaseInsensitive) == 0) {
                            found = &p;
                            break;
                        }
                    }
                }
                if (!found) {
                    replyError(res, 400,
                               QStringLiteral("%1: Parameter '%2' not found").arg(provider, name));
                    return;
                }
                values.append(toVariant(found->value));
            }
        } catch (const Error& e) {
            replyError(res, 400, QStringLiteral("%1: %2").arg(provider, e.message()));
            return;
        }
        QByteArray answer;
        if (!db.runRead(statement, values, &answer, &error)) {
            replyError(res, 500, QStringLiteral("%1: %2").arg(provider, error));
            return;
        }
        reply(res, 200, answer);
    }
};

AppServer::AppServer(const ServerSettings& settings) : d(std::make_unique<Impl>(settings)) {}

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
    http.Post("/open",
              [this](const httplib::Request& req, httplib::Response& res) { d->open(req, res); });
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
