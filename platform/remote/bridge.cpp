/*
 * Keeps a process-wide list of bridge classes and creates bridges from it by their identifiers. A
 * bridge starts without a client; Set_Appserver checks a server and installs one, and until then
 * wire() raises. The list is reached under its mutex, while a bridge itself has no lock.
 */
#include "platform/remote/bridge.h"

#include <QList>
#include <mutex>

#include "platform/remote/server_identity.h"
#include "platform/remote/wire_client.h"
#include "platform/runtime/exceptions.h"

namespace zx {

namespace {

struct Registry {
    std::mutex mutex;
    QList<BridgeClass> classes;
};

Registry& registry() {
    // The pay-slip module's bridge is installed with the suite on every station.
    static Registry instance{
        {},
        {BridgeClass{"{1698A059-A84B-4108-B31F-8D5F2BA04AAF}", "WNmPlinzBD.WNmPlinz",
                     "5c1e09d4b7f3a862", "WNmPlinz.WNmPlinzDmr"}}};
    return instance;
}

}  // namespace

BridgeComponent::BridgeComponent(QString serverClass) : serverClass_(std::move(serverClass)) {}

// Defined here, where WireClient is a complete type, as the unique_ptr needs to delete it.
BridgeComponent::~BridgeComponent() = default;

QStringList BridgeComponent::protocols() {
    return {QStringLiteral("HTTP"), QStringLiteral("SOCKET")};
}

void BridgeComponent::Set_Appserver(const QString& protocol, const QString& server) {
    if (!protocols().contains(protocol.trimmed(), Qt::CaseInsensitive)) {
        throw Error(QStringLiteral("Protocolo no soportado por el puente: \"%1\" (se acepta %2)")
                        .arg(protocol, protocols().join(QStringLiteral(" o "))));
    }
    auto wire = std::make_unique<WireClient>(server);
    // The check runs on a local client, so if it raises, the bridge keeps its former protocol and
    // connection.
    checkServerServes(*wire, QString(), serverClass_);
    protocol_ = protocol.trimmed().toUpper();
    wire_ = std::move(wire);
}

WireClient& BridgeComponent::wire() {
    if (!wire_) {
        throw Error(QStringLiteral(
            "El puente no tiene servidor de aplicaciones: falta llamar Set_Appserver"));
    }
    // The reference lasts until the next Set_Appserver, which replaces the client.
    return *wire_;
}

void registerBridgeClass(const BridgeClass& bridgeClass) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // Duplicates are not looked for; createBridge takes the first match, so an earlier entry wins.
    r.classes.append(bridgeClass);
}

std::unique_ptr<BridgeComponent> createBridge(const QString& guid, const QString& name,
                                              const QString& publicKeyToken) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (const BridgeClass& c : r.classes) {
        // Only the GUID ignores letter case; name and token must match exactly.
        if (c.guid.compare(guid, Qt::CaseInsensitive) == 0 && c.name == name &&
            c.publicKeyToken == publicKeyToken) {
            return std::make_unique<BridgeComponent>(c.serverClass);
        }
    }
    throw Error(QStringLiteral("Clase no registrada: %1 %2 (%3)").arg(name, guid, publicKeyToken));
}

}  // namespace zx
