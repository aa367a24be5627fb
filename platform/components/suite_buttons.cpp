#include "platform/components/suite_buttons.h"

#include "platform/remote/dcom_connection.h"

namespace zx {

TWNotas::TWNotas(QWidget* parent, const QString& name) : TSpeedButton(parent, name) {}

bool TWNotas::ExistenNotas() const {
    if (!server_ || !server_->connected()) {
        return false;
    }
    try {
        QList<Value> args{Value(Forma), Value(Usuario)};
        return server_->callAppServer(QStringLiteral("ExistenNotas"), args).toBool();
    } catch (const std::exception&) {
        // The glyph only tells whether notes exist; a server that cannot
        // answer shows the plain one.
        return false;
    }
}

}  // namespace zx
