/*
 * Maps a Windows library name to a shared object and opens it, trying the module's own folder
 * first. The handle travels as an integer, which siblingExport turns back for dlsym.
 */
#include "shell/sibling_libraries.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

namespace {

QString sharedObjectName(const QString& windowsName) {
    QString base = QFileInfo(windowsName).fileName();
    if (base.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive)) {
        base.chop(4);
    }
    return QStringLiteral("lib") + base + QStringLiteral(".so");
}

QString moduleFolder() {
    Dl_info info{};
    // The address of a function in this module makes dladdr report the module's own file, not the
    // host program's.
    if (dladdr(reinterpret_cast<void*>(&loadSiblingLibrary), &info) == 0 || !info.dli_fname) {
        return {};
    }
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

}  // namespace

quintptr loadSiblingLibrary(const QString& windowsName) {
    const QString fileName = sharedObjectName(windowsName);
    const QString folder = moduleFolder();
    if (!folder.isEmpty()) {
        const QString beside = QDir(folder).filePath(fileName);
        if (QFileInfo::exists(beside)) {
            if (void* handle = dlopen(beside.toLocal8Bit().constData(), RTLD_NOW | RTLD_GLOBAL)) {
                return quintptr(handle);
            }
        }
    }
    // Also reached when the copy beside the module exists but fails to load. A name without a
    // slash makes dlopen search the library path.
    return quintptr(dlopen(fileName.toLocal8Bit().constData(), RTLD_NOW | RTLD_GLOBAL));
}

void* siblingExport(quintptr library, const QString& name) {
    if (library == 0) {
        return nullptr;
    }
    return dlsym(reinterpret_cast<void*>(library), name.toLatin1().constData());
}
