/*
 * Turns a Windows library name into a Linux file name, tries it in a list of folders and opens the
 * first one that loads. loadLibrary leaves its failure text in one string shared by the process,
 * which lastLibraryError returns until the next load replaces or clears it. findExport then looks
 * up functions in the handle and does not touch that string.
 */
#include "platform/runtime/library_loader.h"

#include <dlfcn.h>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace zx {

namespace {

QString& lastError() {
    static QString error;
    return error;
}

// dladdr names the file that contains a given address; a function of this library is used, so the
// result is this library's folder and not the program's.
QString runtimeFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&libraryFileName), &info) && info.dli_fname) {
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    }
    return {};
}

QString programFolder() {
    if (QCoreApplication::instance()) {
        return QCoreApplication::applicationDirPath();
    }
    // Works before the application object exists: the link resolves to the running executable.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

}  // namespace

// "bin\Report.DLL" gives "libReport.so". Letter case is kept, which matters on Linux, and an empty
// name gives "lib.so", which loadLibrary refuses.
QString libraryFileName(const QString& windowsName) {
    QString name = windowsName.trimmed();
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.section(QLatin1Char('/'), -1);  // the folder of a Windows path means nothing here
    if (name.startsWith(QLatin1String("lib")) && name.endsWith(QLatin1String(".so"))) {
        return name;
    }
    if (name.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive)) {
        name.chop(4);
    }
    return QStringLiteral("lib") + name + QStringLiteral(".so");
}

QStringList librarySearchFolders() {
    QStringList folders;
    for (const QString& folder :
         qEnvironmentVariable("ZX_LIBRARY_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        // Relative entries are resolved against the current folder at the time of the call.
        folders << QDir(folder).absolutePath();
    }
    for (const QString& folder : {runtimeFolder(), programFolder()}) {
        if (!folder.isEmpty() && !folders.contains(folder)) {
            folders << folder;
        }
    }
    return folders;
}

LibraryHandle loadLibrary(const QString& windowsName) {
    const QString fileName = libraryFileName(windowsName);
    if (fileName == QLatin1String("lib.so")) {
        lastError() = QStringLiteral("no library name");
        return nullptr;
    }
    QStringList errors;
    for (const QString& folder : librarySearchFolders()) {
        const QString path = folder + QLatin1Char('/') + fileName;
        if (!QFileInfo::exists(path)) {
            continue;
        }
        // RTLD_NOW makes unresolved symbols fail here and not at a later call; RTLD_LOCAL keeps
        // the library's symbols from libraries loaded afterwards. A file that fails to load does
        // not end the search.
        if (void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL)) {
            lastError().clear();
            return handle;
        }
        errors << QString::fromLocal8Bit(dlerror());
    }
    // A name without a slash makes dlopen use the dynamic linker's own search.
    if (void* handle = dlopen(QFile::encodeName(fileName).constData(), RTLD_NOW | RTLD_LOCAL)) {
        lastError().clear();
        return handle;
    }
    errors << QString::fromLocal8Bit(dlerror());
    lastError() = errors.join(QStringLiteral("; "));
    return nullptr;
}

QString lastLibraryError() {
    return lastError();
}

void* findExport(LibraryHandle library, const char* name) {
    if (!library || !name) {
        return nullptr;
    }
    // Clears an older error, so that a following dlerror() speaks of this lookup.
    dlerror();
    return dlsym(library, name);
}

}  // namespace zx
