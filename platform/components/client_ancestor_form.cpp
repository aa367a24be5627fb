#include "platform/components/client_ancestor_form.h"

#include <QEvent>
#include <QFocusEvent>

#include "platform/remote/dcom_connection.h"
#include "platform/runtime/application.h"
#include "platform/runtime/exceptions.h"

namespace zx {

// Qt tells the control it lost the focus before it tells the next one it got
// it, and skips the second when the first moved the focus again: the exit
// event runs on FocusOut, once per FocusIn.
class TFrmCliAncestro::ExitEvents : public QObject {
  public:
    using QObject::QObject;

    void bind(QWidget* control, TNotifyEvent handler) {
        if (!handler) {
            if (handlers_.remove(control) > 0) {
                control->removeEventFilter(this);
            }
            return;
        }
        if (!handlers_.contains(control)) {
            control->installEventFilter(this);
            connect(control, &QObject::destroyed, this,
                    [this, control] { handlers_.remove(control); });
        }
        handlers_.insert(control, std::move(handler));
        if (control->hasFocus()) {
            entered_ = control;
        }
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && handlers_.contains(watched)) {
            entered_ = static_cast<QWidget*>(watched);
        } else if (event->type() == QEvent::FocusOut && handlers_.contains(watched)) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Disabling a control (a form disabled under a modal window)
            // takes its focus too; the user has not left it.
            const bool windowChange =
                reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
                reason == Qt::MenuBarFocusReason || !static_cast<QWidget*>(watched)->isEnabled();
            if (!windowChange && !running_ && entered_ == watched) {
                entered_ = nullptr;
                running_ = true;
                // Copied: the handler may rebind its control.
                const TNotifyEvent handler = handlers_.value(watched);
                fireEvent(handler, watched);
                running_ = false;
            }
        }
        return false;
    }

  private:
    QHash<QObject*, TNotifyEvent> handlers_;
    QPointer<QWidget> entered_;
    bool running_ = false;
};

TFrmCliAncestro::TFrmCliAncestro(QWidget* parent)
    : QWidget(parent), exitEvents_(new ExitEvents(this)) {
    application().followWidgetHints();
}

void TFrmCliAncestro::setOnExit(QWidget* control, TNotifyEvent handler) {
    if (control) {
        exitEvents_->bind(control, std::move(handler));
    }
}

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
