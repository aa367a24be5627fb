#pragma once

#include <QWidget>

#include "platform/data/value.h"

namespace zx {

class SDCOMConnection;

// The suite's client ancestor form.
class TFrmCliAncestro : public QWidget {
    Q_OBJECT
  public:
    explicit TFrmCliAncestro(QWidget* parent = nullptr);

    // Runs a function of the application server by name: data in, data out
    // and an error text come back by reference; the result is the server's.
    int ExecRemoteFunction(SDCOMConnection* connection, const QString& FunctionName,
                           const Value& pDataIn, Value& pDataOut, QString& pStError);
};

}  // namespace zx
