/*
 * Stores the preview window before calling OnPreview, so the handler can already use
 * PreviewForm().
 */
#include "shell/report_component.h"

TfrxReport::TfrxReport(QObject* owner, const QString& name) : QObject(owner), report_(name) {
    setObjectName(name);
    report_.onPreview = [this](zx::report::PreviewWindow& window) {
        preview_ = &window;
        if (OnPreview) {
            OnPreview(this);
        }
    };
}
