#include "server/open_batch.h"

#include <QJsonArray>

namespace zx::server {

Answer openBatch(AppServer& server, std::string_view body) {
    Session session;
    QString token;
    Answer refusal;
    if (!server.checkSession(body, &session, &token, &refusal))
        return refusal;
    if (!session.moduleAllowed) {
        return errorAnswer(403,
                           QStringLiteral("El usuario No Tiene Permisos Para Acceder Al programa"));
    }
    QJsonObject request;
    if (!AppServer::parseBody(body, &request, &refusal))
        return refusal;
    const QJsonValue list = request.value("opens");
    if (!list.isArray()) {
        return errorAnswer(
            400, QStringLiteral("Petición mal formada: el lote no trae la lista \"opens\""));
    }
    const QJsonArray opens = list.toArray();
    if (opens.size() > kMaxBatchOpens) {
        return errorAnswer(413,
                           QStringLiteral("Lote demasiado grande: %1 consultas, el máximo es %2")
                               .arg(opens.size())
                               .arg(kMaxBatchOpens));
    }
    Answer answer;
    answer.body = "{\"ok\":true,\"results\":[";
    for (qsizetype i = 0; i < opens.size(); ++i) {
        if (i > 0)
            answer.body += ',';
        if (!opens.at(i).isObject()) {
            answer.body += errorAnswer(400, QStringLiteral("Petición mal formada: la consulta %1 "
                                                           "del lote no es un objeto")
                                                .arg(i + 1))
                               .body;
            continue;
        }
        if (answer.body.size() > kMaxBatchAnswerBytes) {
            answer.body += errorAnswer(413, QStringLiteral("La respuesta del lote llegó a su "
                                                           "límite: abra la consulta %1 aparte")
                                                .arg(i + 1))
                               .body;
            continue;
        }
        answer.body += server.openProvider(session, opens.at(i).toObject()).body;
    }
    answer.body += "]}";
    return answer;
}

}  // namespace zx::server
