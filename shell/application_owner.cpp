/*
 * Ties the lifetime of objects to the application: plain objects become its children, while
 * widgets go into a static list that is freed on aboutToQuit. The list holds QPointers, so a
 * widget deleted earlier leaves a null entry instead of a dangling pointer.
 */
#include "shell/application_owner.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QWidget>

#include "platform/runtime/application.h"

namespace {

QList<QPointer<QObject>>& ownedWidgets() {
    static QList<QPointer<QObject>> widgets;
    return widgets;
}

void freeOwnedWidgets() {
    for (const QPointer<QObject>& widget : ownedWidgets()) {
        delete widget.data();
    }
    ownedWidgets().clear();
}

}  // namespace

void ownByApplication(QObject* object) {
    if (!object) {
        return;
    }
    if (!object->isWidgetType()) {
        object->setParent(&zx::application());
        return;
    }
    static bool hooked = false;
    // Without a QCoreApplication the flag stays false, so a later call makes the connection.
    if (!hooked && QCoreApplication::instance()) {
        hooked = true;
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                         &freeOwnedWidgets);
    }
    // Drops the entries of widgets already deleted.
    ownedWidgets().removeAll(QPointer<QObject>());
    ownedWidgets() << QPointer<QObject>(object);
}

QList<QObject*> applicationComponents() {
    QList<QObject*> components = zx::application().children();
    for (const QPointer<QObject>& widget : ownedWidgets()) {
        if (widget) {
            components << widget.data();
        }
    }
    return components;
}
