#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <memory>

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

  private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace zx
