#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "platform/components/standard_controls.h"
#include "platform/report/preview_window.h"
#include "platform/report/report.h"

// A report of the report engine as a component that a form or data module
// owns, so that the base form's preview hook can find it among the owner's
// children.
class TfrxReport : public QObject {
    Q_OBJECT
  public:
    explicit TfrxReport(QObject* owner = nullptr, const QString& name = {});

    zx::report::Report& report() { return report_; }
    // The preview window being opened, while OnPreview runs and as long as it
    // is shown; null otherwise.
    zx::report::PreviewWindow* PreviewForm() const { return preview_; }
    // Runs with this component as sender once the preview window exists,
    // before it shows.
    zx::TNotifyEvent OnPreview;

  private:
    zx::report::Report report_;
    QPointer<zx::report::PreviewWindow> preview_;
};
