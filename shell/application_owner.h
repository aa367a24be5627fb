#pragma once

class QObject;

// Gives an object to the application object, which frees it when the
// application ends unless someone frees it before. A widget cannot have a
// plain object as its Qt parent, so widgets are kept in a list.
void ownByApplication(QObject* object);

#include <QList>

// Everything the application object owns: its children and the widgets given
// to it.
QList<QObject*> applicationComponents();
