#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace zx {

class WireClient;

// The station's local bridge component: a connection that reaches the
// application server only once Set_Appserver has named the protocol and the
// server computer ("host" or "host:port").
class BridgeComponent {
  public:
    // serverClass: the class that the bridge asks the server for.
    explicit BridgeComponent(QString serverClass);
    ~BridgeComponent();

    // Accepted protocols, letter case ignored; any other raises Error.
    static QStringList protocols();

    void Set_Appserver(const QString& protocol, const QString& server);
    QString protocol() const { return protocol_; }
    const QString& serverClass() const { return serverClass_; }
    // Raises Error when Set_Appserver has not run yet.
    WireClient& wire();
    bool hasWire() const { return wire_ != nullptr; }

  private:
    QString serverClass_;
    QString protocol_;
    std::unique_ptr<WireClient> wire_;
};

// A registered bridge class, found by its identifiers.
struct BridgeClass {
    QString guid;
    QString name;
    QString publicKeyToken;
    QString serverClass;
};

void registerBridgeClass(const BridgeClass& bridgeClass);
// Raises Error "Clase no registrada" when no registered class carries these
// identifiers (GUIDs compare without regard to letter case).
std::unique_ptr<BridgeComponent> createBridge(const QString& guid, const QString& name,
                                              const QString& publicKeyToken);

}  // namespace zx
