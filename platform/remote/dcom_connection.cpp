/*
 * Carries provider opens and method calls to the application server, over a direct client or
 * through a bridge. openProvider first looks for a result that prefetchProviders asked for
 * earlier, matched by openKey, and otherwise posts its own request. Prefetched batches run on
 * threads of their own with separate connections; the component's other state is meant for one
 * thread, which also creates and closes those connections. Closing has to wait for the batches in
 * flight before their connections go.
 */
#include "platform/remote/dcom_connection.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QVarLengthArray>
#include <array>
#include <atomic>
#include <future>
#include <mutex>
#include <optional>

#include "platform/data/params.h"
#include "platform/remote/bridge.h"
#include "platform/remote/json_reader.h"
#include "platform/remote/provider_result.h"
#include "platform/remote/server_identity.h"
#include "platform/remote/wire_client.h"
#include "platform/remote/wire_format.h"
#include "platform/runtime/exceptions.h"

namespace zx {

namespace {

// The answers of one batch asked for ahead; waited for by the first open
// that takes one of them.
class PendingBatch {
  public:
    explicit PendingBatch(std::future<std::vector<ProviderOutcome>> answer)
        : answer_(std::move(answer)) {}
    // Blocks on the first call until the batch has answered. get() leaves the future invalid, so
    // later calls return the stored outcomes, from which openProvider moves single results out.
    std::vector<ProviderOutcome>& outcomes() {
        if (answer_.valid())
            outcomes_ = answer_.get();
        return outcomes_;
    }

  private:
    // The future comes from std::async, so destroying it unread waits for its task to end.
    // Clearing the kept results relies on this.
    std::future<std::vector<ProviderOutcome>> answer_;
    std::vector<ProviderOutcome> outcomes_;
};

// One open's place in a batch. The opens of a batch share it, so it lives until the last of them
// is taken or dropped.
struct KeptResult {
    std::shared_ptr<PendingBatch> batch;
    size_t index = 0;
};

// Puts raw bytes into the key as UTF-16 units, two bytes each, so size must be even: a qint64 adds
// 4 units.
void appendBits(QString& key, const void* data, size_t size) {
    key.append(QStringView(static_cast<const char16_t*>(data), qsizetype(size / 2)));
}

// What tells one open from another, as exactly as the wire would, without
// building its JSON: every open of the preparation is looked up by it.
QString openKey(const QString& provider, const QString& commandText, const ParamList& params) {
    QString key;
    key.reserve(provider.size() + commandText.size() + 24 * params.count() + 2);
    key += provider;
    key += QChar(0);
    key += commandText;
    for (const Param& param : params) {
        key += QChar(0);
        key += param.name();
        // The parameter's declared type and the value's own type both count. An Int32 5 and an
        // Int64 5 therefore give different keys although both are widened to 64 bits below, and
        // Empty and Null differ by this mark alone.
        const char16_t kinds[2] = {char16_t(param.dataType()), char16_t(param.value().type())};
        appendBits(key, kinds, sizeof kinds);
        const Value& value = param.value();
        switch (value.type()) {
            case ValueType::Empty:
            case ValueType::Null:
                break;
            case ValueType::Boolean:
            case ValueType::Int16:
            case ValueType::Int32:
            case ValueType::Int64: {
                const qint64 n = value.toInt64();
                appendBits(key, &n, sizeof n);
                break;
            }
            case ValueType::Double: {
                const double x = value.toDouble();
                // Compared by bits, not by value: 0.0 and -0.0 give different keys, which costs no
                // more than a fresh request.
                appendBits(key, &x, sizeof x);
                break;
            }
            case ValueType::DateTime: {
                const double days = value.toDateTime().days();
                appendBits(key, &days, sizeof days);
                break;
            }
            case ValueType::Text:
                key += value.toText();
                break;
            case ValueType::Blob:
            case ValueType::Array:
                // The value is wrapped in an array because a QJsonDocument holds an array or an
                // object, not a bare value.
                key += QString::fromUtf8(QJsonDocument(QJsonArray{wire::encodeValue(value)})
                                             .toJson(QJsonDocument::Compact));
                break;
        }
    }
    return key;
}

QJsonObject openRequest(const QString& provider, const QString& commandText,
                        const QJsonArray& params) {
    return QJsonObject{{"provider", provider}, {"command", commandText}, {"params", params}};
}

}  // namespace

// At most one of direct and bridge is set, and neither while closed. A bridge counts as connected
// even before it has a server.
struct SDCOMConnection::Impl {
    std::unique_ptr<WireClient> direct;
    std::unique_ptr<BridgeComponent> bridge;
    std::atomic<qint64> requests{0};

