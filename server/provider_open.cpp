/*
 * Answers a client's request to open a provider, turning each way it can fail into an HTTP status
 * and a text that the client can show. The command passes through a per-thread cache of checked
 * statements, its parameters are put in the statement's own order, and the database is reached
 * only when all of that has succeeded.
 */
#include "server/provider_open.h"

#include <QHash>
#include <QVariant>

#include "platform/remote/wire_format.h"
#include "platform/runtime/exceptions.h"
#include "server/provider_catalogue.h"
#include "server/statement_check.h"

namespace zx::server {

namespace {

OpenOutcome failure(int status, const QString& error) {
    OpenOutcome out;
    out.status = status;
    out.error = error;
    return out;
}

// Empty and Null both become an invalid QVariant, so the difference between them is lost here. An
// array has no single bound value; the Error it throws is caught in openProvider() and becomes a
// 400.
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

// The module opens the same few statements over and over: each thread keeps
// the checked form of the ones it saw last.
bool checkedStatement(const QString& command, PreparedStatement* out, QString* error) {
    constexpr int kKept = 64;
    // Being thread_local, the cache needs no lock. The key is the exact command text, so a
    // statement that differs by one space is checked anew.
    thread_local QHash<QString, PreparedStatement> kept;
    const auto found = kept.constFind(command);
    if (found != kept.constEnd()) {
        *out = *found;
        return true;
    }
    // A refused statement returns before the insert, so only statements that passed the check are
    // ever kept.
    if (!prepareReadStatement(command, out, error))
        return false;
    // The 65th distinct statement empties the whole table and is then stored alone, which bounds
    // the memory without tracking the order of use.
    if (kept.size() >= kKept)
        kept.clear();
    kept.insert(command, *out);
    return true;
}

}  // namespace

OpenOutcome openProvider(PayrollConnection& db, const Session& session, const QString& provider,
                         const QString& commandText, const QJsonArray& params) {
    if (!session.moduleAllowed) {
        return failure(403,
                       QStringLiteral("El usuario No Tiene Permisos Para Acceder Al programa"));
    }
    if (!isKnownProvider(provider))
        return failure(404, QStringLiteral("Proveedor desconocido: %1").arg(provider));
    // The client's text wins; the catalogue's statement steps in only when that text is empty or
    // all blanks.
    QString command = commandText;
    if (command.trimmed().isEmpty())
        command = providerStatement(provider);
    if (command.trimmed().isEmpty())
        return failure(400, QStringLiteral("El proveedor %1 no tiene sentencia").arg(provider));
    PreparedStatement statement;
    QString error;
    if (!checkedStatement(command, &statement, &error))
        return failure(422, QStringLiteral("%1: %2").arg(provider, error));
    QList<QVariant> values;
    try {
        const QList<wire::WireParam> given = wire::decodeParams(params);
        // Values follow the order of parameterNames, one for each entry, so a name used twice is
        // bound twice. Client parameters that the statement does not name are ignored.
        for (int i = 0; i < statement.parameterNames.size(); ++i) {
            const QString& name = statement.parameterNames[i];
            const wire::WireParam* found = nullptr;
            // The same position is tried first so that repeated names keep their own values: for
            // names A, B, A and given A=1, B=2, A=3, the third gets 3. With only A=1, B=2 given,
            // the search below finds the first A and binds 1.
            if (i < given.size() && given[i].name.compare(name, Qt::CaseInsensitive) == 0) {
                found = &given[i];
            } else {
                for (const wire::WireParam& p : given) {
                    if (p.name.compare(name, Qt::CaseInsensitive) == 0) {
                        found = &p;
                        break;
                    }
                }
            }
            if (!found) {
                return failure(400,
                               QStringLiteral("%1: Parameter '%2' not found").arg(provider, name));
            }
            values.append(toVariant(found->value));
        }
    } catch (const wire::FormatError& e) {
        return failure(400, e.inRequest(QStringLiteral("parámetros de %1").arg(provider)));
    } catch (const Error& e) {
        return failure(400, QStringLiteral("%1: %2").arg(provider, e.message()));
    }
    OpenOutcome out;
    // On failure the local outcome is dropped, so anything already written to its body does not
    // reach the client.
    if (!db.runRead(statement, values, &out.body, &error))
        return failure(500, QStringLiteral("%1: %2").arg(provider, error));
    return out;
}

}  // namespace zx::server
