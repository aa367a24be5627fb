#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "platform/data/value.h"
#include "platform/remote/provider_result.h"

namespace zx {

class WireClient;
struct ProviderResult;
class ParamList;

// The suite's DCOM connection component. Its own pair (SServerGUID,
// SServerName) and PublicKeyToken empty: a direct connection to ComputerName
// ("host" or "host:port"). Set: Connected creates the registered bridge
// component with those identifiers, which Set_Appserver points at a server.
class SDCOMConnection : public QObject {
    Q_OBJECT
  public:
    explicit SDCOMConnection(QObject* parent = nullptr);
    ~SDCOMConnection() override;

    QString ComputerName;
    QString ServerGUID;
    QString ServerName;
    QString SServerGUID;
    QString SServerName;
    QString PublicKeyToken;

    bool connected() const;
    // Raises Error naming the server and port when it cannot be reached.
    void setConnected(bool on);

    // Late-bound call of a method of the application server by name; every
    // argument is passed by reference and comes back as the server left it.
    // Errors of the server or the network raise Error; the connection stays
    // usable.
    Value callAppServer(const QString& method, QList<Value>& args);

    // Provider open on the current session (used by SClientDataSet).
    ProviderResult openProvider(const QString& provider, const QString& commandText,
                                const ParamList& params);

    // Several provider opens in one request, answered in order, each by its
    // own result or its own error. Errors of the network or of the batch as a
    // whole raise Error.
    std::vector<ProviderOutcome> openProviders(const std::vector<ProviderRequest>& opens);

    // Asks for these opens in one request, sent at once on a connection of
    // its own, and keeps each result for the first openProvider of the same
    // provider, statement and parameter values, which then waits for it
    // instead of calling the server. An open the server refused is not kept:
    // the dataset's own open asks again and meets the error itself. Nothing
    // is kept when the batch fails as a whole.
    void prefetchProviders(std::vector<ProviderRequest> opens);
    // Forgets the kept results that no open took (waiting for the batches
    // still on their way). Their connections stay for the next batches; the
    // server holds nothing for an idle one.
    void dropPrefetched();

    // What went to the server and came back since this component was made:
    // requests and the bytes of their bodies (the module's own connection
    // counted since it was last connected).
    struct Traffic {
        qint64 requests = 0;
        qint64 bytesSent = 0;
        qint64 bytesReceived = 0;
    };
    Traffic traffic() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace zx
