#pragma once

#include <QString>
#include <QtGlobal>

#include "platform/siblings/sibling_abi.h"

// Loads a sibling library by its Windows name ("ZxError.dll" is
// libZxError.so), first from the folder of the module, then from the
// library path. The handle stays loaded; 0 when the library is not there.
quintptr loadSiblingLibrary(const QString& windowsName);
// An export of a loaded sibling; null when it lacks it.
void* siblingExport(quintptr library, const QString& name);