    // Results asked for ahead, by provider, statement and parameter values;
    // the same open asked twice is kept twice, in order.
    QHash<QString, QVarLengthArray<KeptResult, 1>> kept;
    // Batches asked for ahead travel on connections of their own, taken in
    // turn, each serving one batch at a time, while this one serves the
    // module; the server works on a few batches at once.
    struct Ahead {
        // Held by a batch's task for its round trip, so two batches that fall on the same
        // connection go one after the other.
        std::mutex mutex;
        std::unique_ptr<WireClient> wire;
    };
    std::array<Ahead, 4> ahead;
    size_t nextAhead = 0;
    // Bytes of the batch connections already closed.
    qint64 closedSent = 0;
    qint64 closedReceived = 0;

    // Waits for the batches in flight and closes their connections.
    void closeAhead() {
        // Must come first: dropping the last references to the batches waits for their tasks,
        // which still use the connections closed below.
        kept.clear();
        for (Ahead& a : ahead) {
            std::lock_guard<std::mutex> lock(a.mutex);
            if (a.wire) {
                // The counts are saved before the client goes, so that the totals of traffic() do
                // not fall.
                closedSent += a.wire->bytesSent();
                closedReceived += a.wire->bytesReceived();
                a.wire.reset();
            }
        }
    }

