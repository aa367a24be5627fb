#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

#include "platform/components/standard_controls.h"
#include "platform/data/value.h"

namespace zx {

class SDCOMConnection;

// The suite's client ancestor form.
//
// It runs its controls' exit events as the suite's forms do: while the focus
// leaves the control for another one, before the other one is told it has
// the focus, so that a handler that gives the focus back keeps it where it
// was; and only for a control that had received the focus, so that a
// control the focus merely passed through runs nothing. A window that takes
// the focus away (a message box, a popup, the menu) is no exit.
class TFrmCliAncestro : public QWidget {
    Q_OBJECT
  public:
    explicit TFrmCliAncestro(QWidget* parent = nullptr);

    // Runs a function of the application server by name: data in, data out
    // and an error text come back by reference; the result is the server's.
    int ExecRemoteFunction(SDCOMConnection* connection, const QString& FunctionName,
                           const Value& pDataIn, Value& pDataOut, QString& pStError);

    // Binds the control's OnExit; an empty handler unbinds it.
    void setOnExit(QWidget* control, TNotifyEvent handler);

  private:
    class ExitEvents;
    ExitEvents* exitEvents_ = nullptr;
};

}  // namespace zx
