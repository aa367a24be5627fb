#pragma once

#include <QObject>

#include "platform/components/standard_controls.h"

namespace zx {

// The application events component: OnModalBegin and OnModalEnd follow the
// application object's modal events, which every modal window of the
// process raises (the dialogs service, the calendar, the about box).
class TApplicationEvents : public QObject {
    Q_OBJECT
  public:
    explicit TApplicationEvents(QObject* parent = nullptr, const QString& name = {});

    TNotifyEvent OnModalBegin;
    TNotifyEvent OnModalEnd;
};

}  // namespace zx