    // Needs an open connection: with neither member set this would dereference a null pointer.
    // With a bridge it raises until Set_Appserver has run.
    WireClient& wire() { return bridge ? bridge->wire() : *direct; }
    bool connected() const { return direct || bridge; }
};

SDCOMConnection::SDCOMConnection(QObject* parent) : QObject(parent), d(std::make_unique<Impl>()) {}

SDCOMConnection::~SDCOMConnection() {
    // The tasks point into the ahead array, which is declared after kept and so would be destroyed
    // before it. Waiting here ends them while the array still exists.
    d->closeAhead();
}

bool SDCOMConnection::connected() const {
    return d->connected();
}

void SDCOMConnection::setConnected(bool on) {
    if (!on) {
        d->closeAhead();
        d->direct.reset();
        d->bridge.reset();
        return;
    }
    // Connecting twice does nothing, so changed names or identifiers take effect only after a
    // disconnect.
    if (d->connected())
        return;
    // One of the three being set is enough to choose the bridge.
    const bool viaBridge =
        !SServerGUID.isEmpty() || !SServerName.isEmpty() || !PublicKeyToken.isEmpty();
    if (viaBridge) {
        d->bridge = createBridge(SServerGUID, SServerName, PublicKeyToken);
        return;
    }
    auto wire = std::make_unique<WireClient>(ComputerName);
    checkServerServes(*wire, ServerGUID, ServerName);
    // Stored only after the check, so a server that fails it leaves the component closed.
    d->direct = std::move(wire);
}

namespace {

// Turns a failed reply into an exception. With database set, an error reported by the server
// becomes a DatabaseError; a lost connection raises a plain Error in either case.
[[noreturn]] void raiseLost(const WireClient& wire, const WireReply& reply, bool database) {
    QString text = reply.message;
    if (reply.error == WireError::Connection) {
        text = QStringLiteral(
                   "Se perdió la conexión con el servidor de aplicaciones en %1, "
                   "puerto %2: %3.")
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
    // With a bridge this call is carried out locally: it is not counted as a request and returns
    // an empty value. Without one, the name goes to the server like any other method.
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
    ++d->requests;
    const WireReply reply = wire.post("/call", QJsonObject{{"method", method}, {"args", encoded}});
    if (!reply.ok())
        raiseLost(wire, reply, false);
    const QJsonArray back = reply.body.value("args").toArray();
    // Stops at the shorter list: if 3 arguments went out and 2 came back, the third keeps its
    // value. A failed call has raised before this and leaves all of them as they were.
    for (int i = 0; i < args.size() && i < back.size(); ++i) {
        args[i] = wire::decodeValue(back.at(i));
    }
    // The session stays on this client, from which prefetchProviders copies it for its batches.
    if (reply.body.contains("session")) {
        wire.setSession(reply.body.value("session").toString());
    }
    return wire::decodeValue(reply.body.value("result"));
}

namespace {

// A batch's answer ({"ok": true, "results": [result, ...]}), read from its
// text as a single open's answer is.
std::vector<ProviderOutcome> readOutcomes(QByteArrayView text) {
    std::vector<ProviderOutcome> outcomes;
    wire::JsonReader json(text);
    std::optional<bool> ok;
    QString error;
    json.expect('{');
    bool first = true;
    while (json.nextItem(first)) {
        const QString key = json.key();
        if (key == QLatin1String("results") && json.peek() == wire::JsonReader::Token::Array) {
            json.expect('[');
            bool firstResult = true;
            while (json.nextItem(firstResult)) {
                ProviderOutcome outcome;
                std::optional<bool> resultOk;
                outcome.result = wire::readResult(json, &resultOk, &outcome.error);
                // A result without "ok": true is a refusal. Whatever was read of it is discarded,
                // and it gets an error text if the server sent none; it still takes its place in
                // the list, since callers match outcomes to opens by position.
                if (!resultOk.value_or(false)) {
                    outcome.result = ProviderResult();
                    if (outcome.error.isEmpty())
                        outcome.error =
                            QStringLiteral("El servidor no dio resultado para la consulta");
                }
                outcomes.push_back(std::move(outcome));
            }
        } else if (key == QLatin1String("ok")) {
            ok = json.peek() == wire::JsonReader::Token::True;
            json.skip();
        } else if (key == QLatin1String("error") &&
                   json.peek() == wire::JsonReader::Token::String) {
            error = json.string();
        } else {
            json.skip();
        }
    }
    if (!json.atEnd())
        json.fail(QStringLiteral("texto tras la respuesta"));
    // Judged after the whole text because the keys may come in any order. A missing "ok" counts as
    // failure, and {"ok": false, "error": "x"} raises a DatabaseError with "x".
    if (!ok.value_or(false))
        throw DatabaseError(error.isEmpty() ? QStringLiteral("HTTP 200") : error);
    return outcomes;
}

}  // namespace

ProviderResult SDCOMConnection::openProvider(const QString& provider, const QString& commandText,
                                             const ParamList& params) {
    if (!d->connected())
        setConnected(true);
    // With nothing kept, the cost of building the key is spared.
    if (!d->kept.isEmpty()) {
        const auto found = d->kept.find(openKey(provider, commandText, params));
        if (found != d->kept.end()) {
            // Copied before the entry is erased, since the copy keeps the batch alive. As the
            // entry goes before the wait, a kept result is tried once at most.
            const KeptResult kept = found->front();
            found->erase(found->begin());
            if (found->empty())
                d->kept.erase(found);
            std::vector<ProviderOutcome>& outcomes = kept.batch->outcomes();
            // A failed batch has no outcomes, so the index test fails. In that case, as for a
            // refused open, control falls through to a request of its own.
            if (kept.index < outcomes.size() && outcomes[kept.index].ok())
                return std::move(outcomes[kept.index].result);
        }
    }
    WireClient& wire = d->wire();
    ++d->requests;
    // A big result is read from the answer's text straight into its rows.
    ProviderResult result;
    const WireReply reply =
        wire.post("/open", openRequest(provider, commandText, wire::encodeParams(params)),
                  [&result](QByteArrayView text) { result = wire::decodeResult(text); });
    if (!reply.ok())
        raiseLost(wire, reply, true);
    return result;
}

// Goes out on the module's own connection and waits for the answer; kept results are neither used
// nor added.
std::vector<ProviderOutcome> SDCOMConnection::openProviders(
    const std::vector<ProviderRequest>& opens) {
    if (!d->connected())
        setConnected(true);
    QJsonArray list;
    for (const ProviderRequest& open : opens) {
        list.append(openRequest(open.provider, open.commandText, wire::encodeParams(open.params)));
    }
    WireClient& wire = d->wire();
    ++d->requests;
    std::vector<ProviderOutcome> outcomes;
    const WireReply reply =
        wire.post("/open-batch", QJsonObject{{"opens", list}},
                  [&outcomes](QByteArrayView text) { outcomes = readOutcomes(text); });
    if (!reply.ok())
        raiseLost(wire, reply, true);
    return outcomes;
}

void SDCOMConnection::prefetchProviders(std::vector<ProviderRequest> opens) {
    if (opens.empty())
        return;
    if (!d->connected())
        setConnected(true);
    WireClient& wire = d->wire();
    // Connections are taken in turn: with 4 of them, the fifth batch returns to the first and
    // waits there if its round trip is still running.
    Impl::Ahead* ahead = &d->ahead[d->nextAhead];
    d->nextAhead = (d->nextAhead + 1) % d->ahead.size();
    // Only this thread makes and drops the batch connections, so it looks
    // without the lock: a batch in flight holds it, and asking for the next
    // one must not wait for that answer.
    if (!ahead->wire) {
        std::lock_guard<std::mutex> lock(ahead->mutex);
        ahead->wire =
            std::make_unique<WireClient>(QStringLiteral("%1:%2").arg(wire.host()).arg(wire.port()));
    }
    // The keys are built before opens is moved into the task, after which the vector here can no
    // longer be relied on.
    std::vector<QString> keys;
    keys.reserve(opens.size());
    for (const ProviderRequest& open : opens) {
        keys.push_back(openKey(open.provider, open.commandText, open.params));
    }
    ++d->requests;
    auto batch = std::make_shared<PendingBatch>(
        std::async(std::launch::async, [ahead, session = wire.session(), opens = std::move(opens)] {
            QJsonArray list;
            for (const ProviderRequest& open : opens) {
                list.append(
                    openRequest(open.provider, open.commandText, wire::encodeParams(open.params)));
            }
            // A failed batch keeps nothing: every open then asks for itself.
            // The connection is held for the round trip alone: the answer is
            // decoded once it is let go, so that the next batch is on its way
            // meanwhile. Decoded off the module's thread: each result's store
            // is its own, nothing is shared.
            QByteArray answer;
            {
                std::lock_guard<std::mutex> lock(ahead->mutex);
                ahead->wire->setSession(session);
                try {
                    const WireReply reply = ahead->wire->post(
                        "/open-batch", QJsonObject{{"opens", list}},
                        [&answer](QByteArrayView text) { answer = text.toByteArray(); });
                    if (!reply.ok())
                        return std::vector<ProviderOutcome>();
                } catch (...) {
                    return std::vector<ProviderOutcome>();
                }
            }
            try {
                return readOutcomes(answer);
            } catch (...) {
                return std::vector<ProviderOutcome>();
            }
        }));
    for (size_t i = 0; i < keys.size(); ++i) {
        // The index is the open's position in the batch. If opens 0 and 2 are the same, their key
        // holds 0 then 2, and two openProvider calls take them in that order.
        d->kept[keys[i]].push_back(KeptResult{batch, i});
    }
}

void SDCOMConnection::dropPrefetched() {
    // The wait happens in the futures' destructors; the answers are thrown away unread.
    d->kept.clear();
}

SDCOMConnection::Traffic SDCOMConnection::traffic() const {
    Traffic traffic;
    // Counts posts, not opens: a batch of ten adds one, and a failed post counts too.
    traffic.requests = d->requests;
    traffic.bytesSent = d->closedSent;
    traffic.bytesReceived = d->closedReceived;
    const auto add = [&traffic](const WireClient& wire) {
        traffic.bytesSent += wire.bytesSent();
        traffic.bytesReceived += wire.bytesReceived();
    };
    if (d->direct)
        add(*d->direct);
    // hasWire is asked first because wire() would raise on a bridge that has no server yet.
    if (d->bridge && d->bridge->hasWire())
        add(d->bridge->wire());
    // The batch connections are made and dropped on this thread only; their
    // counts are atomic.
    for (const Impl::Ahead& ahead : d->ahead) {
        if (ahead.wire)
            add(*ahead.wire);
    }
    return traffic;
}

}  // namespace zx
