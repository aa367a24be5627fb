#include "platform/components/application_events.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace zx {

TApplicationEvents::TApplicationEvents(QObject* parent, const QString& name) : QObject(parent) {
    setObjectName(name);
    if (qApp) {
        qApp->installEventFilter(this);
    }
}

TApplicationEvents::~TApplicationEvents() {
    if (qApp) {
        qApp->removeEventFilter(this);
    }
}

bool TApplicationEvents::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::Show && type != QEvent::Hide) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !widget->isWindow() || widget->windowModality() == Qt::NonModal) {
        return false;
    }
    if (type == QEvent::Show) {
        ++modalDepth_;
        fireEvent(OnModalBegin, this);
    } else if (modalDepth_ > 0) {
        --modalDepth_;
        fireEvent(OnModalEnd, this);
    }
    return false;
}

}  // namespace zx
