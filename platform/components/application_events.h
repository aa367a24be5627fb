#pragma once

#include <QObject>

#include "platform/components/standard_controls.h"

namespace zx {

// The application events component: OnModalBegin when a window of the
// process is shown modally, OnModalEnd when it closes again.
class TApplicationEvents : public QObject {
    Q_OBJECT
  public:
    explicit TApplicationEvents(QObject* parent = nullptr, const QString& name = {});
    ~TApplicationEvents() override;

    TNotifyEvent OnModalBegin;
    TNotifyEvent OnModalEnd;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    int modalDepth_ = 0;
};

}  // namespace zx
