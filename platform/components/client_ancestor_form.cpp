#include "platform/components/client_ancestor_form.h"

#include "platform/remote/dcom_connection.h"
#include "platform/runtime/exceptions.h"

namespace zx {

TFrmCliAncestro::TFrmCliAncestro(QWidget* parent) : QWidget(parent) {}

int TFrmCliAncestro::ExecRemoteFunction(SDCOMConnection* connection, const QString& FunctionName,
                                        const Value& pDataIn, Value& pDataOut, QString& pStError) {
    if (!connection) {
        throw Error(QStringLiteral("No hay conexión con el servidor de aplicaciones"));
    }
    QList<Value> args{pDataIn, pDataOut, Value(pStError)};
    const Value result = connection->callAppServer(FunctionName, args);
    pDataOut = args.value(1);
    pStError = args.value(2).toText();
    return result.toInt();
}

}  // namespace zx
