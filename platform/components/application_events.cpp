/*
 * Passes the application object's modal begin and end signals on to two handlers, read at each
 * signal and so assignable after construction.
 */
#include "platform/components/application_events.h"

#include "platform/runtime/application.h"

namespace zx {

TApplicationEvents::TApplicationEvents(QObject* parent, const QString& name) : QObject(parent) {
    setObjectName(name);
    connect(&application(), &Application::modalBegin, this,
            [this] { fireEvent(OnModalBegin, this); });
    connect(&application(), &Application::modalEnd, this, [this] { fireEvent(OnModalEnd, this); });
}

}  // namespace zx
