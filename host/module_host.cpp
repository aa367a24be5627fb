/*
 * Binds the module's exported functions at run time and wraps them in calls that take Qt strings.
 * open() has to succeed before load(), which calls ZxLoadDllW without testing its pointer. Of the
 * exports looked up, the wide load and the unload are required; the wrappers for the others do
 * nothing or return an empty string when theirs is absent.
 */
#include "host/module_host.h"

#include "platform/siblings/sibling_abi.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

ModuleHost::ModuleHost(QString modulePath) : modulePath_(std::move(modulePath)) {}

// The library stays loaded: the module's code may still sit on the stack of
// Qt's deferred deletes, and the suite's menu never frees it either.
ModuleHost::~ModuleHost() = default;

// A path from the environment is returned unchecked, so a wrong one shows up as an error in
// open(). When neither candidate exists, the bare file name leaves the search to the dynamic
// loader.
QString ModuleHost::defaultModulePath() {
    const QString chosen = qEnvironmentVariable("ZXMENU_MODULE");
    if (!chosen.isEmpty()) {
        return chosen;
    }
    const QString programDir = QCoreApplication::applicationDirPath();
    for (const QString& candidate :
         {QDir(programDir).filePath(QStringLiteral("libWNmPlinz.so")),
          QDir(programDir).filePath(QStringLiteral("../lib/libWNmPlinz.so"))}) {
        if (QFileInfo::exists(candidate)) {
            return QFileInfo(candidate).canonicalFilePath();
        }
    }
    return QStringLiteral("libWNmPlinz.so");
}

bool ModuleHost::open() {
    // Repeated calls keep the library and pointers already found, so the window can call this on
    // every load.
    if (library_) {
        return true;
    }
    // RTLD_NOW makes unresolved symbols fail here, with a message, instead of at a later call.
    // RTLD_LOCAL keeps the module's symbols from resolving references in libraries loaded
    // afterwards.
    library_ = dlopen(modulePath_.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library_) {
        error_ = QStringLiteral("No se pudo cargar el módulo %1: %2")
                     .arg(modulePath_, QString::fromLocal8Bit(dlerror()));
        return false;
    }
    loadW_ = reinterpret_cast<ZxLoadDllWFunction>(symbol("ZxLoadDllW"));
    loadCom_ = reinterpret_cast<ZxLoadDllFunction>(symbol("ZxLoadDll"));
    unload_ = reinterpret_cast<ZxUnLoadDllFunction>(symbol("ZxUnLoadDll"));
    resize_ = reinterpret_cast<CambiarTamanoFunction>(symbol("CambiarTamano"));
    resizeHeight_ = reinterpret_cast<CambiarAlturaFunction>(symbol("CambiarAltura"));
    resizeText_ = reinterpret_cast<CambiarTamanoWFunction>(symbol("CambiarTamanoW"));
    guidNet_ = reinterpret_cast<ServerTextFunction>(symbol("getServerGuidNet"));
    guidNetW_ = reinterpret_cast<ServerTextWFunction>(symbol("getServerGuidNetW"));
    if (!loadW_ || !unload_) {
        error_ =
            QStringLiteral("El módulo %1 no exporta ZxLoadDllW y ZxUnLoadDll").arg(modulePath_);
        // Back to null so that isOpen() reports false and a later open() tries again.
        library_ = nullptr;
        return false;
    }
    return true;
}

void* ModuleHost::symbol(const char* name) const {
    // The test matters because glibc takes a null handle as RTLD_DEFAULT and would search the
    // whole program for the name.
    return library_ ? dlsym(library_, name) : nullptr;
}

bool ModuleHost::leaveHandOverMarker(const QString& marker) {
    const QString params =
        QFileInfo(modulePath_).absoluteDir().filePath(QStringLiteral("libZxParams.so"));
    // RTLD_GLOBAL offers the symbols to libraries loaded later. With a bare module name the
    // directory is the current one; if that attempt fails, the loader's own search is tried next.
    void* library = dlopen(params.toLocal8Bit().constData(), RTLD_NOW | RTLD_GLOBAL);
    if (!library) {
        library = dlopen("libZxParams.so", RTLD_NOW | RTLD_GLOBAL);
    }
    auto set = library ? reinterpret_cast<SetParamsFunction>(dlsym(library, "SetParams")) : nullptr;
    if (!set) {
        return false;
    }
    // A named object keeps the buffer alive until SetParams has returned.
    const zx::ComString text(marker);
    set(text.get());
    return true;
}

QWidget* ModuleHost::load(const SessionArguments& s, bool comStrings) {
    quintptr handle = 0;
    // A request for COM strings falls back to the wide export when the module has no ZxLoadDll.
    if (comStrings && loadCom_) {
        // Kept as locals so that all eight buffers outlive the call. Their order is the order of
        // the export's parameters, and as they share one type a swap would compile unnoticed.
        const zx::ComString a(s.protocolo), b(s.datoLogin0), c(s.servidor), d(s.usuario),
            e(s.login2), f(s.empresaTipo), g(s.condicion), h(s.versionFecha);
        handle =
            loadCom_(0, a.get(), b.get(), c.get(), d.get(), e.get(), f.get(), g.get(), h.get());
    } else {
        const auto w = [](const QString& text) {
            // Points into the caller's strings without copying, so the session must stay unchanged
            // during the load.
            return reinterpret_cast<const char16_t*>(text.utf16());
        };
        handle = loadW_(0, w(s.protocolo), w(s.datoLogin0), w(s.servidor), w(s.usuario),
                        w(s.login2), w(s.empresaTipo), w(s.condicion), w(s.versionFecha));
    }
    // A handle of 0 becomes a null pointer, which openModule() reports as a missing form.
    return reinterpret_cast<QWidget*>(handle);
}

void ModuleHost::unload() {
    if (unload_) {
        unload_();
    }
}

void ModuleHost::resize(int alto, int ancho) {
    if (resize_) {
        resize_(alto, ancho);
    }
}

void ModuleHost::resizeHeight(int alto) {
    if (resizeHeight_) {
        resizeHeight_(alto);
    }
}

void ModuleHost::resizeFromText(const QString& alto, const QString& ancho) {
    if (!resizeText_) {
        return;
    }
    const zx::CountedString a(alto);
    const zx::CountedString b(ancho);
    resizeText_(a.get(), b.get());
}

QString ModuleHost::serverGuidNet() const {
    if (!guidNet_) {
        return {};
    }
    char16_t* text = nullptr;
    guidNet_(&text);
    zx::ComString owned;
    // Hands the returned buffer to the ComString, whereas the wide variant below just copies from
    // the pointer it is given.
    owned.reset(text);
    return owned.toQString();
}

QString ModuleHost::serverGuidNetW() const {
    if (!guidNetW_) {
        return {};
    }
    const char16_t* text = nullptr;
    guidNetW_(&text);
    // fromUtf16() makes a copy, so the result does not depend on the module's buffer afterwards.
    return text ? QString::fromUtf16(text) : QString();
}
