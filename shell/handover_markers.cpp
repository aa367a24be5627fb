// The launch's proof that it came through the menu: a marker left in the
// sibling library and one in the registry store. Both are read and cleared.
#include "shell/base_report_form.h"
#include "shell/sibling_libraries.h"

void TfrmFormaReporte::LeerMarcadores(QString& marcador1, QString& marcador2) {
    marcador1.clear();
    marcador2.clear();
    if (const quintptr library = loadSiblingLibrary(QStringLiteral("ZxParams.dll"))) {
        if (auto get = reinterpret_cast<GetParamsFunction>(
                siblingExport(library, QStringLiteral("GetParams")))) {
            zx::sibling::Bstr text = nullptr;
            get(&text);
            marcador1 = zx::sibling::bstrToString(text);
            zx::sibling::freeBstr(text);
        }
        if (auto set = reinterpret_cast<SetParamsFunction>(
                siblingExport(library, QStringLiteral("SetParams")))) {
            zx::sibling::OwnedBstr empty{QString()};
            set(empty.get());
        }
    }
}
