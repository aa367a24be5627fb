/*
 * Answers a batch of opens with one JSON text, made by joining the bodies of the single answers.
 * The session, the module's right, the form of the body and the number of opens are checked first,
 * in that order, and a failure there returns before an open has run. From then on a failure stays
 * within its own place in the results.
 */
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
    bool full = false;
    // Each pass adds exactly one item, so the result at index i belongs to the open at index i.
    for (qsizetype i = 0; i < opens.size(); ++i) {
        if (i > 0)
            answer.body += ',';
        Answer item;
        if (!opens.at(i).isObject()) {
            item = errorAnswer(
                400, QStringLiteral("Petición mal formada: la consulta %1 del lote no es un objeto")
                         .arg(i + 1));
        } else if (!full) {
            item = server.openProvider(session, opens.at(i).toObject());
            // The item that crosses the limit is itself replaced below, and full stays set: with
            // 30 MiB written, a 3 MiB answer is dropped and the later opens are not run, however
            // small.
            full = answer.body.size() + item.body.size() > kMaxBatchAnswerBytes;
        }
        // The answers that do not fit are left to opens of their own.
        if (full) {
            item = errorAnswer(413, QStringLiteral("La respuesta del lote llegó a su límite: "
                                                   "abra la consulta %1 aparte")
                                        .arg(i + 1));
        }
        answer.body += item.body;
    }
    answer.body += "]}";
    return answer;
}

}  // namespace zx::server
