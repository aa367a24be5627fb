#pragma once

#include <QString>
#include <QStringList>

#include "platform/runtime/export.h"

namespace zx {

// Sibling libraries are loaded by their Windows name: "ZxError.dll" is
// libZxError.so. They are looked for in the folders of ZX_LIBRARY_PATH
// (colon-separated), next to libzxruntime.so, next to the program, and then
// where the dynamic linker looks; never in the current folder. A loaded
// library stays loaded: the handle is kept by the caller and not closed.
using LibraryHandle = void*;

ZXRUNTIME_EXPORT QString libraryFileName(const QString& windowsName);
ZXRUNTIME_EXPORT QStringList librarySearchFolders();
// Null when the library cannot be loaded; lastLibraryError() says why.
ZXRUNTIME_EXPORT LibraryHandle loadLibrary(const QString& windowsName);
ZXRUNTIME_EXPORT QString lastLibraryError();
// Null when the library does not export the name.
ZXRUNTIME_EXPORT void* findExport(LibraryHandle library, const char* name);

template <typename Function>
Function findExportAs(LibraryHandle library, const char* name) {
    return reinterpret_cast<Function>(findExport(library, name));
}

}  // namespace zx
