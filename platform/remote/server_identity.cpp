/*
 * Asks the server's /hello for the classes it serves and returns quietly when one entry fits the
 * GUID and class name wanted; otherwise it raises Error.
 */
#include "platform/remote/server_identity.h"

#include <QJsonArray>

#include "platform/runtime/exceptions.h"

namespace zx {

void checkServerServes(WireClient& wire, const QString& serverGuid, const QString& serverClass) {
    const WireReply reply = wire.get("/hello");
    if (!reply.ok()) {
        throw Error(QStringLiteral("No se pudo conectar con el servidor de aplicaciones en %1, "
                                   "puerto %2: %3.")
                        .arg(wire.host())
                        .arg(wire.port())
                        .arg(reply.message));
    }
    // With neither given, a good answer to /hello is enough.
    if (serverGuid.isEmpty() && serverClass.isEmpty())
        return;
    for (const auto& item : reply.body.value("classes").toArray()) {
        const QString guid = item.toObject().value("guid").toString();
        const QString name = item.toObject().value("name").toString();
        // An empty GUID or name fits any entry, but both tests must hold for the same one.
        const bool guidMatches =
            serverGuid.isEmpty() || guid.compare(serverGuid, Qt::CaseInsensitive) == 0;
        const bool nameMatches =
            serverClass.isEmpty() || name.compare(serverClass, Qt::CaseInsensitive) == 0;
        if (guidMatches && nameMatches)
            return;
    }
    // Also reached when the answer lists no classes; trimmed drops the space left at the end by an
    // empty GUID.
    throw Error(QStringLiteral("Clase no registrada: el servidor %1:%2 no sirve %3 %4")
                    .arg(wire.host())
                    .arg(wire.port())
                    .arg(serverClass, serverGuid)
                    .trimmed());
}

}  // namespace zx
