#include "platform/remote/dcom_connection.h"

#include <QJsonArray>

#include "platform/data/params.h"
#include "platform/remote/bridge.h"
#include "platform/remote/provider_result.h"
#include "platform/remote/server_identity.h"
#include "platform/remote/wire_client.h"
#include "platform/remote/wire_format.h"
#include "platform/runtime/exceptions.h"

namespace zx {

struct SDCOMConnection::Impl {
    std::unique_ptr<WireClient> direct;
    std::unique_ptr<BridgeComponent> bridge;

    WireClient& wire() { return bridge ? bridge->wire() : *direct; }
    bool connected() const { return direct || bridge; }
};

SDCOMConnection::SDCOMConnection(QObject* parent) : QObject(parent), d(std::make_unique<Impl>()) {}

SDCOMConnection::~SDCOMConnection() = default;

bool SDCOMConnection::connected() const {
    return d->connected();
}

void SDCOMConnection::setConnected(bool on) {
    if (!on) {
        d->direct.reset();
        d->bridge.reset();
        return;
    }
    if (d->connected())
        return;
    const bool viaBridge =
        !SServerGUID.isEmpty() || !SServerName.isEmpty() || !PublicKeyToken.isEmpty();
    if (viaBridge) {
        d->bridge = createBridge(SServerGUID, SServerName, PublicKeyToken);
        return;
    }
    auto wire = std::make_unique<WireClient>(ComputerName);
    checkServerServes(*wire, ServerGUID, ServerName);
    d->direct = std::move(wire);
}

namespace {

[[noreturn]] void raiseLost(const WireClient& wire, const WireReply& reply, bool database) {
    QString text = reply.message;
    if (reply.error == WireError::Connection) {
        text = QStringLiteral(
                   "Se perdió la conexión con el servidor de aplicaciones %1 en el "
                   "puerto %2: %3")
                   .arg(wire.host())
                   .arg(wire.port())
                   .arg(reply.message);
    }
    if (database && reply.error == WireError::Server)
        throw DatabaseError(text);
    throw Error(text);
}

}  // namespace

Value SDCOMConnection::callAppServer(const QString& method, QList<Value>& args) {
    if (!d->connected()) {
        throw Error(QStringLiteral("La conexión con el servidor de aplicaciones no está abierta"));
    }
    if (d->bridge && method.compare(QStringLiteral("Set_Appserver"), Qt::CaseInsensitive) == 0) {
        if (args.size() != 2) {
            throw Error(QStringLiteral("Set_Appserver espera el protocolo y el servidor"));
        }
        d->bridge->Set_Appserver(args[0].toText(), args[1].toText());
        return Value();
    }
    WireClient& wire = d->wire();
    QJsonArray encoded;
    for (const Value& arg : args) {
        encoded.append(wire::encodeValue(arg));
    }
    const WireReply reply = wire.post("/call", QJsonObject{{"method", method}, {"args", encoded}});
    if (!reply.ok())
        raiseLost(wire, reply, false);
    const QJsonArray back = reply.body.value("args").toArray();
    for (int i = 0; i < args.size() && i < back.size(); ++i) {
        args[i] = wire::decodeValue(back.at(i));
    }
    if (reply.body.contains("session")) {
        wire.setSession(reply.body.value("session").toString());
    }
    return wire::decodeValue(reply.body.value("result"));
}

ProviderResult SDCOMConnection::openProvider(const QString& provider, const QString& commandText,
                                             const ParamList& params) {
    if (!d->connected())
        setConnected(true);
    WireClient& wire = d->wire();
    const WireReply reply = wire.post("/open", QJsonObject{{"provider", provider},
                                                           {"command", commandText},
                                                           {"params", wire::encodeParams(params)}});
    if (!reply.ok())
        raiseLost(wire, reply, true);
    return wire::decodeResult(reply.body);
}

}  // namespace zx
