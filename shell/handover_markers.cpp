// The launch's proof that it came through the menu: a marker left in the
// sibling library and one in the registry store. Both are read and cleared.
#include "platform/runtime/library_loader.h"
#include "platform/runtime/registry_store.h"
#include "platform/siblings/sibling_abi.h"
#include "shell/base_report_form.h"

void TfrmFormaReporte::LeerMarcadores(QString& marcador1, QString& marcador2) {
    marcador1.clear();
    marcador2.clear();
    // Loaded by name once and never unloaded.
    static const zx::LibraryHandle params = zx::loadLibrary(QStringLiteral("ZxParams.dll"));
    if (params) {
        if (auto get = zx::findExportAs<GetParamsFunction>(params, "GetParams")) {
            zx::ComString text;
            char16_t* value = nullptr;
            get(&value);
            text.reset(value);
            marcador1 = text.toQString();
        }
        if (auto set = zx::findExportAs<SetParamsFunction>(params, "SetParams")) {
            const zx::ComString empty{QString()};
            set(empty.get());
        }
    }
    zx::RegistryStore registry;
    const QString key = QStringLiteral("ZuVudIvadUri");
    if (registry.keyExists(key) && registry.openKey(key, false)) {
        marcador2 = registry.readString(QStringLiteral("CusVerW"));
        registry.writeString(QStringLiteral("CusVerW"), QString());
    }
}
